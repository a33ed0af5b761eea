#pragma once

#include "app/game_folders.h"
#include "app/main_form_services.h"
#include "app/memory_budget.h"
#include "app/stopwatch.h"
#include "app/warning_callout_state.h"
#include "assets/asset_pack.h"
#include "assets/card_catalogue.h"
#include "layout/screen_metrics.h"

#include <QGraphicsView>
#include <QTimer>

#include <memory>
#include <string>

class ImageViewer;
class PictureRectangle;
class QGraphicsScene;
class SceneLayer;
class WarningCallout;

// The game's window and the composition root: it builds the scene from its
// controls, owns the game's subsystems and timers, and routes the window's
// events to the game's routines. The rules themselves live in the subsystems.
class CurlywinkMainForm : public QGraphicsView {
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
    void LoadBitmapFromResourceFile(QImage& bitmap, const std::string& name);
    void LoadBitmapFromResourceFile(PictureRectangle* control, const std::string& name);
    // Shows a message in the warning callout for `display_ticks` ticks of 100 ms.
    void ShowWarning(const QString& text, int display_ticks);

    // Timer and pointer handlers.
    void WarningTimerTimer();
    void StartImageTimerTimer();
    void StartImageMouseDown();
    void StartImageClick();

    // State the game's routines and the tests read.
    bool game_engine_initialized() const { return game_engine_initialized_; }
    int dialog_state() const { return dialog_state_; }
    const GameFolders& folders() const { return folders_; }
    const CardCatalogue& catalogue() const { return catalogue_; }
    const ItemSelection& selection() const { return selection_; }
    ItemSelection& selection() { return selection_; }
    const ScreenMetrics& metrics() const { return metrics_; }
    const WarningCalloutState& warning() const { return warning_; }
    const MemoryBudget& memory_budget() const { return memory_budget_; }
    QTimer& start_image_timer() { return StartImageTimer; }
    QTimer& warning_timer() { return WarningTimer; }
    int start_pulse_min_width() const { return start_pulse_min_width_; }
    int start_pulse_max_height() const { return start_pulse_max_height_; }
    const Stopwatch& press_debounce_stopwatch() const { return press_debounce_stopwatch_; }

    // The scene's controls, by design name.
    PictureRectangle* control(const QString& name) const;
    SceneLayer* layer(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildScene();
    WindowReadings ReadWindow() const;
    void GetScreenSize();
    void ApplyWarningCallout();
    void PlaceStartScreen();

    const Clock& clock_;
    std::unique_ptr<PhysicalMemory> own_memory_;
    const PhysicalMemory& memory_;
    FolderRoots folder_roots_;

    // Game state, grouped by the subsystem that owns it.
    GameFolders folders_;
    AssetPack asset_pack_;
    CardCatalogue catalogue_;
    ItemSelection selection_;
    MemoryBudget memory_budget_;
    WarningCalloutState warning_;
    ScreenMetrics metrics_;
    bool game_engine_initialized_ = false;
    bool resize_handler_attached_ = false;
    int dialog_state_ = 0;
    double doll_width_ = 0;
    double doll_height_ = 0;
    bool start_image_growing_ = true;
    int start_pulse_min_width_ = 0;
    int start_pulse_max_height_ = 0;
    int click_threshold_ms_ = 500;
    int card_design_width_ = 110;
    int card_design_height_ = 160;
    int lips_bitmap_width_ = 0;
    int lips_bitmap_height_ = 0;
    QImage white_body_bitmap_;
    int background_bitmap_width_ = 0;
    int background_bitmap_height_ = 0;

    Stopwatch press_stopwatch_;
    Stopwatch press_debounce_stopwatch_;

    // The scene and its controls.
    QGraphicsScene* scene_ = nullptr;
    PictureRectangle* BackgroundImage3D = nullptr;
    SceneLayer* OutputImageLayer3D = nullptr;
    SceneLayer* HairStylesLayout3D = nullptr;
    SceneLayer* ToolsLayer3D = nullptr;
    ImageViewer* HairImageViewer = nullptr;
    PictureRectangle* ColoredHairRectangle = nullptr;
    PictureRectangle* FaceRectangle = nullptr;
    PictureRectangle* DressRectangle = nullptr;
    PictureRectangle* EyesRectangle = nullptr;
    PictureRectangle* LipsRectangle = nullptr;
    PictureRectangle* ColoredEyesRectangle = nullptr;
    PictureRectangle* BlackSkinRectangle = nullptr;
    PictureRectangle* MaskRectangle = nullptr;
    PictureRectangle* MakeUpRectangle = nullptr;
    PictureRectangle* EarringsRectangle = nullptr;
    PictureRectangle* NecklaceRectangle = nullptr;
    PictureRectangle* HatRectangle = nullptr;
    PictureRectangle* CameraRectangle = nullptr;
    PictureRectangle* StartImage = nullptr;
    WarningCallout* WarningCalloutRectangle = nullptr;

    QTimer StartImageTimer;
    QTimer WarningTimer;
};
