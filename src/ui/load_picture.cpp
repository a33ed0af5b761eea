// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/load_picture.h"

#include "ui/picture_rectangle.h"

// Loads into a copy of the control's bitmap and sets it back only when its cacheKey changed, so an
// untouched picture causes no repaint.
bool LoadPicture(PictureSource& pictures, PictureRectangle* control, const std::string& name)
{
    QImage bitmap = control->bitmap();
    const qint64 before = bitmap.cacheKey();
    const bool read = pictures.LoadBitmapFromResourceFile(bitmap, name);
    if (bitmap.cacheKey() != before)
        control->SetBitmap(bitmap);
    return read;
}
