// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>

#include <string>

// The last pictures decoded from the pack, by name, up to a memory budget.
// Decoding a doll-size picture costs about a frame, and a tap often asks for
// the same picture twice (the hairstyle and its coloured overlay); pictures
// decoded ahead of a tap land here too. QImage shares its data, so a hit costs
// no copy.
// 128 MB holds the fullest page's pictures (a hairstyle page with the hair
// coloured: 21 doll-size pictures, 80 MB) beside its cards and what the doll
// and the background already show (shared with their controls, no copy).
// Qt's QCache does the keeping: each picture costs its bytes, a find makes it
// the most recent, and the least recent go first when the budget is full.
class DecodedPictureCache {
public:
    explicit DecodedPictureCache(qsizetype budget_bytes = 128 * 1024 * 1024) { pictures_.setMaxCost(budget_bytes); }

    // The picture, or a null image when it is not kept.
    QImage Find(const std::string& name);
    bool Contains(const std::string& name) const { return pictures_.contains(QByteArray::fromStdString(name)); }
    // A picture already kept stays as it was; one larger than the budget is not kept.
    void Keep(const std::string& name, const QImage& picture);
    void Clear() { pictures_.clear(); }
    std::size_t size() const { return std::size_t(pictures_.size()); }
    qsizetype bytes() const { return pictures_.totalCost(); }

private:
    QCache<QByteArray, QImage> pictures_;
};
