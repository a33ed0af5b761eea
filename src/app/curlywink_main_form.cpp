// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/curlywink_main_form.h"

#include "app/camera_slot.h"
#include "app/window_readings.h"
#include "assets/asset_names.h"
#include "assets/pack_pictures.h"
#include "assets/start_picture_ahead.h"
#include "cards/card_interaction.h"
#include "cards/card_strip.h"
#include "cards/hand_point_hint.h"
#include "doll/colour_switches.h"
#include "doll/deferred_pictures.h"
#include "doll/doll_layers.h"
#include "doll/doll_picture_keeper.h"
#include "doll/start_screen.h"
#include "settings/saved_settings.h"
#include "sound/sound_system.h"
#include "ui/dialogs.h"
#include "ui/scene_background.h"
#include "ui/scene_layer.h"
#include "ui/tools_layer.h"
#include "ui/warnings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QShowEvent>

namespace {

// Builds the window's scene and subsystems, starts the game's engine at the first show and lays
// the scene out again as the window or the play changes. The constructor runs BuildScene and then
// Form3DCreate for the start values; showEvent leads to InitializeGameEngine, which opens the
// picture pack and puts up the start screen. The layout in Form3DResize does nothing until
// game_engine_initialized_ is set at the end of that start. The subsystems share state_, and its
// events tell the window when play begins or camera mode changes. Closing asks the dialogs first,
// then saves the outfit.
constexpr QRgb window_colour = 0xFFFFF0F3;
// The form as designed: the size the window opens at and the doll layer's
// height in that design, from which the start picture's pulse bounds come.
constexpr int design_width = 1280;
constexpr int design_height = 720;
// About 696.4: 720 * 1.727 * 0.56. The fraction is written in doubles, as 19 / 11 in integers
// would give 1.
constexpr double design_doll_layer_height = design_height * (19.0 / 11.0) * 0.56;
// The camera module is opened, and the first look for cameras made, once the start screen is drawn.
constexpr int camera_look_delay_ms = 250;

}  // namespace

// BuildScene comes first: resizeEvent uses the scene, and Form3DCreate resets the subsystems built
// with it. The size is set before Form3DCreate has the new window measured.
CurlywinkMainForm::CurlywinkMainForm(MainFormServices services, QWidget* parent)
    : QGraphicsView(parent),
      services_(services),
      state_(services_.clock),
      folders_(DeriveGameFolders(services_.folder_roots))
{
    setWindowTitle(QStringLiteral("Curlywink"));
    SetUpGameView(*this);
    BuildScene();
    resize(design_width, design_height);
    Form3DCreate();
}

// Defined here, where the subsystems' types are complete, as the header only declares them and
// unique_ptr must be able to delete them. Members go in reverse order of declaration, so the
// dialogs and the camera slot go before the doll, the tools and the warnings they were handed.
CurlywinkMainForm::~CurlywinkMainForm() = default;

void CurlywinkMainForm::BuildScene()
{
    scene_ = MakeGameScene(*this, QColor::fromRgba(window_colour), QSizeF(design_width, design_height),
                           design_doll_layer_height);

    // Built before the sound and the pictures, which both take it.
    warnings_ = std::make_unique<Warnings>(*scene_.ToolsLayer3D);
    sound_ = std::make_unique<SoundSystem>(
        state_.sound_request, *warnings_, state_.events, folders_.sounds_folder, services_.clock,
        services_.use_sound_device ? SoundOutput::Device::Default : SoundOutput::Device::None);
    pictures_ = std::make_unique<PackPictures>(*warnings_);
    // The start picture decodes on a worker while the rest is built (or on
    // the program's own thread, taken as the engine starts). The game opens
    // the pack again as it starts, and says then what is wrong with it.
    if (QString unread; pictures_->Open(folders_.pack_file_name, &unread) && !services_.start_picture)
        pictures_->PrepareBitmaps({asset_name::background_start});
    background_ = std::make_unique<SceneBackground>(*scene_.scene, *pictures_);
    tools_ = std::make_unique<ToolsLayer>(*scene_.ToolsLayer3D, state_, *pictures_);
    doll_ = std::make_unique<DollLayers>(state_, *pictures_, *scene_.OutputImageLayer3D);
    start_screen_ = std::make_unique<StartScreen>(state_, *pictures_, *doll_, *scene_.OutputImageLayer3D,
                                                  *background_, layout_state_);
    deferred_pictures_ = std::make_unique<DeferredPictures>(*pictures_, *doll_, *tools_);
    start_screen_->SetDeferredPictures(deferred_pictures_.get());
    strip_ = std::make_unique<CardStrip>(state_, *pictures_, *scene_.HairStylesLayout3D);
    strip_->SetFlyAnchor(tools_->ToolsIconRectangle());
    strip_->SetDoll(doll_.get());
    hint_ = std::make_unique<HandPointHint>(state_, *pictures_, *strip_);
    card_interaction_ = std::make_unique<CardInteraction>(state_, *strip_, *doll_, *hint_);
    // Handed over late: the card interaction needs the strip, and the strip takes its fly anchor
    // from the tools, so the tools must exist before it.
    tools_->SetStripActivity(card_interaction_.get());
    // The slot and the colour switches need each other. The slot is made without its parts, the
    // switches take it, and Place below gives it the switches.
    camera_ = std::make_unique<CameraSlot>(services_.camera_module, services_.camera, services_.faces);
    colour_switches_ = std::make_unique<ColourSwitches>(state_, *pictures_, *doll_, *tools_, *background_, *camera_);
    state_.events.Subscribe(tools_.get());
    dialogs_ = std::make_unique<Dialogs>(state_, *tools_, *pictures_, sound_->Engine(), *camera_, this);
    // This also subscribes the slot, after the tools and before the window. Moving it changes the
    // camera's turn among the listeners.
    camera_->Place({state_, *tools_, *pictures_, *doll_, *colour_switches_, *background_, *warnings_});
    picture_keeper_ = std::make_unique<DollPictureKeeper>(state_, *pictures_, *doll_, *background_, *warnings_,
                                                          services_.folder_roots.pictures_folder,
                                                          QColor::fromRgba(window_colour));
    // Last: as play begins the strip and the camera are ready before the window lays the scene out.
    state_.events.Subscribe(this);
}

