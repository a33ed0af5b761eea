// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cards/card_interaction.h"

#include "assets/asset_names.h"
#include "assets/item_categories.h"
#include "cards/card_strip.h"
#include "cards/hand_point_hint.h"
#include "doll/doll_layers.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// Drag rules: one axis must lead the other by this much to start a drag, by
// this much to switch axis, and the strip keeps this margin on the screen.
constexpr double drag_start_lead = 5;
// Kept well above the start lead, so that a wobble does not flip the axis: in a horizontal drag dy
// 30 with dx 4 switches it (26), dy 28 does not (24).
constexpr double drag_switch_lead = 25;
constexpr double drag_margin = 40;

int TagOf(const PictureRectangle* face)
{
    return face->data(0).toInt();
}

double SlopFor(const PictureRectangle* face)
{
    double dpi = 96;
    if (face->scene() && !face->scene()->views().isEmpty())
        if (const QScreen* screen = face->scene()->views().constFirst()->screen())
            dpi = screen->logicalDotsPerInch();
    return TapSlop(QGuiApplication::styleHints()->startDragDistance(), dpi);
}

}  // namespace

double TapSlop(int start_drag_distance, double logical_dpi)
{
    // The distance grows but does not shrink: 10 stays 10 at 72 dots per inch and becomes 15 at
    // 144.
    return start_drag_distance * std::max(1.0, logical_dpi / 96.0);
}

void KeptTaps::KeepArrow(bool forward)
{
    arrows_.push_back(forward);
    card_.reset();
}

void KeptTaps::KeepCard(int card)
{
    card_ = card;
}

std::optional<bool> KeptTaps::TakeArrow()
{
    if (arrows_.empty())
        return std::nullopt;
    const bool forward = arrows_.front();
    arrows_.pop_front();
    return forward;
}

std::optional<int> KeptTaps::TakeCard()
{
    // Moving the optional out would leave it engaged; the exchange empties it, so a kept card is
    // handed out once.
    return std::exchange(card_, std::nullopt);
}

void KeptTaps::Forget()
{
    arrows_.clear();
    card_.reset();
}

CardInteraction::CardInteraction(GameState& state, CardStrip& strip, DollLayers& doll, HandPointHint& hint)
    : state_(state), strip_(strip), doll_(doll), hint_(hint)
{
    strip_.SetFaceHandler(this);
    state_.events.Subscribe(this);
}

CardInteraction::~CardInteraction()
{
    state_.events.Unsubscribe(this);
}

bool CardInteraction::StripBusy() const
{
    return strip_.PageTurnRunning() || doll_.TransitionRunning();
}

void CardInteraction::DoCardMouseDown(PictureRectangle* face, Qt::MouseButton, QPointF at)
{
    // A refused press must not be completed by its release: that one is no tap.
    if (state_.screens.screen() == Screen::exit_question) {
        pressed_card_tag = -1;
        return;
    }
    if (hint_.Running()) {
        // A press during the hint only ends the hint.
        pressed_card_tag = -1;
        hint_.End();
        return;
    }
    // A busy strip still takes the press: its tap is kept for later.
    state_.events.Tell(&PlayEvents::CardPressStarted);
    const int tag = TagOf(face);
    pressed_card_tag = tag;
    // With 8 cards a page, tag 3 on page 2 gives 8 + 3 - 1 = 10. TapItem sets it anew from the
    // card the slot showed.
    picked_card = (strip_.current_card_page - 1) * state_.catalogue.cards_per_page + tag - 1;
    // What the child touched: mid-turn a slot may still show the page turned from.
    pressed_card_ = strip_.ShownCard(tag - 1);
    // Kept in the scene's coordinates, as the card itself grows and moves during the press and its
    // own coordinates change with it.
    press_scene_point_ = face->mapToScene(at);
    press_moved_ = false;
    // The press arrives in the card's coordinates before it grows; the moves
    // come in the enlarged card's. Taken as it was, the point would differ by
    // up to a fifth of the card near an edge, a drag the pointer never made.
    const QPointF on_screen = face->mapToScene(at);
    strip_.card_layer(tag - 1)->SetLayerScale(state_.press.press_scale);
    drag_axis = DragAxis::none;
    state_.press.press_point = face->mapFromScene(on_screen);
    state_.press.press_stopwatch.Restart();
}

