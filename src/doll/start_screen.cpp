// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doll/start_screen.h"

#include "assets/item_categories.h"
#include "assets/picture_decoding.h"
#include "doll/deferred_pictures.h"
#include "doll/doll_layers.h"
#include "layout/scene_layout.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_background.h"
#include "ui/scene_layer.h"

#include <QCursor>

StartScreen::StartScreen(GameState& state, PictureSource& pictures, DollLayers& doll, SceneLayer& doll_layer,
                         SceneBackground& background, const SceneLayoutState& layout)
    : state_(state),
      pictures_(pictures),
      doll_(doll),
      background_(background),
      layout_(layout),
      StartImage(new PictureRectangle(QStringLiteral("StartImage"), &doll_layer))
{
    PictureRectangle* start = StartImage;
    start->setVisible(false);
    // The start picture comes with the program, not with the pack.
    const QImage picture = DecodeProgramPicture(QStringLiteral(":/form/start_image.png"));
    start->SetBitmap(picture);
    start->SetSize(picture.width(), picture.height());
    start->SetPointerHandler(this);
    // The pulse visits the same sizes over and over: each is scaled once.
    start->effects().KeepScaledCopies(kKeptPulseSizes);
    StartImageTimer.setInterval(30);
    connect(&StartImageTimer, &QTimer::timeout, this, &StartScreen::StartImageTimerTimer);
}

void StartScreen::Reset(double doll_layer_height)
{
    PictureRectangle* start = StartImage;
    start->SetHitTest(false);
    start->SetSize(start->Width() / 2, start->Height() / 2);
    start->setCursor(Qt::PointingHandCursor);
    // The bounds come from the doll layer as designed; the start screen's own layout does not change them.
    const StartPulseBounds bounds = StartPulseBoundsFor(doll_layer_height);
    start_pulse_min_width = bounds.min_width;
    start_pulse_max_height = bounds.max_height;
    tappable_ = false;
    StartImageTimer.start();
}

void StartScreen::MakeTappable()
{
    PictureRectangle* start = StartImage;
    tappable_ = true;
    // Where the pulse keeps it: the first frame comes before the pulse's first step.
    PlaceStartImage();
    start->BringToFront();
    start->setVisible(true);
    start->SetHitTest(true);
}

void StartScreen::StartImageTimerTimer()
{
    PictureRectangle* start = StartImage;
    double factor;
    if (growing_) {
        factor = 1.05;
        if (start->Height() > start_pulse_max_height)
            growing_ = false;
    } else {
        factor = 0.95;
        if (start->Width() < start_pulse_min_width)
            growing_ = true;
    }
    start->SetSize(start->Width() * factor, start->Height() * factor);
    PlaceStartImage();
}

void StartScreen::PlaceStartImage()
{
    PictureRectangle* start = StartImage;
    const double x = layout_.doll_width * ScreenMetrics::face_axis_x;
    const double y = layout_.doll_height * ScreenMetrics::lips_anchor_y;
    start->SetPosition(x - start->Width() / 2, y - start->Height() / 2);
}

// Restarts the shared stopwatch only once the threshold has passed, so quick repeated presses do
// not keep pushing it back.
void StartScreen::StartImageMouseDown()
{
    Stopwatch& debounce = state_.press.press_debounce_stopwatch;
    if (debounce.ElapsedMilliseconds() >= state_.press.click_threshold_ms)
        debounce.Restart();
}

void StartScreen::Click(PictureRectangle*)
{
    // Not before the engine is ready: until then the start picture is only shown.
    if (tappable_)
        StartImageClick();
}

void StartScreen::StartImageClick()
{
    if (deferred_pictures_)
        deferred_pictures_->Finish();
    state_.screens.StartPictureClicked();
    StartImage->SetHitTest(false);
    StartImage->setVisible(false);
    StartImageTimer.stop();
    StartImage->effects().KeepScaledCopies(0);
    doll_.SetZorderOfLayers();
    DressTheDoll();
    // No camera runs yet: the game's own background.
    background_.ShowGamePicture();
    state_.events.Tell(&PlayEvents::GameStarted);
}

void StartScreen::DressTheDoll()
{
    const CardCatalogue& c = state_.catalogue;
    ItemSelection& s = state_.selection;
    // The saved outfit; the special outfit and the costume start as the defaults.
    if (c.ItemNumberOf(s.selected_hairstyle_card) == CardCatalogue::outfit_card)
        s.selected_hairstyle_card = c.hairstyles_start_index + s.default_hairstyle;
    if (c.ItemNumberOr1(s.selected_dress_card, c.dresses_start_index, c.number_of_dresses)
        == CardCatalogue::costume_dress_number)
        s.selected_dress_card = c.dresses_start_index + s.default_dress;
    doll_.PutOnSavedOutfit();
    s.previous_dress_card = s.selected_dress_card;
    state_.sound_request.Request(SoundEffect::pick);
}
