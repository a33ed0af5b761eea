// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cards/card_strip.h"

#include "assets/asset_names.h"
#include "assets/item_categories.h"
#include "doll/doll_layers.h"
#include "effects/image_effects.h"
#include "layout/card_row_layout.h"
#include "ui/picture_rectangle.h"
#include "ui/pointer_handler.h"
#include "ui/scene_layer.h"

#include <QCursor>

#include <cmath>
#include <numbers>

using namespace card_strip;

// Builds a row of item cards between two arrows, chooses their pictures and animates them: pages
// turn by flipping cards one after another, and the whole strip flies to and from an anchor. Slot
// 0 is the back arrow and the slot after the page's last card the forward one. Pictures go from
// the catalogue and selection through LoadSlot, which skips a slot whose key is unchanged, to
// SetFacePicture, which applies the doll's skin tone. current_card_page must hold the new page
// before StartPageTurn. layers_ may also hold a hand, tagged -1, which the flip and flight loops
// pass over.
SlotPicture CardSlotPicture(const CardCatalogue& c, const ItemSelection& s, int page, int slot)
{
    // With 8 cards a page, slot 3 of page 2 is card 3 + 8 = 11.
    const int card = slot + (page - 1) * c.cards_per_page;
    for (const ItemCategory& category : ItemCategories())
        if (card == s.*category.selected_card)
            return {asset_name::doll_card, -1};
    if (card < 0 || card >= int(c.card_item_index.size()))
        return {asset_name::doll_card, -1};
    const int item = c.card_item_index[card];
    if (item < 1 || item > c.number_of_cards)
        return {asset_name::doll_card, -1};
    return {CardPictureName(c, item), item};
}

// The place of a slot in the turn, counted from 1: of 8 cards, forward turns slot 8 first (9 - 8 =
// 1) and slot 1 last, back the other way round.
int CardFlipOrder(int slot, int cards_per_page, bool forward)
{
    return forward ? cards_per_page + 1 - slot : slot;
}

CardFlipPose CardFlipAngle(double card_flip_angle, int order, int card_flip_state, double card_width,
                           double doll_layer_z)
{
    CardFlipPose pose;
    const double lag = order * card_flip_lag;
    // Each card makes half a turn in all. Until its picture is swapped it runs up from 0; from the
    // tick after the swap 180 is added, so at a lagged angle of 100 it stands at 280 and comes
    // round to the front at 360 with the new picture not mirrored.
    const double a = card_flip_state == 0 ? card_flip_angle - lag : card_flip_angle + 180 - lag;
    if (a < 0)
        return pose;
    pose.started = true;
    pose.angle = a;
    // Furthest from the rest depth when edge-on, back at it at 0, 180 and 360 degrees. Were the
    // rest depth 10, the width 100 and the doll's depth 0, 90 degrees would give 10 - 1 * (50 + 0
    // - 10) = -30.
    pose.z = card_rest_z - std::abs(std::sin(a * std::numbers::pi / 180)) * (card_width / 2 + doll_layer_z - card_rest_z);
    if (a > 360) {
        pose.comes_to_rest = true;
        pose.z = card_rest_z;
        pose.angle = 0;
    }
    // Asked of the raw angle, as pose.angle is already 0 for a card at rest. A late tick that
    // carries a card past both marks at once still swaps its picture.
    pose.swap_picture = a >= 90;
    return pose;
}