// Puts the game back to its start values. Clearing game_engine_initialized_ stops the layout and
// lets the next Form3DShow start the engine.
void CurlywinkMainForm::Form3DCreate()
{
    state_.catalogue = MakeCardCatalogue();
    state_.selection = ItemSelection{};
    warnings_->Hide();
    memory_budget_.total_physical_memory_mb = GetMemoryTotalPhys(services_.memory);
    if (const auto warning = MemoryCheck(memory_budget_.total_physical_memory_mb))
        warnings_->ShowWarning(warning->text, warning->display_ticks);

    state_.screens = ScreenMachine{};
    state_.sound_request.Clear();
    sound_->Reset();

    MeasureNewWindow(state_.metrics, *this);
    doll_->SetZorderOfLayers();
    doll_->Reset();
    tools_->Reset();
    start_screen_->Reset(scene_.OutputImageLayer3D->Height());

    game_engine_initialized_ = false;
    dialogs_->SetPrivacyPage(folders_.privacy_policy_html_file_name);
}

// Runs at each show the program itself asks for. If the pack could not be opened the flag is still
// false, so the next show tries the start again.
void CurlywinkMainForm::Form3DShow()
{
    OpenWithinTheScreensFreeArea(*this);
    if (!game_engine_initialized_)
        InitializeGameEngine();
}

void CurlywinkMainForm::InitializeGameEngine()
{
    warnings_->Hide();
    if (game_engine_initialized_)
        return;
    QString message;
    // On failure the flag stays false: the warning is up, but no layout is done and the saved
    // settings are not read.
    if (!pictures_->Open(folders_.pack_file_name, &message)) {
        warnings_->ShowWarning(message);
        return;
    }
    scene_.HairStylesLayout3D->setVisible(false);
    // The slot is the timer's context object, so Qt drops the call if the slot is gone before the
    // delay is over.
    QTimer::singleShot(camera_look_delay_ms, camera_.get(), &CameraSlot::LookForCamera);

    state_.press.press_debounce_stopwatch.Restart();
    MeasureAtEngineStart(state_.metrics, *this);
    // Reads into the catalogue and the selection that Form3DCreate filled, so it must come after
    // that.
    ReadSavedSettingsFile(folders_.settings_file_name, state_.catalogue, state_.selection);
    // Kept before ShowStartPicture needs it. Without a handed-in picture, BuildScene has already
    // asked for the decoding.
    if (services_.start_picture)
        pictures_->KeepDecoded(services_.start_picture->name(), services_.start_picture->Take());
    background_->ShowStartPicture();
    // Form3DResize would still return at once here, so the start screen gets a placement of its
    // own.
    PlaceStartScreen();
    sound_->Engine().ReadSoundEffectList(QDir(folders_.sounds_folder).filePath(SoundEngine::kEffectListFileName));

    // The doll's body and eyes and the tools' icons come right after the start screen's first frame.
    deferred_pictures_->Begin(*viewport());
    doll_->GameEngineReady();

    scene_.OutputImageLayer3D->setVisible(true);
    scene_.HairStylesLayout3D->setVisible(true);
    start_screen_->MakeTappable();
    // Set last, so a resize during the start lays nothing out. Qt sends the first resize before
    // the first show event, and that one is passed over too.
    game_engine_initialized_ = true;
}

void CurlywinkMainForm::GameStarted()
{
    // The strip, the camera and the music are under way: the scene is laid out,
    // and the first time the hint comes, laid out again with its hand.
    Form3DResize();
    if (hint_->StartOnce()) {
        Form3DResize();
        doll_->HideLipsAndHairForSpecialCases();
    }
}

