// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "camera/camera_resolutions.h"

#include <algorithm>

// Turns the settings a camera offers into the resolution list, picks the one to put in force, and
// lets the settings screen apply a choice or undo it. ResolutionLabels refills the list, labels
// and preferred setting from the camera; the other methods work from that last reading, so an
// index holds only until the next. The flag use_default_resolution decides between the preferred
// and the chosen setting.
std::vector<CameraCaptureSetting> CameraResolutionList(const std::vector<CameraCaptureSetting>& offered)
{
    std::vector<CameraCaptureSetting> list;
    for (const CameraCaptureSetting& c : offered) {
        if (c.height > 1080)
            continue;
        auto same = std::find_if(list.begin(), list.end(), [&](const CameraCaptureSetting& e) {
            return e.width == c.width && e.height == c.height;
        });
        // A size keeps the place where it first appeared: 640 x 480 at 15, 1280 x 720 at 30, then
        // 640 x 480 at 30 gives 640 x 480 at 30, then 1280 x 720 at 30.
        if (same == list.end())
            list.push_back(c);
        else if (c.max_frame_rate > same->max_frame_rate)
            *same = c;
    }
    return list;
}

CameraCaptureSetting PreferredCaptureSetting(const std::vector<CameraCaptureSetting>& offered)
{
    // Every 640 x 480 entry is a candidate, the first one too: a camera listing
    // it once still gets 640 x 480, as the resolution label then says.
    CameraCaptureSetting preferred{640, 480, 0, 0};
    for (const CameraCaptureSetting& c : offered) {
        // The comparison is strict, so of two entries with equal rates the first stays.
        if (c.width == 640 && c.height == 480 && c.max_frame_rate > preferred.max_frame_rate)
            preferred = c;
    }
    return preferred;
}

QString CameraResolutionLabel(const CameraCaptureSetting& setting)
{
    return QStringLiteral("Camera width = %1, height = %2").arg(setting.width).arg(setting.height);
}

QStringList CameraResolutions::ResolutionLabels()
{
    capture_settings_ = camera_.CaptureSettings();
    resolutions_ = CameraResolutionList(capture_settings_);
    preferred_ = PreferredCaptureSetting(capture_settings_);
    labels_.clear();
    for (const CameraCaptureSetting& setting : resolutions_)
        labels_ << CameraResolutionLabel(setting);
    return labels_;
}

bool CameraResolutions::GetCameraAllResolutions()
{
    ResolutionLabels();
    const bool changed = SetDefaultOrCustomCameraResolution();
    // Told even when the setting stayed the same, for the list and labels have been read anew.
    if (listener_)
        listener_->CameraSettingsChanged();
    return changed;
}

bool CameraResolutions::SetDefaultOrCustomCameraResolution()
{
    if (capture_settings_.empty())
        return false;
    CameraCaptureSetting wanted = chosen_;
    if (mode_.use_default_resolution != 0) {
        // Without 640 x 480 the camera keeps its own setting until the player chooses one.
        if (preferred_.max_frame_rate == 0)
            return false;
        wanted = preferred_;
    } else if (wanted.width <= 0 || wanted.height <= 0) {
        return false;
    }
    const CameraCaptureSetting before = camera_.CurrentSetting();
    if (wanted == before)
        return false;
    camera_.SetCurrentSetting(wanted);
    // Asks the camera again, so a setting it did not take up counts as no change.
    return camera_.CurrentSetting() != before;
}

int CameraResolutions::ResolutionInForce() const
{
    const CameraCaptureSetting now = camera_.CurrentSetting();
    for (std::size_t i = 0; i < resolutions_.size(); ++i) {
        const CameraCaptureSetting& e = resolutions_[i];
        // By default the size alone decides, whatever the camera is running. Otherwise the rate
        // must match too: 1280 x 720 at 15 in force, but listed at 30, gives -1.
        const bool found = mode_.use_default_resolution ? e.width == 640 && e.height == 480
                                                        : e.width == now.width && e.height == now.height
                                                              && e.max_frame_rate == now.max_frame_rate;
        if (found)
            return int(i);
    }
    return -1;
}

void CameraResolutions::TakeSnapshot()
{
    snapshot_ = {camera_.CurrentSetting(), mode_.front_camera, camera_.IsActive(), mode_.use_default_resolution};
}

void CameraResolutions::ApplyResolution(int index)
{
    const bool was_active = camera_.IsActive();
    camera_.Stop();
    // An index outside the list, such as -1, keeps the setting and the flag, yet the camera still
    // restarts and the listener is told.
    if (index >= 0 && index < int(resolutions_.size())) {
        camera_.SetCurrentSetting(resolutions_[std::size_t(index)]);
        // Read back from the camera, so the choice is what it really took.
        chosen_ = camera_.CurrentSetting();
        mode_.use_default_resolution = 0;
    }
    if (was_active)
        camera_.Start();
    if (chosen_listener_)
        chosen_listener_->ChosenResolutionInForce();
}

void CameraResolutions::RestoreSnapshot()
{
    camera_.Stop();
    mode_.front_camera = snapshot_.front_camera;
    camera_.SetFacing(snapshot_.front_camera ? CameraFacing::front : CameraFacing::back);
    // Comes after the facing, so that the lists belong to the camera now in use; it puts no
    // setting in force and tells no listener.
    ResolutionLabels();
    // The setting goes in while the camera is stopped, then it runs again.
    camera_.SetCurrentSetting(snapshot_.setting);
    if (snapshot_.active)
        camera_.Start();
    // The choice goes back too, or the next layout would put 640 x 480 over the restored setting.
    mode_.use_default_resolution = snapshot_.use_default_resolution;
}