CardStrip::CardStrip(GameState& state, PictureSource& pictures, SceneLayer& layout)
    : card_flip_stopwatch(*state.clock), state_(state), pictures_(pictures), layout_(layout)
{
    const int slot_total = state.catalogue.cards_per_page + 2;
    // No picture has the key -2 (they are -1, 0 or above), so the first LoadSlot of each slot goes
    // through.
    card_slot_item.assign(std::size_t(slot_total), -2);
    shown_pictures_.assign(std::size_t(slot_total), std::string());
    // Room for each slot and one layer more, the hand: 8 cards a page make 10 slots and at least
    // 11 entries.
    const std::size_t per_card = std::size_t(std::max(state.catalogue.number_of_cards, slot_total + 1));
    saved_card_x.assign(per_card, 0);
    saved_card_y.assign(per_card, 0);
    saved_card_z.assign(per_card, 0);
    card_flip_state.assign(per_card, 0);
    LoadBitmapsIntoCardsAnimationTimer.setInterval(40);
    connect(&LoadBitmapsIntoCardsAnimationTimer, &QTimer::timeout, this,
            &CardStrip::LoadBitmapsIntoCardsAnimationTimerTimer);
    CardFlyTimer.setInterval(10);
    connect(&CardFlyTimer, &QTimer::timeout, this, &CardStrip::CardFlyTimerTimer);
    state_.events.Subscribe(this);
}

CardStrip::~CardStrip()
{
    state_.events.Unsubscribe(this);
}

void CardStrip::IconHeld(IconHold hold)
{
    if (hold.cards)
        SetCardsHitTestProperty(false);
}

void CardStrip::IconLetGo(IconHold hold)
{
    if (hold.cards)
        SetCardsHitTestProperty(true);
}

void CardStrip::GameStarted()
{
    // Both branches end with cards that take presses: ShowCards turns hit testing on again, and
    // BuildCardStrip makes its faces with it on.
    SetCardsHitTestProperty(false);
    if (cards_created) {
        ShowCards(true);
    } else {
        BuildCardStrip();
        LoadBitmapsIntoCards();
    }
}

void CardStrip::BuildCardStrip()
{
    double x = 0;
    double y = 0;
    for (int slot = 0; slot < slot_count(); ++slot) {
        CardLayer card;
        card.tag = slot + 1;
        card.layer = new SceneLayer(QStringLiteral("CardLayer%1").arg(slot), &layout_);
        card.layer->SetSize(card_design_width, card_design_height);
        card.layer->SetZ(card_rest_z);
        card.face = new PictureRectangle(QStringLiteral("CardFace%1").arg(slot), card.layer);
        card.face->SetSize(card_design_width, card_design_height);
        card.face->SetHitTest(true);
        card.face->setCursor(Qt::PointingHandCursor);
        card.face->setData(0, card.tag);
        // The face always fills its card, whatever picture it holds.
        card.layer->FillWith(card.face);
        card.face->SetPointerHandler(face_handler_);
        // Until the first layout the cards wait in rows.
        if (x > layout_.Width()) {
            x = 0;
            y += card_design_height + 10;
        }
        card.layer->SetPosition(x, y);
        x += card_design_width + 10;
        card.flight.duration_ms = card_move_duration_ms;
        layers_.push_back(card);
    }
    cards_created = true;
}

// Goes by page_turn_forward, so it must run before a turn the other way replaces it.
// SetFacePicture is called directly, as LoadSlot would find the arrow's unchanged key and do
// nothing.
void CardStrip::PutBackArrowRestPicture()
{
    if (!cards_created)
        return;
    if (page_turn_forward)
        SetFacePicture(slot_count() - 1, asset_name::arrow_forward);
    else
        SetFacePicture(0, asset_name::arrow_back);
}

void CardStrip::SetFaceHandler(PointerHandler* handler)
{
    face_handler_ = handler;
    for (CardLayer& card : layers_)
        if (card.tag > 0)
            card.face->SetPointerHandler(handler);
}

// The key, not the name, decides whether the slot is loaded again. A picture set directly by
// SetFacePicture leaves the key as it was.
void CardStrip::LoadSlot(int slot, const SlotPicture& picture)
{
    if (card_slot_item[std::size_t(slot)] == picture.key)
        return;
    card_slot_item[std::size_t(slot)] = picture.key;
    SetFacePicture(slot, picture.name);
}

