// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/no_camera.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcCamera, "curlywink.camera")
}

void NoCamera::SetCurrentSetting(const CameraCaptureSetting& setting)
{
    (void)setting;
}

void NoCamera::Start()
{
    // Once is enough: camera mode asks again at every toggle.
    if (!told_)
        qCInfo(lcCamera) << "No camera on this computer: camera mode stays off";
    told_ = true;
}
