#include "assets/decoded_picture_cache.h"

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

void DecodedPictureCache::Keep(const std::string& name, const QImage& picture)
{
    if (capacity_ == 0 || picture.isNull())
        return;
    pictures_.emplace_front(name, picture);
    if (pictures_.size() > capacity_)
        pictures_.pop_back();
}
