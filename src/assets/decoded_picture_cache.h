#pragma once

#include <QImage>

#include <list>
#include <string>
#include <utility>

// The last few pictures decoded from the pack, by name. A tap often asks for
// the same picture twice (the hairstyle and its coloured overlay), and a page
// turn back asks again for the cards it has just shown; decoding a doll-size
// picture costs more than a frame, so they are kept. QImage shares its data,
// so a hit costs no copy.
class DecodedPictureCache {
public:
    explicit DecodedPictureCache(std::size_t capacity = 32) : capacity_(capacity) {}

    // The picture, or a null image when it is not kept.
    QImage Find(const std::string& name);
    void Keep(const std::string& name, const QImage& picture);
    std::size_t size() const { return pictures_.size(); }

private:
    std::size_t capacity_;
    std::list<std::pair<std::string, QImage>> pictures_;  // most recent first
};
