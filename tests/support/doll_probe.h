// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "doll/doll_layers.h"
#include "ui/image_viewer.h"

#include <optional>

// The tests' one way into the doll: her layers by id, her colours, the lips'
// place and the transition's clock, nothing the game itself needs.
class DollProbe {
public:
    explicit DollProbe(DollLayers& doll) : doll_(&doll) {}

    PictureRectangle* layer(DollLayerId id) const { return doll_->Layer(id); }
    ImageViewer* hair_viewer() const { return doll_->HairViewer(); }
    ColourState& colour() const { return doll_->colour_; }
    int lips_x() const { return doll_->lips_x_; }
    int lips_y() const { return doll_->lips_y_; }
    std::optional<QPoint> lips_home() const { return doll_->lips_home_; }
    const QImage& white_body_bitmap() const { return doll_->white_body_bitmap_; }
    const QImage& coloured_hair_bitmap() const { return doll_->coloured_hair_bitmap_; }

    QTimer& transition_timer() const { return doll_->TransitionEffectTimer; }
    Stopwatch& transition_stopwatch() const { return doll_->hair_transition_stopwatch_; }
    int& hair_transition_ms() const { return doll_->hair_transition_ms_; }
    QTimer& lips_animation() const { return doll_->LipsBitmapListAnimation; }
    bool TransitionRunning() const { return doll_->TransitionRunning(); }
    void TransitionEffectTimerTimer() const { doll_->TransitionEffectTimerTimer(); }
    void HideLipsAndHairForSpecialCases() const { doll_->HideLipsAndHairForSpecialCases(); }

private:
    DollLayers* doll_;
};
