// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/hair_viewer_fit.h"

// Divides viewer by picture in both directions: a 300 x 400 viewer and a 600 x 1000 picture give
// 0.5 and 0.4, so 0.4.
std::optional<double> ResizeOutputImageViewer(QSizeF viewer_size, QSize picture_size)
{
    if (picture_size.width() <= 0 || picture_size.height() <= 0)
        return std::nullopt;
    const double rw = viewer_size.width() / picture_size.width();
    const double rh = viewer_size.height() / picture_size.height();
    return rw < rh ? rw : rh;
}