void CardStrip::SetFacePicture(int slot, const std::string& name)
{
    // The plain name is kept, without the skin tone, so SkinToneChanged can draw the same card
    // again in a new tone.
    shown_pictures_[std::size_t(slot)] = name;
    PictureRectangle* face = card_face(slot);
    const SkinTone skin = doll_ && CardShowsTheDoll(name) ? doll_->Skin() : SkinTone{};
    QImage bitmap = face->bitmap();
    const qint64 before = bitmap.cacheKey();
    // The card shows her as the doll is: her dark-skinned card, or both blended.
    QImage dark;
    if (skin != SkinTone{})
        pictures_.LoadBitmapFromResourceFile(dark, DarkSkinCardName(name));
    // A fully dark skin needs no light picture. Where the dark card's image stays null, the light
    // card is shown as it is.
    if (!dark.isNull() && skin.dark_opacity >= 1) {
        bitmap = dark;
    } else {
        pictures_.LoadBitmapFromResourceFile(bitmap, name);
        if (!dark.isNull())
            bitmap = BlendedCard(name, bitmap, dark, skin);
    }
    if (bitmap.cacheKey() != before)
        face->SetBitmap(bitmap);
}

QImage CardStrip::BlendedCard(const std::string& name, const QImage& light, const QImage& dark, SkinTone skin)
{
    // Kept for the tone in force, so turning back and forth blends each card once.
    if (skin != blended_tone_ || blended_cards_.size() >= kBlendedCardsKept) {
        blended_cards_.clear();
        blended_tone_ = skin;
    }
    QImage& blended = blended_cards_[name];
    if (blended.isNull())
        blended = SkinTonedCard(light, dark, skin.sepia, skin.dark_opacity);
    return blended;
}

void CardStrip::SkinToneChanged()
{
    if (!cards_created)
        return;
    // Goes past LoadSlot, whose keys know nothing of the tone and would stop the redraw.
    for (int slot = 0; slot < slot_count(); ++slot)
        if (CardShowsTheDoll(shown_pictures_[std::size_t(slot)]))
            SetFacePicture(slot, shown_pictures_[std::size_t(slot)]);
    PrepareDollPictures();
}

void CardStrip::PrepareDollPictures()
{
    // Without a doll the plain tone counts. At dark_opacity 1 the light versions of cards that
    // show the doll are left out; below it, with a tone other than the plain one, both versions
    // are asked for, to be blended.
    const SkinTone skin = doll_ ? doll_->Skin() : SkinTone{};
    pictures_.TapsBegin();
    pictures_.PrepareBitmaps(PicturesATapMayShow(state_.catalogue, current_card_page,
                                                 doll_ && doll_->HairColoured(), skin != SkinTone{},
                                                 skin.dark_opacity < 1));
}

// Lists what the next tap on this page could bring up, first the doll's pictures and then the
// cards'. Slots whose card has no kind add nothing.
std::vector<std::string> PicturesATapMayShow(const CardCatalogue& c, int page, bool hair_coloured, bool dark_cards,
                                             bool light_cards)
{
    std::vector<std::string> doll;
    std::vector<std::string> cards;
    for (int slot = 1; slot <= c.cards_per_page; ++slot) {
        const int card = slot + (page - 1) * c.cards_per_page;
        const int kind = c.KindOf(card);
        if (kind < 0 || card < 1)
            continue;
        if (kind == kind_outfit)
            doll.push_back(asset_name::outfit_dress);
        if (kind == kind_hairstyle || kind == kind_outfit) {
            // The hairstyle, its coloured overlay's base and the accessory kept over it.
            const int n = ClampedHairstyleNumber(c, card);
            doll.push_back(ItemPictureName("hair", n, "_big"));
            if (hair_coloured)
                doll.push_back(ItemPictureName("hair", n, "_big_black"));
            if (HairstyleHasAccessory(n))
                doll.push_back(HairAccessoryPictureName(n));
        } else {
            doll.push_back(DollPictureName(c, card));
        }
        // A tap marks its card worn and gives the card worn before its own face back.
        cards.push_back(CardPictureName(c, card));
    }
    cards.push_back(asset_name::doll_card);
    doll.reserve(doll.size() + 2 * cards.size());
    for (const std::string& card : cards) {
        const bool twin = dark_cards && CardShowsTheDoll(card);
        if (light_cards || !twin)
            doll.push_back(card);
        if (twin)
            doll.push_back(DarkSkinCardName(card));
    }
    return doll;
}

