// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "camera/face_detector.h"

#include <QList>

// A face detector the test scripts: the faces it reports for every picture,
// and what it was asked.
class FakeFaceFinder final : public FaceFinder {
public:
    std::vector<DetectedFace> faces;
    bool available = true;
    int model_requests = 0;
    QList<QImage> pictures_seen;

    std::vector<DetectedFace> DetectFacesFromImage(const QImage& picture) override
    {
        pictures_seen << picture;
        return available ? faces : std::vector<DetectedFace>{};
    }
    void PrepareModel() override { ++model_requests; }
    bool Available() const override { return available; }
    std::optional<QString> TakeUnavailableMessage() override
    {
        if (available || told_)
            return std::nullopt;
        told_ = true;
        return QStringLiteral("Error: face detection is not available.");
    }

private:
    bool told_ = false;
};