void CurlywinkMainForm::PlaceStartScreen()
{
    const ScreenMetrics& m = state_.metrics;
    // The :: picks the free function; the bare name would find this method, which takes no
    // arguments.
    const StartScreenPlacement start = ::PlaceStartScreen(m);
    background_->ApplyPlane(start.background_plane_size, m);
    // LayOutScene takes layout_state_ as input, so the first full layout starts from these sizes.
    layout_state_.doll_width = start.doll_width;
    layout_state_.doll_height = start.doll_height;
    scene_.OutputImageLayer3D->SetSize(start.doll_layer_size.width(), start.doll_layer_size.height());
    scene_.OutputImageLayer3D->SetPosition(m.layout_width / 2, m.layout_height / 2);
}

// Measures the window, gathers what the subsystems report, lets LayOutScene work out the places
// and then applies them. Besides resizeEvent, GameStarted and the end of camera mode call it, so
// it must work when the size is unchanged.
void CurlywinkMainForm::Form3DResize()
{
    if (!game_engine_initialized_)
        return;
    MeasureForLayout(state_.metrics, *this);
    ScreenMetrics& m = state_.metrics;
    SceneLayoutInput input;
    input.start_screen_up = start_screen_->Up();
    input.camera_active = camera_->CameraRunning();
    input.camera_mode = state_.camera.camera_mode;
    input.camera_has_capture_settings = camera_->HasCaptureSettings();
    input.pictures = doll_->PictureSizes();
    input.card_strip = strip_->RowParameters();
    const SceneLayout layout = LayOutScene(m, layout_state_, input);
    // Each layout's state is the next one's input; dropping this would make every layout start
    // from the old state.
    layout_state_ = layout.state;

    background_->ApplyPlane(layout.background_plane_size, m);
    scene_.OutputImageLayer3D->SetSize(layout.doll_layer_size.width(), layout.doll_layer_size.height());
    scene_.OutputImageLayer3D->SetPosition(layout.doll_layer_position.x(), layout.doll_layer_position.y());
    // While the start screen is up only the background and the doll layer are placed. The cards,
    // tools and camera get theirs from the layout GameStarted asks for.
    if (layout.start_screen)
        return;

    for (SceneLayer* full : {scene_.HairStylesLayout3D, scene_.ToolsLayer3D}) {
        const QSizeF size = full == scene_.ToolsLayer3D ? layout.tools_layer_size : layout.card_layout_size;
        full->SetSize(size.width(), size.height());
        // A layer is placed by its middle: one of 1280 by 720 goes to 640, 360.
        full->SetPosition(size.width() / 2, size.height() / 2);
    }
    // The warnings live in the tools layer, so the doll layer's rectangle is mapped into that
    // layer's coordinates. Both layers must have their new size and place by now, or the result
    // would be out of date.
    warnings_->FollowDoll(
        scene_.OutputImageLayer3D->mapRectToItem(scene_.ToolsLayer3D, scene_.OutputImageLayer3D->boundingRect()));
    doll_->ApplyLayout(layout);
    tools_->PlaceControls(layout.control_placement);
    dialogs_->PlaceDialogControls();
    camera_->SceneLaidOut(layout);
    // m refers to state_.metrics, so the orientation is still there for the next layout.
    m.laid_out_orientation = layout.laid_out_orientation;
    strip_->ApplyCardRow(layout.card_row);
}

void CurlywinkMainForm::Form3DClose()
{
    // Until the engine has started, the selection holds start values and not the saved outfit; the
    // flag tells the save which it is.
    SaveOutfitAtClose(folders_.settings_file_name, game_engine_initialized_, state_.catalogue, state_.selection);
}

void CurlywinkMainForm::SaveOutfitAndQuit()
{
    Form3DClose();
    QCoreApplication::exit(0);  // no close event: nothing to ask, nothing saved twice
}

void CurlywinkMainForm::CameraModeChanged(bool on)
{
    // Form3DResize reads the camera's state afresh, so leaving camera mode needs just another
    // layout. Entering it asks for none here.
    if (!on)
        Form3DResize();
}

void CurlywinkMainForm::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    // Spontaneous shows come from the window system, as when a minimised window is restored, and
    // must not place the window again.
    if (!event->spontaneous())
        Form3DShow();
}

void CurlywinkMainForm::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // The scene's rectangle follows the viewport even before the engine runs, when the layout
    // below still returns at once.
    scene_.scene->setSceneRect(0, 0, viewport()->width(), viewport()->height());
    Form3DResize();
}

void CurlywinkMainForm::closeEvent(QCloseEvent* event)
{
    // A refusal keeps the window open and saves nothing. The close key and WindowCloseRequested go
    // through close(), so they are asked here too.
    if (!dialogs_->Form3DCloseQuery()) {
        event->ignore();
        return;
    }
    Form3DClose();
    event->accept();
}

void CurlywinkMainForm::keyPressEvent(QKeyEvent* event)
{
    switch (CommandForKey(event->key(), event->modifiers(), event->isAutoRepeat())) {
    case WindowKeyCommand::close: close(); return;
    case WindowKeyCommand::full_screen: full_screen_.Toggle(); return;
    case WindowKeyCommand::save_picture: picture_keeper_->SaveDollPicture(); return;
    case WindowKeyCommand::none: break;
    }
    // Keys that are no window command go on to the view; the handled ones have returned above.
    QGraphicsView::keyPressEvent(event);
}