void CardStrip::LoadBitmapsIntoCards()
{
    // The selection is checked first, as CardSlotPicture decides by it which cards show the doll.
    CheckIfSelectionsOfFeaturesAreValid(state_.catalogue, state_.selection);
    const int per_page = state_.catalogue.cards_per_page;
    for (int slot = 0; slot < slot_count() && slot < int(layers_.size()); ++slot) {
        if (slot == 0)
            LoadSlot(slot, {asset_name::arrow_back, 0});
        else if (slot == per_page + 1)
            LoadSlot(slot, {asset_name::arrow_forward, per_page + 1});
        else
            LoadSlot(slot, CardSlotPicture(state_.catalogue, state_.selection, current_card_page, slot));
    }
    PrepareDollPictures();
}

void CardStrip::StartPageTurn(bool forward)
{
    const int pages = state_.catalogue.number_of_card_pages;
    // current_card_page is already the new page, so the old one is a step back from it, with
    // wrapping: of 5 pages, forward onto 1 came from 5, back onto 5 came from 1.
    page_turned_from = forward ? (current_card_page == 1 ? pages : current_card_page - 1)
                               : (current_card_page == pages ? 1 : current_card_page + 1);
    page_turn_forward = forward;
    card_flip_angle = 0;
    std::fill(card_flip_state.begin(), card_flip_state.end(), 0);
    card_flip_stopwatch.Restart();
    card_flip_finish_count = 0;
    state_.events.Tell(&PlayEvents::PageTurnStarted);
    LoadBitmapsIntoCardsAnimationTimer.start();
}

int CardStrip::ShownCard(int slot) const
{
    // A slot changes page at its own swap, not when the turn starts: turning from page 1 to 2 with
    // 8 cards a page, slot 3 is card 3 until its state becomes 1, then card 11.
    const bool old_face = PageTurnRunning() && slot >= 1 && std::size_t(slot) <= card_flip_state.size() &&
                          card_flip_state[std::size_t(slot - 1)] == 0;
    const int page = old_face ? page_turned_from : current_card_page;
    return (page - 1) * state_.catalogue.cards_per_page + slot;
}

void CardStrip::LoadBitmapsIntoCardsAnimationTimerTimer()
{
    // Finishing waits for the tick after the last card came to rest, so that card's resting pose
    // and picture are set first.
    if (card_flip_finish_count >= 1) {
        FinishPageTurn();
        return;
    }
    CheckIfSelectionsOfFeaturesAreValid(state_.catalogue, state_.selection);
    const qint64 e = card_flip_stopwatch.ElapsedMilliseconds();
    card_flip_angle += double(e) * 360 / card_flip_period_ms;
    const int per_page = state_.catalogue.cards_per_page;
    // Forward, slot 1 has the greatest lag and rests last; back, it is the last item slot, 8 of 10
    // layers.
    last_turning_slot = page_turn_forward ? 1 : int(layers_.size()) - 2;
    const double doll_z = doll_ ? doll_->Depth() : 0;
    for (int s = 1; s <= per_page && s < int(layers_.size()); ++s) {
        CardLayer& card = layers_[std::size_t(s)];
        if (card.tag < 0)
            continue;
        const CardFlipPose pose = CardFlipAngle(card_flip_angle, CardFlipOrder(s, per_page, page_turn_forward),
                                                card_flip_state[std::size_t(s - 1)], card.layer->Width(), doll_z);
        if (!pose.started)
            continue;
        card.layer->SetRotationY(pose.angle);
        card.layer->SetZ(pose.z);
        if (pose.comes_to_rest && s == last_turning_slot)
            card_flip_finish_count += 1;
        if (pose.swap_picture) {
            LoadSlot(s, CardSlotPicture(state_.catalogue, state_.selection, current_card_page, s));
            // From the next tick the angle is moved on by 180, and ShownCard answers with the new
            // page.
            card_flip_state[std::size_t(s - 1)] = 1;
        }
    }
}

