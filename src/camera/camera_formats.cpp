// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/camera_formats.h"

#include <algorithm>

namespace {

// Reduces the lists reported for cameras to the choices the program works with, using plain values
// and indices into the caller's vectors. Formats become distinct settings, and a chosen setting is
// later matched back to one format through the same conversion, so both directions agree on what a
// setting is. Positions are resolved to a camera index for a facing. Entries are grouped into
// cameras, and that grouping is applied only after stale ids are filtered out. Nothing is
// remembered here between calls: the caller keeps the stale set and passes it in again.
CameraCaptureSetting SettingOf(const CameraFormat& format)
{
    return {format.width, format.height, format.min_frame_rate, format.max_frame_rate};
}

}  // namespace

std::vector<CameraCaptureSetting> CaptureSettingsOf(const std::vector<CameraFormat>& formats)
{
    std::vector<CameraCaptureSetting> settings;
    for (const CameraFormat& format : formats) {
        if (format.width <= 0 || format.height <= 0)
            continue;
        const CameraCaptureSetting setting = SettingOf(format);
        if (std::find(settings.begin(), settings.end(), setting) == settings.end())
            settings.push_back(setting);
    }
    return settings;
}

int CheapestFormatFor(const std::vector<CameraFormat>& formats, const CameraCaptureSetting& setting)
{
    int best = -1;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (SettingOf(formats[i]) != setting)
            continue;
        // Compares by the declaration order of CameraPixelKind, so reordering that enum changes
        // the choice. With yuv, jpeg, rgb at one setting, best goes 0, stays 0, then becomes 2.
        if (best < 0 || formats[i].pixel_kind < formats[std::size_t(best)].pixel_kind)
            best = int(i);
    }
    return best;
}

int CameraIndexForFacing(const std::vector<CameraPosition>& positions, int default_index, CameraFacing facing)
{
    if (positions.empty())
        return -1;
    const auto first = [&](CameraPosition position) {
        const auto found = std::find(positions.begin(), positions.end(), position);
        return found == positions.end() ? -1 : int(found - positions.begin());
    };
    const int count = int(positions.size());
    // An index out of range falls back to 0, which is valid because the empty list has already
    // returned.
    const int by_default = default_index >= 0 && default_index < count ? default_index : 0;
    if (facing == CameraFacing::front) {
        const int front = first(CameraPosition::front);
        if (front >= 0)
            return front;
        // A default that faces the back is the back camera: the first that does not say takes the front.
        if (positions[by_default] == CameraPosition::back) {
            const int unspecified = first(CameraPosition::unspecified);
            return unspecified >= 0 ? unspecified : by_default;
        }
        return by_default;
    }
    const int back = first(CameraPosition::back);
    if (back >= 0)
        return back;
    // Cameras that do not say where they face (PipeWire's never do): the back is
    // the first one the front does not take, so the switch reaches every camera.
    const int front = CameraIndexForFacing(positions, default_index, CameraFacing::front);
    // Two unspecified cameras with default 1 give front 1 and back 0.
    for (int index = 0; index < count; ++index)
        if (index != front && positions[index] == CameraPosition::unspecified)
            return index;
    return front;
}

namespace {

bool SameCamera(const CameraListEntry& a, const CameraListEntry& b)
{
    if (a.id == b.id)
        return true;
    if (a.id.startsWith('/') && b.id.startsWith('/'))
        return false;
    return a.description == b.description && a.position == b.position && a.formats == b.formats;
}

}  // namespace

std::vector<int> SameCameraIndices(const std::vector<CameraListEntry>& entries)
{
    std::vector<int> first(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        first[i] = int(i);
        for (std::size_t j = 0; j < i; ++j) {
            // Only the first entry of a group is compared, because SameCamera is not transitive:
            // with equal details, "1" matches both "/dev/video0" and "/dev/video2", which differ
            // from each other. In that order, paths first, the result is 0, 1, 0.
            if (first[j] == int(j) && SameCamera(entries[j], entries[i])) {
                first[i] = int(j);
                break;
            }
        }
    }
    return first;
}

std::vector<int> CamerasToOffer(const std::vector<CameraListEntry>& before, const std::vector<CameraListEntry>& now,
                                std::set<QByteArray>& stale)
{
    const auto listed_now = [&](const QByteArray& id) {
        return std::any_of(now.begin(), now.end(), [&](const CameraListEntry& e) { return e.id == id; });
    };
    for (const CameraListEntry& gone : before) {
        if (listed_now(gone.id))
            continue;
        for (const CameraListEntry& entry : now)
            if (SameCamera(entry, gone))
                stale.insert(entry.id);
    }
    std::vector<CameraListEntry> fresh;
    std::vector<int> where;
    for (std::size_t i = 0; i < now.size(); ++i) {
        // Filtering comes before grouping; otherwise a stale entry could lead a group and hide a
        // live one.
        if (stale.count(now[i].id) == 0) {
            fresh.push_back(now[i]);
            where.push_back(int(i));
        }
    }
    const std::vector<int> same = SameCameraIndices(fresh);
    std::vector<int> offered;
    // Indices in `fresh` are mapped back to `now`: if entry 0 is stale, entry 1 is fresh[0] and is
    // offered as 1.
    for (std::size_t i = 0; i < fresh.size(); ++i)
        if (same[i] == int(i))
            offered.push_back(where[i]);
    return offered;
}
