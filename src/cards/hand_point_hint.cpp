// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cards/hand_point_hint.h"

#include "assets/asset_names.h"
#include "cards/card_strip.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"

#include <cmath>

// Plays a short demonstration over the card strip: a hand glides onto the middle card, waits,
// rides along while the strip bobs, then fades. HandHintAt turns elapsed time into a pose and
// moves nothing itself; a field it leaves empty means that value stays as it is. Start measures
// the middle card and fills the path, which the timer handler passes to HandHintAt about every 40
// ms. Both a finished timeline and a missing hand lead to End, which gives the pointer back to the
// cards and tells HintEnded.
HandHintPose HandHintAt(const HandHintPath& p, qint64 t)
{
    HandHintPose pose;
    if (t < 1000) {
        pose.phase = HandHintPose::glide;
        pose.hand_x = p.hand_start_x + double(t) * (p.hand_target_x - p.hand_start_x) / 1000;
        pose.hand_y = p.hand_start_y + double(t) * (p.hand_target_y - p.hand_start_y) / 1000;
    } else if (t < 1500) {
        pose.phase = HandHintPose::pause;
    } else if (t < 8000) {
        pose.phase = HandHintPose::bob;
        // At the default rate of 0.0005 the sine peaks near t = 4642, with the strip one full
        // swing above hint_card_y, and is back at zero near t = 7783.
        const double s = std::sin(double(t - 1500) * p.hand_hint_swing_rate) * p.hand_hint_swing_y;
        pose.strip_y = p.hint_card_y - s;
        pose.hand_y = p.hint_card_y - s + 0.3 * p.hand_height;
    } else if (t < 10000) {
        pose.phase = HandHintPose::fade;
        pose.opacity = 1 - double(t - 8000) / 2000;
    } else {
        pose.phase = HandHintPose::ended;
    }
    return pose;
}

HandPointHint::HandPointHint(GameState& state, PictureSource& pictures, CardStrip& strip)
    : hand_hint_stopwatch(*state.clock), state_(state), pictures_(pictures), strip_(strip)
{
    connect(&HandPointHelpTimer, &QTimer::timeout, this, &HandPointHint::HandPointHelpTimerTimer);
}

void HandPointHint::Start()
{
    // Counted before AddHandLayer, since the hand would be one layer more: 11 layers give slot 5,
    // the centre one.
    const int middle = int(strip_.layers().size()) / 2;
    SceneLayer* card = strip_.card_layer(middle);
    hint_card_x = card->X();
    path.hint_card_y = card->Y();
    QImage picture;
    pictures_.LoadBitmapFromResourceFile(picture, asset_name::hand_point);
    const double card_z = card->Z();
    const double width = card->Width();
    const double height = card->Height();
    CardStrip::CardLayer& hand = strip_.AddHandLayer(picture);
    hand.layer->SetSize(width, height);
    hand.layer->SetPosition(hint_card_x + 2 * width, path.hint_card_y + 2 * height);
    hand.layer->SetZ(card_z - 1);
    path.hand_start_x = hand.layer->X();
    path.hand_start_y = hand.layer->Y();
    path.hand_target_x = hint_card_x + 0.2 * width;
    path.hand_target_y = path.hint_card_y + 0.5 * height;
    path.hand_hint_swing_y = height;
    path.hand_height = height;
    HandPointHelpTimer.setInterval(40);
    hand_hint_stopwatch.Restart();
    HandPointHelpTimer.start();
    hand_hint_done = true;
}

// Either path leads to HintEnded: at once when the hint has already run, otherwise from End.
bool HandPointHint::StartOnce()
{
    if (hand_hint_done) {
        strip_.SetCardsHitTestProperty(true);
        state_.events.Tell(&PlayEvents::HintEnded);
        return false;
    }
    Start();
    return true;
}

void HandPointHint::HandPointHelpTimerTimer()
{
    CardStrip::CardLayer* hand = strip_.hand_layer();
    if (!hand) {
        End();
        return;
    }
    // Read again at each tick, so the hand's offset during the bob follows its layer's present
    // height; the swing keeps the height measured in Start.
    path.hand_height = hand->layer->Height();
    const HandHintPose pose = HandHintAt(path, hand_hint_stopwatch.ElapsedMilliseconds());
    if (pose.phase == HandHintPose::ended) {
        End();
        return;
    }
    // The hand's tag is -1, so it is skipped here and takes its own Y below.
    if (pose.strip_y)
        for (CardStrip::CardLayer& card : strip_.layers())
            if (card.tag >= 0)
                card.layer->SetPosition(card.layer->X(), *pose.strip_y);
    if (pose.hand_x || pose.hand_y)
        hand->layer->SetPosition(pose.hand_x.value_or(hand->layer->X()), pose.hand_y.value_or(hand->layer->Y()));
    if (pose.opacity)
        hand->layer->setOpacity(*pose.opacity);
}

// The timer stops before the hand layer goes. Because the done flag is set here too, an End before
// any Start makes StartOnce skip the hint.
void HandPointHint::End()
{
    HandPointHelpTimer.stop();
    hand_hint_done = true;
    strip_.RemoveHandLayer();
    strip_.SetCardsHitTestProperty(true);
    state_.events.Tell(&PlayEvents::HintEnded);
}