// The stopwatch and timer stop before the listeners are told. StripMayBeFree comes last, because a
// kept arrow tap may start the next turn inside it, and stopping the timer after that would end
// the new turn.
void CardStrip::FinishPageTurn()
{
    card_flip_stopwatch.Stop();
    LoadBitmapsIntoCardsAnimationTimer.stop();
    state_.events.Tell(&PlayEvents::PageTurnFinished);
    card_flip_finish_count = 0;
    PrepareDollPictures();
    state_.events.Tell(&PlayEvents::StripMayBeFree);
}

void CardStrip::ShowCards(bool visible)
{
    SetCardsHitTestProperty(visible);
    for (CardLayer& card : layers_)
        card.layer->setVisible(visible);
}

// Closing the question only gives the cursor back here; DialogClosed brings the cards back,
// provided the tools are not open.
void CardStrip::ExitQuestionShown(bool up)
{
    if (up)
        ShowCards(false);
    SetCardsCursorHandPoint(!up);
}

void CardStrip::DialogClosed(bool)
{
    if (!state_.screens.tools_open())
        ShowCardsWithAnimation(true);
}

void CardStrip::ShowCardsWithAnimation(bool show)
{
    SetCardsHitTestProperty(show);
    // Turned round mid-flight, the cards fly on from where they are, and the
    // places they were flying home to stay their homes.
    const bool reversed = CardsFlying();
    cards_shown = show;
    card_move_finished = false;
    const QPointF icon = fly_anchor_ ? fly_anchor_->pos() : QPointF();
    if (!show && !reversed)
        SaveCardsPosition();
    const qint64 now = state_.clock->NowMs();
    for (std::size_t k = 0; k < layers_.size(); ++k) {
        CardLayer& card = layers_[k];
        if (card.tag < 1)
            continue;
        const QPointF here(card.layer->X(), card.layer->Y());
        if (show) {
            card.layer->setVisible(true);
            card.flight.Start(reversed ? here : icon, QPointF(saved_card_x[k], saved_card_y[k]), now);
        } else {
            card.flight.Start(here, icon, now);
        }
        // Placed at the start at once, so a card just made visible is not seen at its old place
        // until the first tick.
        card.layer->SetPosition(card.flight.from.x(), card.flight.from.y());
    }
    CardFlyTimer.start();
}

void CardStrip::SaveCardsPosition()
{
    for (std::size_t k = 0; k < layers_.size() && k < saved_card_x.size(); ++k) {
        saved_card_x[k] = layers_[k].layer->X();
        saved_card_y[k] = layers_[k].layer->Y();
        saved_card_z[k] = layers_[k].layer->Z();
    }
}

bool CardStrip::CardsFlying() const
{
    return std::any_of(layers_.begin(), layers_.end(), [](const CardLayer& card) { return card.flight.running; });
}

void CardStrip::CardFlyTimerTimer()
{
    const qint64 now = state_.clock->NowMs();
    bool arrived = false;
    for (CardLayer& card : layers_) {
        if (!card.flight.running)
            continue;
        const QPointF at = card.flight.At(now);
        card.layer->SetPosition(at.x(), at.y());
        arrived = arrived || card.flight.Arrived(now);
    }
    // The flights share one start time and one duration, so the first arrival lands them all.
    if (arrived)
        CardXFloatAnimationOnFinish();
    if (!CardsFlying())
        CardFlyTimer.stop();
}

