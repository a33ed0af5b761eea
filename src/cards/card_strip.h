// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "state/game_state.h"
#include "core/flight.h"
#include "core/play_events.h"
#include "core/stopwatch.h"
#include "doll/doll_layers.h"
#include "layout/card_row_layout.h"

#include <QObject>
#include <QPointF>
#include <QTimer>

#include <map>
#include <string>
#include <vector>

class DollLayers;
class PictureRectangle;
class PointerHandler;
class SizedItem;
class SceneLayer;

// What one slot of the strip shows: a picture and the key that says which
// picture it is, so a slot is only reloaded when its key changes.
struct SlotPicture {
    std::string name;
    int key;  // the item, -1 for the bare doll, the slot number for an arrow
};

// The picture of item slot `slot` (1 .. cards_per_page) on page `page`: the
// bare doll for a worn item, otherwise the item's card.
SlotPicture CardSlotPicture(const CardCatalogue& catalogue, const ItemSelection& selection, int page, int slot);

// One card's pose during a page turn.
struct CardFlipPose {
    bool started = false;     // false: the card has not begun to turn and is left alone
    double angle = 0;         // rotation about its vertical centre line, degrees
    double z = 0;             // pulled towards the viewer while edge-on
    bool comes_to_rest = false;
    bool swap_picture = false;  // edge-on: show the new page's picture from now on
};

namespace card_strip {
inline constexpr double card_rest_z = -55.0;
inline constexpr int card_move_duration_ms = 300;
inline constexpr double card_flip_lag = 12.0 * 3.0;
inline constexpr int card_flip_period_ms = 12000;
}  // namespace card_strip

// The pose of the card with turn `order` (1 = first to turn) at `card_flip_angle`.
CardFlipPose CardFlipAngle(double card_flip_angle, int order, int card_flip_state, double card_width,
                           double doll_layer_z);
// The turn order of item slot `slot`: forward turns go right to left.
int CardFlipOrder(int slot, int cards_per_page, bool page_turn_forward);

// The card strip: a back arrow, a page of item cards and a forward arrow in
// one row, the staggered page-turn flip and the fly-in and fly-out.
class CardStrip : public QObject, public PlayEvents {
    Q_OBJECT

public:
    struct CardLayer {
        SceneLayer* layer = nullptr;
        PictureRectangle* face = nullptr;
        LinearFlight flight;  // into the Tools icon and out again, on the game's clock
        int tag = 0;  // slot + 1; -1 for the hint's hand
    };

    CardStrip(GameState& state, PictureSource& pictures, SceneLayer& layout);
    ~CardStrip() override;

    void BuildCardStrip();
    void LoadBitmapsIntoCards();
    void LoadBitmapsIntoCardsAnimationTimerTimer();
    // Starts the page turn the arrows ask for.
    void StartPageTurn(bool forward);
    bool PageTurnRunning() const { return LoadBitmapsIntoCardsAnimationTimer.isActive(); }
    // The catalogue card item slot `slot` shows now: while a page turns, a
    // card that has not yet stood edge-on still shows the page turned from.
    int ShownCard(int slot) const;
    void ShowCards(bool visible);
    void ShowCardsWithAnimation(bool show);
    void SaveCardsPosition();
    // Moves the flying cards to where they are now; the first to arrive lands them all.
    void CardFlyTimerTimer();
    void CardXFloatAnimationOnFinish();
    bool CardsFlying() const;
    void SetCardsHitTestProperty(bool value);
    void SetCardsCursorHandPoint(bool on);
    // Sizes and places every card of the row for the layout's height.
    void ResizeCards();
    void ApplyCardRow(const CardRowLayout& row);
    CardRowParameters RowParameters() const;

    // After the page-turn sound the tapped arrow gets its rest picture again.
    void PutBackArrowRestPicture();
    void PageTurnSoundEnded() override { PutBackArrowRestPicture(); }
    // Shows a picture on a slot's face, sized to it; a card that shows the
    // doll shows her skin as she has it.
    void SetFacePicture(int slot, const std::string& name);
    // The cards that show the doll follow her skin.
    void SkinToneChanged() override;

