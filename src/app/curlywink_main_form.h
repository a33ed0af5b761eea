#pragma once

#include "app/game_folders.h"
#include "state/game_state.h"
#include "cards/card_interaction.h"
#include "app/main_form_services.h"
#include "app/memory_budget.h"
#include "core/stopwatch.h"
#include "app/warning_callout_state.h"
#include "assets/asset_pack.h"
#include "assets/decoded_picture_cache.h"
#include "assets/card_catalogue.h"
#include "layout/scene_layout.h"
#include "layout/screen_metrics.h"
#include "sound/sound_host.h"
#include "sound/sound_system.h"

#include <QGraphicsView>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <set>
#include <string>

class ImageViewer;
class PictureRectangle;
class QGraphicsScene;
class QSlider;
class SceneLayer;
class WarningCallout;

// The game's window and the composition root: it builds the scene from its
// controls, owns the game's subsystems and timers, and routes the window's
// events to the game's routines. The rules themselves live in the subsystems.
class CardStrip;
class DollLayers;
class HandPointHint;

class CurlywinkMainForm : public QGraphicsView,
                          public PictureSource,
                          private CardInteractionHost,
                          private SoundHost {
    Q_OBJECT

public:
    explicit CurlywinkMainForm(MainFormServices services = {}, QWidget* parent = nullptr);
    ~CurlywinkMainForm() override;

    // Start-up.
    void Form3DCreate();
    void Form3DShow();
    void InitializeGameEngine();
    // Lays the scene out for the window's size.
    void Form3DResize();
    // Saves the outfit as the window closes.
    void Form3DClose();

    // Fills `bitmap` with the named pack picture, or says it is missing and leaves it alone.
    void LoadBitmapFromResourceFile(QImage& bitmap, const std::string& name) override;
    // Decodes these pictures on a worker thread, so a tap finds them ready.
    void PrepareBitmaps(const std::vector<std::string>& names) override;
    void LoadBitmapFromResourceFile(PictureRectangle* control, const std::string& name);
    // Shows a message in the warning callout for `display_ticks` ticks of 100 ms.
    void ShowWarning(const QString& text, int display_ticks) override;

    // Timer and pointer handlers.
    void WarningTimerTimer();
    void StartImageTimerTimer();
    void StartImageMouseDown();
    void StartImageClick();
    // Hands the game's sound request to the sound engine and runs its tick.
    void BackgroundMusicTimerTimer();

    // State the game's routines and the tests read.
    bool game_engine_initialized() const { return game_engine_initialized_; }
    int dialog_state() const { return state_.dialog_state; }
    const GameFolders& folders() const { return folders_; }
    const CardCatalogue& catalogue() const { return state_.catalogue; }
    const ItemSelection& selection() const { return state_.selection; }
    ItemSelection& selection() { return state_.selection; }
    const ScreenMetrics& metrics() const { return state_.metrics; }
    GameState& state() { return state_; }
    DollLayers& doll() { return *doll_; }
    CardStrip& strip() { return *strip_; }
    HandPointHint& hint() { return *hint_; }
    CardInteraction& card_interaction() { return *card_interaction_; }
    SoundEngine& sound_engine() { return sound_->Engine(); }
    QTimer& background_music_timer() { return BackgroundMusicTimer; }
    const WarningCalloutState& warning() const { return warning_; }
    const DecodedPictureCache& decoded_pictures() const { return decoded_pictures_; }
    const MemoryBudget& memory_budget() const { return memory_budget_; }
    QTimer& start_image_timer() { return StartImageTimer; }
    QTimer& warning_timer() { return WarningTimer; }
    int start_pulse_min_width() const { return layout_state_.start_pulse_min_width; }
    const SceneLayoutState& layout_state() const { return layout_state_; }
    int start_pulse_max_height() const { return layout_state_.start_pulse_max_height; }
    const Stopwatch& press_debounce_stopwatch() const { return state_.press.press_debounce_stopwatch; }

    // The scene's controls, by design name.
    PictureRectangle* control(const QString& name) const;
    SceneLayer* layer(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <typename Item>
    Item* FindItem(const QString& name) const;

    // What the cards need from the window.
    void EnableAllToolsHitTest(bool on) override;
    void HideAboutPanel() override;
    void HideDialogControls() override;
    void SetToolsIconVisible(bool visible) override;
    void SetToolsIconHitTest(bool on) override;
    void ShowGameBackground() override;
    void RedrawPhotoBackground() override;

    // What the sound engine needs from the window.
    void ShowMuteIcon(const QString& picture_name) override;
    void SetVolumeTrackBars(double music_volume, double effects_volume) override;
    void PutBackArrowRestPicture() override;
    void RunLipsClick() override;
    bool GameEngineInitialized() const override { return game_engine_initialized_; }
    bool StripBusy() const override;

    void BuildScene();
    // The icons and controls of the tools layer follow the window's size.
    void PlaceControls();
    void PageTurnFinished();
    WindowReadings ReadWindow() const;
    void GetScreenSize();
    void ApplyWarningCallout();
    void PlaceStartScreen();
    void ApplyBackgroundPlane(QSizeF plane);
    ScenePictureSizes CurrentPictureSizes() const;

    const Clock& clock_;
    std::unique_ptr<PhysicalMemory> own_memory_;
    const PhysicalMemory& memory_;
    FolderRoots folder_roots_;

    // Game state, grouped by the subsystem that owns it.
    GameState state_;
    GameFolders folders_;
    AssetPack asset_pack_;
    DecodedPictureCache decoded_pictures_;
    std::set<std::string> being_decoded_;
    std::set<std::string> undecodable_;  // not tried ahead again; the game's own load reports them
    MemoryBudget memory_budget_;
    WarningCalloutState warning_;
    bool game_engine_initialized_ = false;
    bool resize_handler_attached_ = false;
    // The scene layout's own state.
    SceneLayoutState layout_state_;
    FaceZoom face_zoom_;
    bool start_image_growing_ = true;
    int background_bitmap_width_ = 0;
    int background_bitmap_height_ = 0;

    // The scene and its controls.
    QGraphicsScene* scene_ = nullptr;
    PictureRectangle* BackgroundImage3D = nullptr;
    SceneLayer* OutputImageLayer3D = nullptr;
    SceneLayer* HairStylesLayout3D = nullptr;
    SceneLayer* ToolsLayer3D = nullptr;
    WarningCallout* WarningCalloutRectangle = nullptr;
    PictureRectangle* ToolsIconRectangle = nullptr;
    PictureRectangle* SoundMuteIconRectangle = nullptr;
    QSlider* BackgroundMusicTrackBar = nullptr;
    QSlider* SoundEffectsTrackBar = nullptr;

    // The subsystems, built with the scene.
    std::unique_ptr<DollLayers> doll_;
    std::unique_ptr<CardStrip> strip_;
    std::unique_ptr<HandPointHint> hint_;
    std::unique_ptr<CardInteraction> card_interaction_;
    std::unique_ptr<SoundSystem> sound_;

    QTimer StartImageTimer;
    QTimer WarningTimer;
    QTimer BackgroundMusicTimer;

    // Last, so it is the first to go: it waits for its decodes while the rest still stands.
    QThreadPool decode_pool_;
};
