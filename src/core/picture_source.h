// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

#include <string>
#include <vector>

// Where pictures come from: the asset pack, through the window that reports a missing one.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // Fills `bitmap` with the named picture and says true, or reports it and
    // leaves the bitmap as it was.
    virtual bool LoadBitmapFromResourceFile(QImage& bitmap, const std::string& name) = 0;
    // Pictures a tap may ask for soon: a source may get them ready ahead of time.
    virtual void PrepareBitmaps(const std::vector<std::string>& names) { (void)names; }
    // Cards are shown: from now on taps put pictures on the doll, and a
    // source may keep memory ready for them.
    virtual void TapsBegin() {}
};
