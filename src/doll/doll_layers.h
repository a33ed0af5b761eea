// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "state/game_state.h"
#include "assets/item_categories.h"
#include "core/doll_layer_id.h"
#include "core/stopwatch.h"
#include "ui/pointer_handler.h"

#include <QImage>
#include <QObject>
#include <QTimer>

#include <array>
#include <string>
#include <vector>

class ImageViewer;
class PictureRectangle;
class SceneLayer;
struct SceneLayout;
struct ScenePictureSizes;

// What the colour panel and the hue bar work on.
enum class ColourTarget { none, eyes, hair, skin };

// The colour switches' state: which overlays are on and the colours chosen.
struct ColourState {
    bool eye_colour_on = false;
    bool hair_colour_on = false;
    bool skin_colour_on = false;
    QRgb eye_colour = 0x010505CC;
    QRgb hair_colour = 0x01EEE135;
    QRgb skin_colour = 0x00880404;
    double eye_hue = 0;
    double hair_hue = 0;
    double skin_hue = 0;
    bool coloured_hair_fill_enabled = false;
    ColourTarget colour_panel_target = ColourTarget::none;
    ColourTarget hue_target = ColourTarget::none;
    bool eye_picture_loaded = false;
    bool skin_picture_loaded = false;
    // The face's sepia, kept while its effect is off.
    double face_sepia_amount = 1;
};

// Make-ups that bring their own painted lips: the doll's lips hide under them.
bool MakeupHasOwnLips(int makeup_number);
// A hairstyle number forced into 1 .. number_of_hairstyles.
int ClampedHairstyleNumber(const CardCatalogue& catalogue, int selected_hairstyle_card);

// The doll: a stack of picture layers inside the doll layer, the rules that
// hide some of them for special items, the lips the player can drag and tap,
// and the blur transition that fades a new hairstyle in.
class DollLayers : public QObject, public PointerHandler, public PlayEvents {
    Q_OBJECT

public:
    DollLayers(GameState& state, PictureSource& pictures, SceneLayer& doll_layer);
    ~DollLayers() override;

    // The body, the eyes and the kiss's frames: not on the start screen, put in place after its first frame.
    void LoadBodyAndEyes();
    static std::vector<std::string> BodyAndEyesPictureNames();

    void HideLipsAndHairForSpecialCases();
    void LoadColoredHairRectangle();
    // The current hairstyle's accessories (bow, tiara, ...), or none.
    void LoadHairAccessory();
    void SetZorderOfLayers();
    // The start values: only the doll's own pictures are shown, none takes the pointer.
    void Reset();
    // The pixel sizes of the pictures the layout divides by.
    ScenePictureSizes PictureSizes() const;
    // Sizes and places the doll's pictures for a layout pass.
    void ApplyLayout(const SceneLayout& layout);
    void ResizeOutputImageViewer();

    // The hairstyle transition: from the viewer's picture to hair_bitmap.
    void StartHairTransition();
    void TransitionEffectTimerTimer();
    bool TransitionRunning() const { return TransitionEffectTimer.isActive(); }

    // The lips: drag to move, tap to play the kiss.
    void LipsRectangleMouseDown(QPointF at);
    void LipsRectangleMouseMove(Qt::MouseButtons buttons, QPointF at);
    void LipsRectangleClick();
    void StartLipsAnimation();
    void LipsBitmapListAnimationTick();
    void PlaceLips(int x, int y);
    // The lips' pointer events.
    void MouseDown(PictureRectangle*, Qt::MouseButton, QPointF at) override { LipsRectangleMouseDown(at); }
    void MouseMove(PictureRectangle*, Qt::MouseButtons buttons, QPointF at) override
    {
        LipsRectangleMouseMove(buttons, at);
    }
    void Click(PictureRectangle*) override { LipsRectangleClick(); }

    // The layer a category is worn on, and the picture of its item `number` put there.
    PictureRectangle* Layer(DollLayerId id) const;
    void LoadItemPicture(const ItemCategory& category, int number);
    // The dress worn is the costume that hides hair, ears and neck.
    bool CostumeWorn() const;
    // The coloured hair's fill, in the hair colour.
    void SetColouredHairFill(bool enabled);

    // While an icon is held the lips rest.
    void IconHeld(IconHold hold) override;
    void IconLetGo(IconHold hold) override;
    // The lips rest under the settings screen; when a dialog closes they come
    // back unless a costume, a make-up with lips of its own or the camera covers them.
    void SettingsScreenOpened() override;
    void DialogClosed(bool by_yes) override;

    ColourState colour;
    QImage white_body_bitmap;
    QImage start_hair_bitmap;
    QImage hair_bitmap;
    QImage coloured_hair_bitmap;
    int lips_x = 0;
    int lips_y = 0;
    int lips_width = 0;
    int lips_height = 0;
    int lips_bitmap_width = 0;
    int lips_bitmap_height = 0;
    int hair_transition_ms = 1500;
    Stopwatch hair_transition_stopwatch;

    // The layers, by design name.
    ImageViewer* HairImageViewer;
    PictureRectangle* ColoredHairRectangle;
    // Over the coloured hair, in its own colours; shown exactly when the coloured hair is.
    PictureRectangle* HairAccessoryRectangle;
    PictureRectangle* FaceRectangle;
    PictureRectangle* DressRectangle;
    PictureRectangle* EyesRectangle;
    PictureRectangle* LipsRectangle;
    PictureRectangle* ColoredEyesRectangle;
    PictureRectangle* BlackSkinRectangle;
    PictureRectangle* MaskRectangle;
    PictureRectangle* MakeUpRectangle;
    PictureRectangle* EarringsRectangle;
    PictureRectangle* NecklaceRectangle;
    PictureRectangle* HatRectangle;
    PictureRectangle* CameraRectangle;

    QTimer TransitionEffectTimer;
    QTimer LipsBitmapListAnimation;

private:
    std::array<PictureRectangle*, kDollLayerCount> layers_{};
    void ShowHairAccessory();

    GameState& state_;
    PictureSource& pictures_;
    SceneLayer& doll_layer_;
    std::vector<QImage> lips_frames_;
    Stopwatch lips_stopwatch_;
};
