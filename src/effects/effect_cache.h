// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "effects/image_effects.h"

#include <QColor>
#include <QImage>
#include <QSize>

#include <future>
#include <vector>

// One control's picture effects with the picture they made last time. The
// frame asks for the control's picture every time it is drawn; the effects run
// again only when the picture (its QImage::cacheKey), the size it is drawn at
// or an effect's setting changed, so a still doll costs nothing to redraw.
//
// The colour effects apply in the order fill, hue, sepia, to the picture and
// to the transition's target alike; the blur transition then blends the two.
// During a transition only the blend runs again on a new progress: the
// coloured pictures and their reduced copies are kept.
class EffectCache {
public:
    void SetFillRgbEffect(bool enabled, QColor colour = {});
    void SetHueAdjustEffect(bool enabled, double hue = 0.0);
    void SetSepiaEffect(bool enabled, double amount = 0.0);
    // `target` is the picture faded in; progress starts at 0.
    void SetBlurTransitionEffect(bool enabled, const QImage& target = {});
    void SetBlurTransitionProgress(double progress);

    // The size the control is drawn at, in device pixels. The picture is
    // scaled to it once and the effects work at that size; drawing the result
    // then needs no rescaling. An empty size keeps the picture's own size.
    void SetDrawSize(QSize size);
    // Only this part of the picture at the draw size is ever drawn (a doll
    // layer's visible pixels): the rest is not kept. Empty: the whole picture.
    // A part inside the one kept makes nothing again.
    void SetDrawnPart(QRect part);
    // Where the top-left pixel of Output's picture lies in the whole picture at the draw size.
    QPoint OutputOrigin() const { return output_origin_; }
    // A picture drawn at ever-changing sizes (a pulse) keeps up to `count`
    // of its plain scaled copies, so each size is scaled once; 0 keeps none.
    void KeepScaledCopies(int count);
    // Begins scaling `source` to `size` on a thread of its own; the first
    // Output that scales it to that size takes it, waiting if it is not done.
    // The start picture is scaled so while the window shows itself.
    void ScaleAhead(const QImage& source, QSize size);

    bool AnyEffectEnabled() const;
    bool FillRgbEnabled() const { return colour_.fill_enabled; }
    QColor FillRgbColour() const { return QColor::fromRgba(colour_.fill_colour); }
    bool HueAdjustEnabled() const { return colour_.hue_enabled; }
    double HueAdjust() const { return colour_.hue; }
    bool SepiaEnabled() const { return colour_.sepia_enabled; }
    double SepiaAmount() const { return colour_.sepia; }
    bool BlurTransitionEnabled() const { return transition_enabled_; }
    double BlurTransitionProgress() const { return transition_progress_; }

    // `source` with the enabled effects, premultiplied; `source` itself (at
    // the draw size) when none is enabled. The reference stays valid until the
    // next call.
    const QImage& Output(const QImage& source);

    // How many times Output made a new picture, and how many times the colour
    // effects ran on a picture or target; for tests and measurements.
    int recomputations() const { return recomputations_; }
    int colour_recomputations() const { return colour_recomputations_; }
    // How often the blur transition's reduced copies were made.
    int transition_preparations() const { return transition_preparations_; }
    // How often the picture was scaled to a drawn size, and how many of those scalings were made ahead.
    int scalings() const { return scalings_; }
    int scalings_ahead() const { return scalings_ahead_; }

private:
    struct ColourSettings {
        bool fill_enabled = false;
        QRgb fill_colour = 0;
        bool hue_enabled = false;
        double hue = 0.0;
        bool sepia_enabled = false;
        double sepia = 0.0;
        bool operator==(const ColourSettings&) const = default;
    };
    // A picture with the colour effects, at the draw size, and what it was made from.
    struct ColouredPicture {
        bool valid = false;
        qint64 source_key = 0;
        QSize draw_size;
        QRect part;  // of the picture at the draw size; empty when whole
        ColourSettings settings;
        QImage picture;
        // The source at the drawn size, kept while an effect is on, so a new
        // colour (a drag on the colour panel) does not scale the picture again.
        qint64 scaled_key = 0;
        QSize scaled_size;
        QRect scaled_part;
        QImage scaled;
    };
    // Whether a picture made for `made` serves the part asked for now.
    bool Serves(QRect made) const;

    void Colour(const QImage& source, bool keep_proportions, ColouredPicture* coloured);

    ColourSettings colour_;
    bool transition_enabled_ = false;
    QImage transition_target_;
    double transition_progress_ = 0.0;
    QSize draw_size_;
    QRect drawn_part_;
    QPoint output_origin_;

    ColouredPicture coloured_source_;
    ColouredPicture coloured_target_;
    // The prepared transition, made from these two coloured pictures.
    bool prepared_valid_ = false;
    qint64 prepared_from_key_ = 0;
    qint64 prepared_to_key_ = 0;
    BlurTransitionPictures prepared_;

    bool output_valid_ = false;
    qint64 output_from_key_ = 0;
    qint64 output_to_key_ = 0;
    bool output_transition_ = false;
    double output_progress_ = 0.0;
    QImage output_;

    struct ScaledCopy {
        qint64 source_key;
        QSize size;
        QImage picture;
    };
    std::vector<ScaledCopy> scaled_copies_;  // newest last
    struct ScaledAhead {
        qint64 source_key = 0;
        QSize size;
        std::future<QImage> picture;
    };
    ScaledAhead ahead_;
    int scaled_copies_kept_ = 0;
    int recomputations_ = 0;
    int scalings_ = 0;
    int scalings_ahead_ = 0;
    int colour_recomputations_ = 0;
    int transition_preparations_ = 0;
};
