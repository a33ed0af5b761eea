// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs.h"

#include "assets/asset_names.h"
#include "layout/about_panel_layout.h"
#include "ui/load_picture.h"
#include "ui/picture_rectangle.h"
#include "ui/privacy_form.h"
#include "ui/scene_layer.h"
#include "ui/settings_screen.h"
#include "ui/text_label.h"
#include "ui/tools_layer.h"
#include "ui/value_controls.h"

#include <QCursor>

namespace {

namespace n = asset_name;
using C = ToolsControl;

constexpr QRgb backdrop_colour = 0xFFFFF2F5;
// The fill colour has full alpha, so the whole see-through effect of the backdrop comes from this
// item opacity.
constexpr double backdrop_opacity = 0.8;
// Also the unit of the exit wait: ExitCameraTimerTimer counts these ticks, so a longer interval
// stretches the whole wait before the window closes.
constexpr int exit_camera_interval_ms = 100;

// The icons whose cursor shows they rest while the exit question is up.
constexpr IconId resting_under_question[] = {
    IconId::about,        IconId::privacy,     IconId::switch_camera, IconId::black_skin,
    IconId::colored_hair, IconId::colored_eye, IconId::camera,        IconId::settings,
    IconId::take_photo,   IconId::sound_mute,  IconId::tools,
};

}  // namespace

Dialogs::Dialogs(GameState& state, ToolsLayer& tools, PictureSource& pictures, SoundSettings& sound,
                 CameraSettings& camera, QWidget* game_window)
    : state_(state), tools_(tools), pictures_(pictures), camera_(camera), game_window_(game_window)
{
    SettingsRectangle = new PictureRectangle(QStringLiteral("SettingsRectangle"), &tools.layer());
    // One pixel is enough for a plain colour; PlaceDialogControls gives the backdrop its real size
    // before a dialog shows it.
    QImage fill(1, 1, QImage::Format_ARGB32);
    fill.fill(QColor::fromRgba(backdrop_colour));
    SettingsRectangle->SetBitmap(fill);
    SettingsRectangle->setOpacity(backdrop_opacity);
    AboutRectangle = new PictureRectangle(QStringLiteral("AboutRectangle"), &tools.layer());
    AboutRectangle->setCursor(Qt::ArrowCursor);
    // Both start hidden and stay out of hit testing, so a dialog is answered through the icons,
    // not by a press on its panel or backdrop.
    for (PictureRectangle* control : {SettingsRectangle, AboutRectangle}) {
        control->setVisible(false);
        control->SetHitTest(false);
    }
    // The settings screen gets references to both rectangles, so they must exist before it is
    // made.
    settings_ =
        std::make_unique<SettingsScreen>(state, tools, pictures, sound, camera, *SettingsRectangle, *AboutRectangle);
    // Each icon listed here needs its case in IconClicked, which drops an icon it does not know.
    for (IconId icon : {IconId::yes, IconId::no, IconId::about, IconId::privacy, IconId::settings})
        tools_.SetIconAction(icon, this);
    ExitCameraTimer.setInterval(exit_camera_interval_ms);
    connect(&ExitCameraTimer, &QTimer::timeout, this, &Dialogs::ExitCameraTimerTimer);
    state_.events.Subscribe(this);
}

// The event list belongs to the game state and is used here once more, so the game state must
// outlive this object.
Dialogs::~Dialogs()
{
    state_.events.Unsubscribe(this);
}

// Sizes are read afresh from the layer and the metrics on each call, so a dialog opened after a
// resize fits the new window. Call it before showing either rectangle.
void Dialogs::PlaceDialogControls()
{
    const SceneLayer& layer = tools_.layer();
    SettingsRectangle->SetSize(layer.Width(), layer.Height());
    SettingsRectangle->SetPosition(0, 0);
    const QRectF about = ResizeAboutRectangle(state_.metrics).rect;
    AboutRectangle->SetSize(about.width(), about.height());
    AboutRectangle->SetPosition(about.x(), about.y());
}