void CardInteraction::DoCardMouseMove(PictureRectangle* face, Qt::MouseButtons buttons, QPointF at)
{
    if (!(buttons & Qt::LeftButton) || TagOf(face) != pressed_card_tag)
        return;
    // Once set, press_moved_ lasts until the next press: a finger that wanders off and comes back
    // makes no tap.
    const QPointF travel = face->mapToScene(at) - press_scene_point_;
    if (std::hypot(travel.x(), travel.y()) > SlopFor(face))
        press_moved_ = true;
    if (strip_.PageTurnRunning())
        return;
    // The cards follow the pointer along the drag axis, so in the card's own coordinates that part
    // is about what was added since the last move. The part across the axis is not followed and
    // adds up, which is what lets the axis switch below.
    const double dx = at.x() - state_.press.press_point.x();
    const double dy = at.y() - state_.press.press_point.y();
    if (drag_axis == DragAxis::none) {
        if (std::abs(dx) - std::abs(dy) > drag_start_lead)
            drag_axis = DragAxis::horizontal;
        else if (std::abs(dy) - std::abs(dx) > drag_start_lead)
            drag_axis = DragAxis::vertical;
        if (drag_axis == DragAxis::none)
            return;
    }
    SceneLayer* first = strip_.card_layer(0);
    SceneLayer* last = strip_.card_layer(strip_.slot_count() - 1);
    const auto& m = state_.metrics;
    // The first slot must stay the margin short of the far edge and the last may not go below the
    // margin: at width 1000, a first card at 950 with dx 15 gives 1005 and is refused. The tests
    // come before the loop, so the strip moves whole or not at all.
    if (first->X() + dx + drag_margin > m.layout_width || !(last->X() + dx >= drag_margin))
        return;
    if (first->Y() + dy + drag_margin > m.layout_height || !(last->Y() + dy >= drag_margin))
        return;
    // The strip moved under the finger: this press is a drag, not a tap.
    press_moved_ = true;
    for (CardStrip::CardLayer& card : strip_.layers()) {
        if (drag_axis == DragAxis::horizontal)
            card.layer->SetPosition(card.layer->X() + dx, card.layer->Y());
        else
            card.layer->SetPosition(card.layer->X(), card.layer->Y() + dy);
    }
    if (drag_axis == DragAxis::horizontal && std::abs(dy) - std::abs(dx) > drag_switch_lead)
        drag_axis = DragAxis::vertical;
    else if (drag_axis == DragAxis::vertical && std::abs(dx) - std::abs(dy) > drag_switch_lead)
        drag_axis = DragAxis::horizontal;
}

// Ends the card's enlarged state and records where the strip stands. A drag shifts the cards
// alike, so this card's height speaks for the row. The ratio to the layout height is what
// ResizeCards places the row by: Y 540 of 1080 gives 0.5.
void CardInteraction::ForgetPress(PictureRectangle* face)
{
    SceneLayer* layer = strip_.card_layer(TagOf(face) - 1);
    layer->SetLayerScale(1);
    strip_.card_strip_y = float(layer->Y());
    if (state_.metrics.layout_height != 0)
        strip_.card_strip_y_ratio = strip_.card_strip_y / state_.metrics.layout_height;
}

void CardInteraction::DoCardMouseLeave(PictureRectangle* face)
{
    if (TagOf(face) < 1)
        return;
    state_.press.press_stopwatch.Stop();
    state_.events.Tell(&PlayEvents::CardPressEnded);
    pressed_card_tag = -1;
    ForgetPress(face);
}

// The stopwatch stops first, so the work below is not counted as holding time. The card shrinks
// back before the tap is judged, since drags and long holds must let go of it too.
void CardInteraction::DoCardMouseUp(PictureRectangle* face, Qt::MouseButton, QPointF)
{
    state_.press.press_stopwatch.Stop();
    state_.events.Tell(&PlayEvents::CardPressEnded);
    drag_axis = DragAxis::none;
    ForgetPress(face);
    released_card_tag = TagOf(face);
    if (released_card_tag != pressed_card_tag || press_moved_)
        return;
    if (state_.press.press_stopwatch.ElapsedMilliseconds() >= state_.press.click_threshold_ms)
        return;
    const int tag = released_card_tag;
    // With 8 cards a page the arrows are tags 1 and 10, the item cards 2 to 9.
    const bool arrow = tag == 1 || tag == state_.catalogue.cards_per_page + 2;
    // An item is kept by its card, not its slot, as the slot may show another page when the tap is
    // carried out.
    if (StripBusy()) {
        if (arrow)
            kept_.KeepArrow(tag != 1);
        else
            kept_.KeepCard(pressed_card_);
        return;
    }
    if (arrow)
        TapArrow(tag != 1);
    else
        TapItem(pressed_card_);
}

// Carries out at most one kept tap a call. An arrow starts a page turn, whose end calls here
// again, so two arrows and a card become turn, turn, pick. A tap is taken out before it runs, so
// it cannot run twice.
void CardInteraction::StripMayBeFree()
{
    if (StripBusy() || kept_.Empty())
        return;
    if (state_.screens.screen() != Screen::playing) {
        kept_.Forget();
        return;
    }
    if (const std::optional<bool> forward = kept_.TakeArrow())
        TapArrow(*forward);
    else if (const std::optional<int> card = kept_.TakeCard())
        TapItem(*card);
}

