// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/effect_cache.h"


#include <algorithm>

// Applies the colour effects and the blur transition to a picture, remaking only the stages whose
// input changed. The setters just record what is wanted; the work waits for Output, which sends
// the source, and during a transition the target too, through Colour and then blends the two. A
// stage knows its input by QImage::cacheKey, so when Colour keeps its picture the key stays the
// same and the later stages can be skipped as well. Nothing here is locked: only the scaling begun
// by ScaleAhead runs on another thread, and its result is handed over through a future.
void EffectCache::SetFillRgbEffect(bool enabled, QColor colour) {
    colour_.fill_enabled = enabled;
    // A disabled effect gets a fixed value, so settings that differ only in an unused colour
    // compare equal and nothing is made again.
    colour_.fill_colour = enabled ? colour.rgb() : 0;
}

void EffectCache::SetHueAdjustEffect(bool enabled, double hue) {
    colour_.hue_enabled = enabled;
    colour_.hue = enabled ? hue : 0.0;
}

void EffectCache::SetSepiaEffect(bool enabled, double amount) {
    colour_.sepia_enabled = enabled;
    colour_.sepia = enabled ? amount : 0.0;
}

// Progress goes back to 0 on every call, so SetBlurTransitionProgress has to come after this one.
void EffectCache::SetBlurTransitionEffect(bool enabled, const QImage& target) {
    transition_enabled_ = enabled;
    transition_target_ = enabled ? target : QImage();
    transition_progress_ = 0.0;
    if (!enabled) {
        // Nothing of a finished transition is needed again.
        coloured_target_ = {};
        prepared_ = {};
        prepared_valid_ = false;
    }
}

void EffectCache::SetBlurTransitionProgress(double progress) { transition_progress_ = progress; }

// QSize(0, 0) counts as valid in Qt, so empty sizes are turned into the invalid QSize() that
// Colour tests for.
void EffectCache::SetDrawSize(QSize size) { draw_size_ = size.isEmpty() ? QSize() : size; }

void EffectCache::SetDrawnPart(QRect part) { drawn_part_ = part; }

// An empty `made` stands for the whole picture and serves any part. A kept part from (10, 10)
// sized 100 x 100 serves (20, 20) sized 50 x 50, but not a request for the whole.
bool EffectCache::Serves(QRect made) const {
    if (made.isEmpty()) return true;
    return !drawn_part_.isEmpty() && made.contains(drawn_part_);
}

