// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

#include <list>
#include <string>
#include <utility>

// The last pictures decoded from the pack, by name, up to a memory budget.
// Decoding a doll-size picture costs about a frame, and a tap often asks for
// the same picture twice (the hairstyle and its coloured overlay); pictures
// decoded ahead of a tap land here too. QImage shares its data, so a hit costs
// no copy.
// 128 MB holds the fullest page's pictures (a hairstyle page with the hair
// coloured: 21 doll-size pictures, 80 MB) beside its cards and what the doll
// and the background already show (shared with their controls, no copy).
class DecodedPictureCache {
public:
    explicit DecodedPictureCache(qsizetype budget_bytes = 128 * 1024 * 1024) : budget_bytes_(budget_bytes) {}

    // The picture, or a null image when it is not kept.
    QImage Find(const std::string& name);
    bool Contains(const std::string& name) const;
    void Keep(const std::string& name, const QImage& picture);
    std::size_t size() const { return pictures_.size(); }
    qsizetype bytes() const { return bytes_; }

private:
    qsizetype budget_bytes_;
    qsizetype bytes_ = 0;
    std::list<std::pair<std::string, QImage>> pictures_;  // most recent first
};