void Dialogs::IconClicked(IconId icon)
{
    switch (icon) {
    case IconId::yes: YesIconRectangleMouseUp(); break;
    case IconId::no: NoIconRectangleMouseUp(); break;
    case IconId::about: AboutIconRectangleClick(); break;
    case IconId::privacy: PrivacyIconRectangleClick(); break;
    case IconId::settings: SettingsIconRectangleClick(); break;
    default: break;
    }
}

void Dialogs::SettingsIconRectangleClick()
{
    // The outcome's sound flag doubles as the screen machine's consent: without it nothing is
    // placed or loaded.
    if (state_.screens.SettingsOpened().play_click_sound) {
        PlaceDialogControls();
        settings_->LoadSettingsScreen();
    }
}

// Opens the about panel if the screen machine agrees, with the about sound's flag as its consent.
// The panel shares its rectangle with the exit question, so its picture is loaded again at each
// opening.
void Dialogs::AboutIconRectangleClick()
{
    if (!state_.screens.AboutOpened().play_about_sound)
        return;
    state_.sound_request.Request(SoundEffect::about_panel);
    LoadPicture(pictures_, tools_.Icon(IconId::yes), n::answer_yes);
    tools_.PlaceDialogIcons(dialog_icon_factor, true);
    LoadPicture(pictures_, AboutRectangle, n::about_panel);
    AboutRectangle->BringToFront();
    AboutRectangle->setVisible(true);
    SettingsRectangle->setVisible(true);
    tools_.Icon(IconId::privacy)->setVisible(true);
    tools_.Icon(IconId::yes)->setVisible(true);
    // The about panel has nothing to refuse: Yes alone closes it.
    tools_.Icon(IconId::no)->setVisible(false);
    // Raised after the panel was, or it would cover them.
    for (IconId icon : {IconId::privacy, IconId::yes, IconId::no})
        tools_.Icon(icon)->BringToFront();
    for (IconId icon : {IconId::about, IconId::sound_mute, IconId::camera, IconId::switch_camera, IconId::take_photo,
                        IconId::colored_hair, IconId::settings, IconId::tools})
        tools_.Icon(icon)->setVisible(false);
    HideSettingsScreenControls();
}

PrivacyForm& Dialogs::privacy()
{
    if (!privacy_) {
        // The game window owns the form as its Qt parent, so the destructor here must not delete
        // it.
        privacy_ = new PrivacyForm(game_window_);
        privacy_->hide();
    }
    return *privacy_;
}

void Dialogs::PrivacyIconRectangleClick()
{
    // The page name is read at each click, so a name set later with SetPrivacyPage counts from the
    // next click on.
    privacy().ShowPage(privacy_policy_html_file_name);
}

// The screen machine decides from two facts, whether the camera runs and whether the backdrop is
// up. The result may start the camera's stop, open the exit question, or let the window close.
bool Dialogs::Form3DCloseQuery()
{
    const ScreenOutcome outcome =
        state_.screens.CloseRequested(camera_.CameraRunning(), SettingsRectangle->isVisible());
    if (outcome.stop_camera_first) {
        // The count must restart at 0, because only the tick that finds 0 switches the camera off.
        exit_camera_ticks = 0;
        ExitCameraTimer.start();
    }
    if (outcome.open_exit_question)
        OpenExitQuestion();
    return outcome.accept_close;
}

void Dialogs::OpenExitQuestion()
{
    state_.events.Tell(&PlayEvents::ExitQuestionShown, true);
    tools_.Icon(IconId::privacy)->setVisible(false);
    PlaceDialogControls();
    tools_.PlaceDialogIcons(exit_question_icon_factor, false);
    LoadPicture(pictures_, tools_.Icon(IconId::yes), n::answer_yes);
    LoadPicture(pictures_, AboutRectangle, n::exit_panel);
    for (PictureRectangle* control :
         {static_cast<PictureRectangle*>(tools_.Icon(IconId::yes)),
          static_cast<PictureRectangle*>(tools_.Icon(IconId::no)), SettingsRectangle, AboutRectangle})
        control->setVisible(true);
    SettingsRectangle->BringToFront();
    // What else was up stays where it is, behind the backdrop; the backdrop also
    // goes in front of the settings screen's bars and label.
    SettingsRectangle->setZValue(std::max(SettingsRectangle->zValue(), tools_.CameraResolutionsLabel()->zValue() + 1));
    // The stack is built upwards from the backdrop. With the backdrop at 7 and the label at 9, the
    // backdrop goes to 10, the panel to 11, Yes to 12 and No to 13.
    AboutRectangle->setZValue(SettingsRectangle->zValue() + 1);
    tools_.Icon(IconId::yes)->setZValue(AboutRectangle->zValue() + 1);
    tools_.Icon(IconId::no)->setZValue(AboutRectangle->zValue() + 2);
    // Stays off until ReturnFromExitQuestion turns it on again.
    tools_.ToolsIconRectangle()->SetHitTest(false);
    SetExitCursors(true);
}