void CardStrip::CardXFloatAnimationOnFinish()
{
    // Landing is done once a flight; ShowCardsWithAnimation opens it again.
    if (card_move_finished)
        return;
    for (CardLayer& card : layers_) {
        if (card.tag < 1)
            continue;
        // A flight stopped early still lands: the card goes where it was flying to.
        if (card.flight.running) {
            card.flight.running = false;
            card.layer->SetPosition(card.flight.to.x(), card.flight.to.y());
        }
        // Cards flying away stay visible until they land here, then hide.
        card.layer->setVisible(cards_shown);
    }
    card_move_finished = true;
}

void CardStrip::SetCardsHitTestProperty(bool value)
{
    for (CardLayer& card : layers_)
        card.face->SetHitTest(value);
}

void CardStrip::SetCardsCursorHandPoint(bool on)
{
    for (CardLayer& card : layers_) {
        if (on)
            card.face->setCursor(Qt::PointingHandCursor);
        else
            card.face->unsetCursor();
    }
}

CardRowParameters CardStrip::RowParameters() const
{
    CardRowParameters row;
    row.card_height_ratio = card_height_ratio;
    row.card_design_width = card_design_width;
    row.card_design_height = card_design_height;
    row.cards_per_page = state_.catalogue.cards_per_page;
    row.card_strip_y_ratio = card_strip_y_ratio;
    row.card_rest_z = card_rest_z;
    row.strip_layout_width = layout_.Width();
    row.slot_count = int(layers_.size());
    return row;
}

void CardStrip::ResizeCards()
{
    // The :: picks the free function; without it the name would find this member.
    ApplyCardRow(::ResizeCards(state_.metrics.layout_height, RowParameters()));
}

void CardStrip::ApplyCardRow(const CardRowLayout& row)
{
    card_row = row;
    for (std::size_t i = 0; i < layers_.size() && i < row.saved_card_x.size(); ++i) {
        saved_card_x[i] = row.saved_card_x[i];
        saved_card_y[i] = row.saved_card_y[i];
        saved_card_z[i] = row.saved_card_z[i];
        SceneLayer* layer = layers_[i].layer;
        layer->SetSize(row.card_width, row.card_height);
        layer->SetPosition(saved_card_x[i], saved_card_y[i]);
        layer->SetZ(saved_card_z[i]);
    }
    // A layout that gives no strip height leaves the old one standing.
    if (row.card_strip_y)
        card_strip_y = float(*row.card_strip_y);
}

// The tag -1 keeps the hand out of the flip and flight loops, and its face takes no presses. The
// reference must not be used after RemoveHandLayer, which erases the entry it points to.
CardStrip::CardLayer& CardStrip::AddHandLayer(const QImage& picture)
{
    CardLayer hand;
    hand.tag = -1;
    hand.layer = new SceneLayer(QStringLiteral("HandPointLayer"), &layout_);
    hand.layer->SetSize(card_design_width, card_design_height);
    hand.face = new PictureRectangle(QStringLiteral("HandPointRectangle"), hand.layer);
    hand.face->SetBitmap(picture);
    hand.face->SetSize(card_design_width, card_design_height);
    hand.face->SetHitTest(false);
    hand.layer->FillWith(hand.face);
    layers_.push_back(hand);
    return layers_.back();
}

void CardStrip::RemoveHandLayer()
{
    for (auto it = layers_.begin(); it != layers_.end(); ++it) {
        if (it->tag == -1) {
            delete it->layer;
            // The loop is left right after this, as erasing makes its iterator invalid.
            layers_.erase(it);
            return;
        }
    }
}

CardStrip::CardLayer* CardStrip::hand_layer()
{
    for (CardLayer& card : layers_)
        if (card.tag == -1)
            return &card;
    return nullptr;
}
