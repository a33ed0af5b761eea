// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

#include <list>
#include <set>
#include <string>
#include <unordered_map>

// The pictures decoded from the pack, by name, within a memory budget.
// Decoding a doll-size picture costs about a frame, and a tap often asks for
// the same picture twice (the hairstyle and its coloured overlay); pictures
// decoded ahead of a tap land here too. A doll-size picture is mostly
// transparent: one nobody shows is kept as its visible part
// (core/visible_bounds, a hair picture's a third of it), and made whole again
// when it is asked for (0.9 ms); while it is shown the cache shares its pixels.
// What is kept follows `PicturesToLetGo` (assets/picture_budget): a picture
// shown somewhere (its pixels shared with a control: worn, on a card, in the
// hairstyle's fade) and the shown page's pictures are always kept; the rest
// share the budget, the least recently used out first. A page's own pictures
// (a hairstyle page with the hair coloured: 21 doll-size pictures, their
// visible parts a fraction of the 80 MB they are whole) are kept apart, so
// no tap on it decodes on the game's thread; 4 MB keep a few of the page
// before (a part is 0.3-1.5 MB), and a page turned back to is decoded ahead
// again on the workers, where a decode costs the child nothing.
class DecodedPictureCache {
public:
    explicit DecodedPictureCache(qsizetype budget_bytes = 4 * 1024 * 1024) : budget_(budget_bytes) {}

    // The picture, or a null image when it is not kept. A find makes it the most recent.
    QImage Find(const std::string& name);
    bool Contains(const std::string& name) const { return by_name_.count(name) > 0; }
    // Makes a kept picture the most recent, as it is (a part stays a part);
    // false when it is not kept.
    bool Touch(const std::string& name);
    // A picture already kept stays as it was. The new picture takes its place
    // in the budget (one larger than the whole budget is not kept, unless it
    // is on the shown page).
    // `wanted`: about to be shown (a picture decoded elsewhere for the
    // screen coming up), kept like the shown page's until the next page.
    void Keep(const std::string& name, const QImage& picture, bool wanted = false);
    // Forgets every picture: the pack they came from changed.
    void Clear();
    // The pictures of the shown page, always kept from now on (in place of the last page's).
    void KeepAlways(std::set<std::string> names);
    std::size_t size() const { return by_name_.size(); }
    // The bytes of every picture kept, and of those only this cache holds.
    qsizetype bytes() const;
    qsizetype bytes_held_here_alone() const;

private:
    struct Entry {
        std::string name;
        QImage picture;
    };
    // Lets go of what the budget says, now that something changed; `newcomer`
    // is the picture just kept, if one was.
    void Trim(const Entry* newcomer);
    // A whole picture only this cache holds any more is cut down to its
    // visible part (core/visible_bounds); `except` stays as it is.
    void KeepPartsOfUnshown(const Entry* except);

    qsizetype budget_;
    std::list<Entry> oldest_first_;
    std::unordered_map<std::string, std::list<Entry>::iterator> by_name_;
    std::set<std::string> always_kept_;
};