// Changes cursors only; which icons are visible or can be pressed is not touched here. Yes and No
// keep the hand in both cases, as they are the answers.
void Dialogs::SetExitCursors(bool question_up)
{
    const Qt::CursorShape resting = question_up ? Qt::ArrowCursor : Qt::PointingHandCursor;
    for (IconId icon : resting_under_question)
        tools_.Icon(icon)->setCursor(resting);
    for (IconId icon : {IconId::yes, IconId::no})
        tools_.Icon(icon)->setCursor(Qt::PointingHandCursor);
    AboutRectangle->setCursor(Qt::ArrowCursor);
}

// Carries out the screen machine's answer step by step. The request to close the window comes
// last, when the dialog is already closed and the icons are laid out.
void Dialogs::YesIconRectangleMouseUp()
{
    const ScreenOutcome outcome = state_.screens.YesAnswered(tools_.StripBusy());
    if (outcome.close_dialog != DialogClose::none)
        CloseDialog(outcome.close_dialog);
    if (outcome.play_click_sound)
        state_.sound_request.Request(SoundEffect::icon_click);
    if (outcome.apply_camera_resolution)
        settings_->ApplyChosenResolution();
    tools_.LayoutDialogIcons();
    if (outcome.close_window)
        state_.events.Tell(&PlayEvents::WindowCloseRequested);
}

void Dialogs::NoIconRectangleMouseUp()
{
    // The steps below depend on their order: changes are undone before the settings screen may
    // load again, and the exit question's cursors and hit testing are put back before another
    // screen takes over.
    const ScreenOutcome outcome = state_.screens.NoAnswered(tools_.StripBusy());
    if (outcome.undo_settings)
        settings_->UndoChanges();
    if (outcome.return_from_exit_question)
        ReturnFromExitQuestion(outcome.restore_camera);
    if (outcome.reopen_settings) {
        // The panel may still hold the exit question's picture. This path returns early, so the
        // settings screen just loaded is not closed again by CloseDialog.
        AboutRectangle->setVisible(false);
        PlaceDialogControls();
        settings_->LoadSettingsScreen();
        tools_.LayoutDialogIcons();
        return;
    }
    if (outcome.close_dialog != DialogClose::none)
        CloseDialog(outcome.close_dialog);
    if (outcome.play_click_sound)
        state_.sound_request.Request(SoundEffect::icon_click);
    tools_.LayoutDialogIcons();
}

void Dialogs::ReturnFromExitQuestion(CameraRestore restore)
{
    state_.events.Tell(&PlayEvents::ExitQuestionShown, false);
    tools_.ToolsIconRectangle()->SetHitTest(true);
    SetExitCursors(false);
    // A camera restored now must not be stopped by a timer still on its way.
    ExitCameraTimer.stop();
    // Outside camera mode, or with nothing to restore, the camera and its icon stay as they are.
    // Otherwise the icon and the camera are set together, on for run and off for the other value.
    if (state_.camera.camera_mode && restore != CameraRestore::none) {
        const bool run = restore == CameraRestore::run;
        LoadPicture(pictures_, tools_.Icon(IconId::camera), run ? n::camera_icon_on : n::camera_icon_off);
        camera_.SetCameraRunning(run);
    }
}

