// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_camera.h"

#include <algorithm>

QString DescribeSetting(const CameraCaptureSetting& setting)
{
    return QStringLiteral("%1x%2@%3-%4")
        .arg(setting.width)
        .arg(setting.height)
        .arg(setting.min_frame_rate)
        .arg(setting.max_frame_rate);
}

void FakeCamera::Offer(const std::vector<CameraCaptureSetting>& settings)
{
    Offer(CameraFacing::front, settings);
    Offer(CameraFacing::back, settings);
}

void FakeCamera::Offer(CameraFacing facing, const std::vector<CameraCaptureSetting>& settings)
{
    offered_[facing] = settings;
    if (facing == facing_)
        current_ = settings.empty() ? CameraCaptureSetting{} : settings.front();
}

bool FakeCamera::Available() const
{
    return !CaptureSettings().empty();
}

std::vector<CameraCaptureSetting> FakeCamera::CaptureSettings() const
{
    const auto it = offered_.find(facing_);
    return it == offered_.end() ? std::vector<CameraCaptureSetting>{} : it->second;
}

void FakeCamera::SetCurrentSetting(const CameraCaptureSetting& setting)
{
    calls << QStringLiteral("setting %1").arg(DescribeSetting(setting));
    // Like a real device, a setting it does not offer is not taken.
    const std::vector<CameraCaptureSetting> offered = CaptureSettings();
    if (std::find(offered.begin(), offered.end(), setting) != offered.end())
        current_ = setting;
}

void FakeCamera::Start()
{
    calls << QStringLiteral("start");
    active_ = Available() && !refuse_start;
}

void FakeCamera::Stop()
{
    calls << QStringLiteral("stop");
    active_ = false;
}

void FakeCamera::SetFacing(CameraFacing facing)
{
    calls << (facing == CameraFacing::front ? QStringLiteral("facing front") : QStringLiteral("facing back"));
    facing_ = facing;
    const std::vector<CameraCaptureSetting> offered = CaptureSettings();
    current_ = offered.empty() ? CameraCaptureSetting{} : offered.front();
    if (offered.empty())
        active_ = false;
}