    // Every layer of the strip in child order: the cards, then the hint's hand while it runs.
    std::vector<CardLayer>& layers() { return layers_; }
    const std::vector<CardLayer>& layers() const { return layers_; }
    // The card layer of a slot (0 .. cards_per_page + 1).
    SceneLayer* card_layer(int slot) const { return layers_.at(std::size_t(slot)).layer; }
    PictureRectangle* card_face(int slot) const { return layers_.at(std::size_t(slot)).face; }
    int slot_count() const { return state_.catalogue.cards_per_page + 2; }

    int current_card_page = 2;
    std::vector<int> card_slot_item;
    bool cards_created = false;
    std::vector<double> saved_card_x;
    std::vector<double> saved_card_y;
    std::vector<double> saved_card_z;
    std::vector<int> card_flip_state;
    double card_flip_angle = 0;
    bool page_turn_forward = false;
    int last_turning_slot = 0;
    int card_flip_finish_count = 0;
    int page_turned_from = 2;
    Stopwatch card_flip_stopwatch;
    bool cards_shown = false;
    bool card_move_finished = false;

    // What the row is laid out from, and the row as it was laid out last.
    double card_height_ratio = 0.15;
    double card_design_width = ::card_design_width;
    double card_design_height = ::card_design_height;
    CardRowLayout card_row;
    float card_strip_y = 0;
    double card_strip_y_ratio = 0.85;

    QTimer LoadBitmapsIntoCardsAnimationTimer;
    QTimer CardFlyTimer;

    // Play begins: the strip is built (or shown again), its cards resting until the layout.
    void GameStarted() override;
    // The strip folds into the Tools icon while the tools are open; no card
    // takes the pointer while the Tools icon is held.
    void ToolsMenuToggled(bool open) override { ShowCardsWithAnimation(!open); }
    // The exit question hides the strip at once; its No lets the cards show the hand again.
    void ExitQuestionShown(bool up) override;
    // A dialog closed with the tools menu shut: the strip comes back out of the Tools icon.
    void DialogClosed(bool) override;
    void IconHeld(IconHold hold) override;
    void IconLetGo(IconHold hold) override;

    // Who answers the cards' pointer events (the card interaction).
    void SetFaceHandler(PointerHandler* handler);
    // The cards fly into and out of this control (the tools icon).
    void SetFlyAnchor(const SizedItem* anchor) { fly_anchor_ = anchor; }
    // A turning card is pulled towards the viewer in front of the doll; with
    // her hair coloured, a hairstyle tap also shows the black base.
    void SetDoll(const DollLayers* doll) { doll_ = doll; }

    // The hint's hand joins the strip as its last child while the hint runs.
    CardLayer& AddHandLayer(const QImage& picture);
    void RemoveHandLayer();
    CardLayer* hand_layer();

private:
    void LoadSlot(int slot, const SlotPicture& picture);
    void PrepareDollPictures();
    void FinishPageTurn();
    QImage BlendedCard(const std::string& name, const QImage& light, const QImage& dark, SkinTone skin);

    GameState& state_;
    PictureSource& pictures_;
    SceneLayer& layout_;
    std::vector<CardLayer> layers_;
    PointerHandler* face_handler_ = nullptr;
    const SizedItem* fly_anchor_ = nullptr;
    const DollLayers* doll_ = nullptr;
    std::vector<std::string> shown_pictures_;  // by slot, as last asked for
    // The cards blended for the skin tone in force, three pages' worth at most.
    static constexpr std::size_t kBlendedCardsKept = 27;
    SkinTone blended_tone_;
    std::map<std::string, QImage> blended_cards_;
};

// Every picture a tap on a card of this page may put on the doll or on the
// strip, the doll's first: decoded ahead, none of them costs the tap a frame.
// With `dark_cards` the cards that show the doll come as their dark-skinned
// twins too, and with `light_cards` off as those alone.
std::vector<std::string> PicturesATapMayShow(const CardCatalogue& catalogue, int page, bool hair_coloured,
                                             bool dark_cards = false, bool light_cards = true);
