// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/decoded_picture_cache.h"

// Keeps decoded pictures in a list ordered by last use: Find moves a hit to the front, Keep adds
// there and drops from the back, while Contains leaves the order alone.
QImage DecodedPictureCache::Find(const std::string& name)
{
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
        if (it->first == name) {
            pictures_.splice(pictures_.begin(), pictures_, it);
            return pictures_.front().second;
        }
    }
    return {};
}

bool DecodedPictureCache::Contains(const std::string& name) const
{
    for (const auto& kept : pictures_)
        if (kept.first == name)
            return true;
    return false;
}

void DecodedPictureCache::Keep(const std::string& name, const QImage& picture)
{
    if (picture.isNull() || picture.sizeInBytes() > budget_bytes_ || Contains(name))
        return;
    pictures_.emplace_front(name, picture);
    bytes_ += picture.sizeInBytes();
    // The newest picture fits the budget by itself, so this loop ends before reaching it.
    while (bytes_ > budget_bytes_) {
        bytes_ -= pictures_.back().second.sizeInBytes();
        pictures_.pop_back();
    }
}