namespace {

QImage Scaled(const QImage& picture, QSize size, bool keep_proportions) {
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(size, keep_proportions ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

// The lambda holds its own QImage, which keeps the pixels alive while the thread reads them.
void EffectCache::ScaleAhead(const QImage& source, QSize size) {
    if (source.isNull() || size.isEmpty() || source.size() == size) return;
    // A cache dropping it before it is done waits for it: the scaling never outlives the game.
    ahead_ = {source.cacheKey(), size,
              std::async(std::launch::async, [source, size] { return Scaled(source, size, false); })};
}

void EffectCache::KeepScaledCopies(int count) {
    scaled_copies_kept_ = std::max(count, 0);
    if (scaled_copies_.size() > size_t(scaled_copies_kept_))
        scaled_copies_.erase(scaled_copies_.begin(), scaled_copies_.end() - scaled_copies_kept_);
}

bool EffectCache::AnyEffectEnabled() const {
    return colour_.fill_enabled || colour_.hue_enabled || colour_.sepia_enabled || transition_enabled_;
}

// Reuses as much as it can: the finished picture if nothing changed, else the scaled picture with
// only the colours run again, else a new scaling.
void EffectCache::Colour(const QImage& source, bool keep_proportions, ColouredPicture* coloured) {
    // The transition's target is drawn whole.
    const QRect wanted_part = keep_proportions ? QRect() : drawn_part_;
    const auto serves = [&](QRect made) { return keep_proportions ? made.isEmpty() : Serves(made); };
    if (coloured->valid && coloured->source_key == source.cacheKey() && coloured->draw_size == draw_size_ &&
        coloured->settings == colour_ && serves(coloured->part))
        return;
    QImage picture = source;
    QRect part;
    if (coloured->scaled_key == source.cacheKey() && coloured->scaled_size == draw_size_ && !coloured->scaled.isNull() &&
        serves(coloured->scaled_part)) {
        picture = coloured->scaled;
        part = coloured->scaled_part;
    } else if (!picture.isNull() && draw_size_.isValid() && picture.size() != draw_size_) {
        // The target stays out of the kept copies: they are found by key and size alone, and its
        // proportional scaling may have another shape.
        const bool keep = scaled_copies_kept_ > 0 && !keep_proportions;
        const auto kept = std::find_if(scaled_copies_.begin(), scaled_copies_.end(), [&](const ScaledCopy& c) {
            return c.source_key == source.cacheKey() && c.size == draw_size_;
        });
        if (keep && kept != scaled_copies_.end()) {
            picture = kept->picture;
        } else {
            if (!keep_proportions && ahead_.picture.valid() && ahead_.source_key == source.cacheKey() &&
                ahead_.size == draw_size_) {
                picture = ahead_.picture.get();
                ++scalings_ahead_;
            } else {
                picture = Scaled(picture, draw_size_, keep_proportions);
            }
            // A future gives its result only once. One that did not match is dropped here too,
            // which waits for its thread to end.
            ahead_ = {};
            ++scalings_;
            if (keep) {
                // Copies of a picture no longer shown are of no use.
                std::erase_if(scaled_copies_, [&](const ScaledCopy& c) { return c.source_key != source.cacheKey(); });
                // Makes room for the new copy by dropping the one made first; being used again
                // does not move a copy back in the line.
                if (scaled_copies_.size() >= size_t(scaled_copies_kept_))
                    scaled_copies_.erase(scaled_copies_.begin());
                scaled_copies_.push_back({source.cacheKey(), draw_size_, picture});
            }
        }
        // Only the part drawn is kept; the colour effects work pixel by pixel, so on it alone.
        if (!wanted_part.isEmpty() && !picture.isNull() && picture.rect().contains(wanted_part) &&
            wanted_part != picture.rect()) {
            // A part reaching outside the picture is not cut: the whole is kept and `part` stays
            // empty.
            picture = picture.copy(wanted_part);
            part = wanted_part;
        }
    }
    const bool any_colour = colour_.fill_enabled || colour_.hue_enabled || colour_.sepia_enabled;
    // With no colour on, the scaled picture is not remembered separately, so the first colour
    // turned on goes through the scaling branch again.
    coloured->scaled_key = any_colour ? source.cacheKey() : 0;
    coloured->scaled_size = draw_size_;
    coloured->scaled_part = any_colour ? part : QRect();
    coloured->scaled = any_colour ? picture : QImage();
    if (colour_.fill_enabled) picture = FillRgbEffect(picture, QColor::fromRgb(colour_.fill_colour));
    if (colour_.hue_enabled) picture = HueAdjustEffect(picture, colour_.hue);
    if (colour_.sepia_enabled) picture = SepiaEffect(picture, colour_.sepia);
    // An opaque picture (a camera's) is blitted as it is; converted it would
    // cost a copy and then a blend of every pixel, thirty times a second.
    if (!picture.isNull() && picture.format() != QImage::Format_ARGB32_Premultiplied
        && picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    coloured->valid = true;
    coloured->source_key = source.cacheKey();
    coloured->draw_size = draw_size_;
    coloured->part = part;
    coloured->settings = colour_;
    coloured->picture = picture;
    ++colour_recomputations_;
}

const QImage& EffectCache::Output(const QImage& source) {
    Colour(source, false, &coloured_source_);
    const qint64 from_key = coloured_source_.picture.cacheKey();
    qint64 to_key = 0;
    if (transition_enabled_) {
        Colour(transition_target_, true, &coloured_target_);
        to_key = coloured_target_.picture.cacheKey();
    }

    // The keys are those of the coloured pictures, so they cover size and colour settings too. The
    // target and the progress count only while a transition is on.
    if (output_valid_ && output_from_key_ == from_key && output_transition_ == transition_enabled_ &&
        (!transition_enabled_ || (output_to_key_ == to_key && output_progress_ == transition_progress_)))
        return output_;

    // A transition that has not begun shows the picture it starts from: its
    // copies are made at its first step, not in the frame of the tap that starts it.
    const bool not_begun = transition_progress_ <= 0 && !coloured_source_.picture.isNull();
    if (!transition_enabled_ || not_begun) {
        output_ = coloured_source_.picture;
    } else {
        // Ten steps between the same two pictures prepare once and blend ten times.
        if (!prepared_valid_ || prepared_from_key_ != from_key || prepared_to_key_ != to_key) {
            prepared_ = PrepareBlurTransition(coloured_source_.picture, coloured_target_.picture);
            prepared_valid_ = true;
            prepared_from_key_ = from_key;
            prepared_to_key_ = to_key;
            ++transition_preparations_;
        }
        output_ = BlurTransitionEffect(prepared_, transition_progress_);
    }
    // The origin follows the picture actually handed out: a source cut at (40, 30) gives (40, 30),
    // while a newly blended picture gives (0, 0).
    output_origin_ = output_.cacheKey() == coloured_source_.picture.cacheKey() ? coloured_source_.part.topLeft()
                                                                               : QPoint();
    output_valid_ = true;
    output_from_key_ = from_key;
    output_to_key_ = to_key;
    output_transition_ = transition_enabled_;
    output_progress_ = transition_progress_;
    ++recomputations_;
    return output_;
}