void CardInteraction::ExitQuestionShown(bool up)
{
    if (up)
        kept_.Forget();
}

// The page must change before StartPageTurn, which works out the page left behind from the new
// one. Of 5 pages, forward from 5 gives 6 and wraps to 1; back from 1 gives 0 and wraps to 5.
void CardInteraction::TapArrow(bool forward)
{
    const int tag = forward ? state_.catalogue.cards_per_page + 2 : 1;
    const int pages = state_.catalogue.number_of_card_pages;
    int& page = strip_.current_card_page;
    if (forward) {
        page += 1;
        if (page > pages)
            page = 1;
    } else {
        page -= 1;
        if (page < 1)
            page = pages;
    }
    state_.selection.previous_hairstyle_card = -1;
    // Set past LoadSlot, so the slot keeps the arrow's key and a later LoadSlot would not undo it;
    // PutBackArrowRestPicture does.
    strip_.SetFacePicture(tag - 1, forward ? asset_name::arrow_forward_pressed : asset_name::arrow_back_pressed);
    state_.sound_request.Request(SoundEffect::page_turn);
    strip_.StartPageTurn(forward);
}

void CardInteraction::TapItem(int card)
{
    const auto& c = state_.catalogue;
    auto& s = state_.selection;
    picked_card = card;
    if (picked_card < 1 || picked_card > c.number_of_cards)
        picked_card = 1;
    const int item = c.card_item_index[std::size_t(picked_card)];
    const int kind = c.card_kind[std::size_t(picked_card)];
    const ItemCategory* category = CategoryOfKind(kind);
    if (!category)
        return;
    if (kind == kind_outfit) {
        if (doll_.CostumeWorn())
            return;
        s.special_hairstyle_card = item;
    }
    // The category names the selection field to write. It is written before the pick, which
    // compares it with the previous card.
    s.*category->selected_card = item;
    state_.events.Tell(&PlayEvents::ItemPicked);
    if (category->accessory)
        PickAccessory(*category, item);
    else
        PickHairOrDress(kind, item);
}

void CardInteraction::PickAccessory(const ItemCategory& category, int item)
{
    auto& s = state_.selection;
    int& selected = s.*category.selected_card;
    int& previous = s.*category.previous_card;
    // With previous at -1, tapping item 12 wears it and leaves both at 12; tapping it again finds
    // them equal and leaves both at -1, so a third tap wears it once more.
    if (selected == previous) {
        // The same card twice in a row takes the item off.
        selected = -1;
        doll_.TakeOff(category);
    } else {
        doll_.WearAccessory(category, item - state_.catalogue.*category.start_index);
    }
    previous = selected;
    strip_.LoadBitmapsIntoCards();
    state_.sound_request.Request(SoundEffect::pick);
}

void CardInteraction::PickHairOrDress(int kind, int item)
{
    const auto& c = state_.catalogue;
    auto& s = state_.selection;
    if (s.previous_hairstyle_card == s.selected_hairstyle_card)
        return;
    if (kind == kind_dress) {
        if (s.previous_dress_card == s.selected_dress_card)
            return;
        doll_.WearDress(item - c.dresses_start_index);
        // Taken before the next line overwrites it: going from dress card 20 to 23 keeps 20 here,
        // which the hairstyle branch reads when a costume is worn.
        s.dress_before_previous_card = s.previous_dress_card;
        s.previous_dress_card = s.selected_dress_card;
    } else if (kind == kind_outfit) {
        if (doll_.CostumeWorn())
            return;
        doll_.WearSpecialOutfit();
        s.selected_hairstyle_card = s.special_hairstyle_card;
        s.previous_hairstyle_card = s.selected_hairstyle_card;
        s.previous_special_hairstyle_card = s.special_hairstyle_card;
    } else {
        if (picked_card < 1 || picked_card > c.number_of_cards) {
            picked_card = 1;
            return;
        }
        s.previous_hairstyle_card = s.selected_hairstyle_card;
        // A hairstyle takes the costume off and brings back the dress worn before it.
        std::optional<int> dress_back;
        if (doll_.CostumeWorn()) {
            s.selected_dress_card = s.dress_before_previous_card;
            dress_back = c.ItemNumberOr1(s.selected_dress_card, c.dresses_start_index, c.number_of_dresses);
            // Kept equal to the selected card, so a tap on the dress just brought back counts as
            // already worn.
            s.previous_dress_card = s.selected_dress_card;
        }
        doll_.WearHairstyle(item - c.hairstyles_start_index, dress_back);
    }
    state_.events.Tell(&PlayEvents::HairOrDressChanged);
    // Only a new hairstyle refills the coloured hair; a dress leaves it as it is.
    if (kind != kind_dress)
        doll_.FadeInNewHairstyle();
    doll_.PutLipsHome();
    strip_.LoadBitmapsIntoCards();
    doll_.Kiss();
    state_.sound_request.Request(SoundEffect::pick);
}
