// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
// (placeholder until the detector lands)
#pragma once

#include "camera/face_fitting.h"

#include <QString>
#include <optional>
#include <vector>

class FaceFinder {
public:
    virtual ~FaceFinder() = default;
    virtual std::vector<DetectedFace> DetectFacesFromImage(const QImage& picture) = 0;
    virtual void PrepareModel() {}
    virtual bool Available() const { return false; }
    virtual std::optional<QString> TakeUnavailableMessage() { return std::nullopt; }
};

class NoFaceFinder final : public FaceFinder {
public:
    std::vector<DetectedFace> DetectFacesFromImage(const QImage&) override { return {}; }
};
