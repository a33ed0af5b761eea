// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

#include <algorithm>
#include <cmath>

// The sound as the settings screen sees it: the two volumes and the mute switch.
struct VolumeSettings {
    bool muted = false;
    double music_volume = 1.0;
    double effects_volume = 1.0;
};

class SoundSettings {
public:
    virtual ~SoundSettings() = default;
    virtual VolumeSettings Volumes() const = 0;
    // The volumes the mute switch remembers (to come back to after a mute).
    virtual void RememberVolumesBeforeMute(double music_volume, double effects_volume) = 0;
    // The bars moved (0 .. 1).
    virtual void MusicVolumeChanged(double volume) = 0;
    virtual void EffectsVolumeChanged(double volume) = 0;
    virtual void MuteClicked() = 0;
    // Puts the sound back as it was: the players, the bars (without their
    // handlers) and the mute icon. Muted, the remembered volumes become 0.
    virtual void RestoreVolumes(const VolumeSettings& volumes) = 0;
};

// The resolution bar runs the other way round from the list: its right end
// (`count` - 1) is the list's first entry. Out-of-range values land on the ends.
inline int CameraResolutionIndex(double track_value, int count)
{
    if (count <= 0 || !std::isfinite(track_value))
        return 0;
    const double value = std::clamp(track_value, -1.0, double(count));
    return std::clamp(count - 1 - int(std::lround(value)), 0, count - 1);
}

// Told when the camera's resolutions were read again: a camera came or went,
// the list is known at last, or the other camera was chosen.
class CameraSettingsListener {
public:
    virtual ~CameraSettingsListener() = default;
    virtual void CameraSettingsChanged() = 0;
};

// The camera's resolutions as the settings screen sees them. Without a camera
// the list is empty and nothing else does anything.
class CameraSettings {
public:
    virtual ~CameraSettings() = default;
    // The one listener, or none.
    virtual void SetListener(CameraSettingsListener* listener) = 0;
    // The resolutions offered now, as labels, best first in the camera's order.
    virtual QStringList ResolutionLabels() = 0;
    // The entry in force now, -1 when none of the list is.
    virtual int ResolutionInForce() const = 0;
    virtual bool CameraRunning() const = 0;
    virtual void SetCameraRunning(bool running) = 0;
    // The camera as it is when the screen opens: setting, facing and running.
    virtual void TakeSnapshot() = 0;
    // The screen's Yes with a new choice: entry `index` stays in force from now on.
    virtual void ApplyResolution(int index) = 0;
    // The screen's No: the camera as it was at the snapshot.
    virtual void RestoreSnapshot() = 0;
    // Whether the facing differs from the snapshot's.
    virtual bool FacingChangedSinceSnapshot() const = 0;
};
