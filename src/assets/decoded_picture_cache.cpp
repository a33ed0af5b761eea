// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/decoded_picture_cache.h"

#include "assets/picture_budget.h"
#include "core/visible_bounds.h"

#include <vector>

// Keeps decoded pictures by name within a budget. The list runs from the least to the most
// recently used, and the map holds iterators into it, so both must change together. QImage shares
// its pixels between copies: a detached picture is held here alone, hence not shown, and is
// reduced to its visible part until Find makes it whole again. Keep and KeepAlways end in Trim,
// which lets pictures go.
QImage DecodedPictureCache::Find(const std::string& name)
{
    const auto found = by_name_.find(name);
    if (found == by_name_.end())
        return QImage();
    // Splicing moves the node without invalidating iterators, so the map needs no update.
    oldest_first_.splice(oldest_first_.end(), oldest_first_, found->second);
    Entry& entry = *found->second;
    // Made whole again and kept whole while it is shown, so whoever asks next shares its pixels.
    if (const QImage whole = WholePictureOf(entry.picture); whole.cacheKey() != entry.picture.cacheKey())
        entry.picture = whole;
    // The found picture may still be held here alone, and would be cut down again if not excepted.
    KeepPartsOfUnshown(&entry);
    return entry.picture;
}

bool DecodedPictureCache::Touch(const std::string& name)
{
    const auto found = by_name_.find(name);
    if (found == by_name_.end())
        return false;
    oldest_first_.splice(oldest_first_.end(), oldest_first_, found->second);
    return true;
}

void DecodedPictureCache::KeepPartsOfUnshown(const Entry* except)
{
    for (Entry& entry : oldest_first_)
        if (&entry != except && entry.picture.isDetached())
            entry.picture = VisiblePartOf(entry.picture);
}

void DecodedPictureCache::Keep(const std::string& name, const QImage& picture, bool wanted)
{
    // A name already present keeps its picture and its place, and `wanted` is then ignored. A null
    // picture would look like a miss in Find.
    if (picture.isNull() || Contains(name))
        return;
    if (wanted)
        always_kept_.insert(name);
    oldest_first_.push_back({name, picture});
    by_name_.emplace(name, std::prev(oldest_first_.end()));
    Trim(&oldest_first_.back());
}

void DecodedPictureCache::Clear()
{
    // The always-kept names survive, so they still apply to pictures kept later.
    by_name_.clear();
    oldest_first_.clear();
}

void DecodedPictureCache::KeepAlways(std::set<std::string> names)
{
    // Replaces the whole set, including names that Keep added as wanted.
    always_kept_ = std::move(names);
    Trim(nullptr);
}

qsizetype DecodedPictureCache::bytes() const
{
    qsizetype total = 0;
    for (const Entry& entry : oldest_first_)
        total += entry.picture.sizeInBytes();
    return total;
}

qsizetype DecodedPictureCache::bytes_held_here_alone() const
{
    qsizetype total = 0;
    for (const Entry& entry : oldest_first_)
        if (entry.picture.isDetached())
            total += entry.picture.sizeInBytes();
    return total;
}

void DecodedPictureCache::Trim(const Entry* newcomer)
{
    // Done before the sizes are taken, so the budget is measured on the reduced pictures.
    KeepPartsOfUnshown(newcomer);
    std::vector<KeptPicture> kept;
    kept.reserve(oldest_first_.size());
    for (const Entry& entry : oldest_first_)
        // Pixels shared with a control are shown: letting them go here frees
        // nothing. The newcomer's are shared with whoever hands it in, so it
        // counts as shown only once it is.
        kept.push_back({entry.name, entry.picture.sizeInBytes(),
                        (&entry != newcomer && !entry.picture.isDetached()) || always_kept_.count(entry.name) > 0});
    for (const std::string& name : PicturesToLetGo(kept, budget_)) {
        const auto found = by_name_.find(name);
        // The list node goes first, as its iterator is stored in the map entry erased next.
        oldest_first_.erase(found->second);
        by_name_.erase(found);
    }
}
