// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/picture_source.h"
#include "core/play_events.h"
#include "layout/control_placement.h"

#include <span>
#include <vector>

class PictureRectangle;
class SceneLayer;

// One icon of the tools layer, as the layer creates it.
struct ToolsIconSpec {
    IconId id;
    const char* design_name;
    const char* start_picture;
    bool input_at_start;  // takes the pointer from the start
};
// The tools layer's icons, in the order they are created.
std::span<const ToolsIconSpec> ToolsIconSpecs();

// The flat layer in front of the doll and the cards: the round icons (today
// the Tools icon on the doll's head and the mute icon of the settings screen).
// It creates its icons from the table above, gives them their start pictures,
// places them for the layout and follows play: no icon takes the pointer while
// a card is held, and the Tools icon hides while a page turns.
class ToolsLayer : public PlayEvents {
public:
    explicit ToolsLayer(SceneLayer& layer);

    SceneLayer& layer() const { return layer_; }
    PictureRectangle* Icon(IconId id) const;
    PictureRectangle* ToolsIconRectangle() const { return Icon(IconId::tools); }
    PictureRectangle* SoundMuteIconRectangle() const { return Icon(IconId::sound_mute); }

    // The start values: every icon hidden, only those of the table take the pointer.
    void Reset();
    void LoadStartPictures(PictureSource& pictures);
    // Sizes and places the round icons around the doll.
    void PlaceControls(const DollFrame& frame);
    // Every icon of the layer takes the pointer or not; `except` always does.
    void EnableAllToolsHitTest(PictureRectangle* except, bool on);

    void CardPressStarted() override { EnableAllToolsHitTest(nullptr, false); }
    void CardPressEnded() override { EnableAllToolsHitTest(nullptr, true); }
    void PageTurnStarted() override;
    void PageTurnFinished() override;
    void HintEnded() override;

private:
    struct Member {
        const ToolsIconSpec* spec;
        PictureRectangle* control;
    };

    SceneLayer& layer_;
    std::vector<Member> members_;
};