void Dialogs::HideSettingsScreenControls()
{
    tools_.CameraResolutionsLabel()->setVisible(false);
    for (C control :
         {C::camera_resolutions_track_bar, C::sound_effects_volume_track_bar, C::background_music_volume_track_bar})
        tools_.SettingsTrackBar(control)->setVisible(false);
    for (C picture : {C::background_music_rectangle, C::camera_resolutions_rectangle, C::sound_effects_rectangle})
        tools_.SettingsPicture(picture)->setVisible(false);
}

// Hides everything a dialog may have shown, then brings back the tools that fit the mode. With the
// tools open in camera mode, settings, hair and take photo return while eye and skin are hidden;
// outside it, eye and skin return and take photo is hidden.
void Dialogs::CloseDialog(DialogClose form)
{
    for (IconId icon : {IconId::yes, IconId::no, IconId::about, IconId::privacy, IconId::camera, IconId::switch_camera,
                        IconId::sound_mute})
        tools_.Icon(icon)->setVisible(false);
    SettingsRectangle->setVisible(false);
    AboutRectangle->setVisible(false);
    HideSettingsScreenControls();

    tools_.ToolsIconRectangle()->setVisible(true);
    if (state_.screens.tools_open()) {
        const bool camera_mode = state_.camera.camera_mode;
        tools_.Icon(IconId::settings)->setVisible(true);
        tools_.Icon(IconId::colored_hair)->setVisible(true);
        tools_.Icon(IconId::colored_eye)->setVisible(!camera_mode);
        tools_.Icon(IconId::black_skin)->setVisible(!camera_mode);
        tools_.Icon(IconId::take_photo)->setVisible(camera_mode);
    }
    // The lips come back as the outfit allows; the strip comes out when the tools are shut.
    state_.events.Tell(&PlayEvents::DialogClosed, form == DialogClose::yes_form);
}

// A camera that stops promptly takes four ticks: the first (count 0) switches it off, the second
// (count 1) shows the off icon, the third only counts, and the fourth (count 3) asks the window to
// close, about 400 ms after the start. A camera still running later is waited for, without a
// second stop request.
void Dialogs::ExitCameraTimerTimer()
{
    if (camera_.CameraRunning()) {
        if (exit_camera_ticks == 0) {
            camera_stopped_for_exit_ = true;
            camera_.SetCameraRunning(false);
        }
    } else if (exit_camera_ticks > 2) {
        // Timer, count and flag are cleared before anyone is told, since the close request can
        // lead back to Form3DCloseQuery, which may start them anew.
        ExitCameraTimer.stop();
        exit_camera_ticks = 0;
        // Tells the screen machine whether this wait switched the camera off or found it already
        // stopped.
        const bool was_active = camera_stopped_for_exit_;
        camera_stopped_for_exit_ = false;
        if (state_.screens.CameraStoppedForExit(was_active).close_window)
            state_.events.Tell(&PlayEvents::WindowCloseRequested);
        return;
    }
    if (exit_camera_ticks == 1)
        LoadPicture(pictures_, tools_.Icon(IconId::camera), n::camera_icon_off);
    ++exit_camera_ticks;
}

void Dialogs::CardPressStarted()
{
    // The panel's visibility is the test: a backdrop without the panel stays up. The Yes and No
    // icons are left alone here; ItemPicked hides them.
    if (AboutRectangle->isVisible()) {
        AboutRectangle->setVisible(false);
        SettingsRectangle->setVisible(false);
    }
}

// The values come from the sound itself, so the bars are set without events; otherwise they would
// report the change as if the player had moved them.
void Dialogs::VolumesNow(double music_volume, double effects_volume)
{
    settings_->BackgroundMusicVolumeTrackBar().SetValueWithoutEvents(music_volume);
    settings_->SoundEffectsVolumeTrackBar().SetValueWithoutEvents(effects_volume);
}

void Dialogs::ItemPicked()
{
    // The casts give the list one pointer type, which the loop over a braced list needs.
    for (PictureRectangle* control :
         {static_cast<PictureRectangle*>(tools_.Icon(IconId::yes)),
          static_cast<PictureRectangle*>(tools_.Icon(IconId::no)), AboutRectangle, SettingsRectangle})
        control->setVisible(false);
}
