// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the tools ask before they act, each answered by its owner: the strip
// is busy while a page turns or a new hairstyle fades in; the camera, while it
// runs, keeps the skin as the camera shows it.
class StripActivity {
public:
    virtual ~StripActivity() = default;
    virtual bool StripBusy() const = 0;
};

class CameraActivity {
public:
    virtual ~CameraActivity() = default;
    virtual bool CameraRunning() const = 0;
};
