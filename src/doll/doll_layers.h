// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/doll_layer_id.h"
#include "core/stopwatch.h"
#include "doll/doll_picture.h"
#include "doll/doll_snapshot.h"
#include "state/game_state.h"
#include "ui/pointer_handler.h"

#include <QImage>
#include <QObject>
#include <QTimer>

#include <array>
#include <optional>
#include <string>
#include <vector>

class ImageViewer;
class PictureRectangle;
class SceneLayer;
struct ItemCategory;
struct SceneLayout;
struct ScenePictureSizes;

// How the doll is coloured: which overlays are on and the colours chosen.
// The colours and hues stay for the whole run.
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
    bool eye_picture_loaded = false;
    bool skin_picture_loaded = false;
    // The face's sepia, kept while its effect is off.
    double face_sepia_amount = 1;
};

// How her skin shows, for what is drawn with her on it: the light body toned
// by `sepia`, the dark body over it at `dark_opacity`. All 0 is the light skin.
struct SkinTone {
    double sepia = 0;
    double dark_opacity = 0;
    bool operator==(const SkinTone&) const = default;
};

// Make-ups that bring their own painted lips: the doll's lips hide under them.
bool MakeupHasOwnLips(int makeup_number);

// The doll: a stack of picture layers inside the doll layer (made from
// doll/doll_layer_table), the rules that hide some of them for special items,
// the lips the player can drag and tap, the blur transition that fades a new
// hairstyle in, and her colours. The selection says what she wears; the cards
// and the start screen tell her what to put on, the colour switches how she is
// coloured, camera mode when to step aside; her layers are her own.
class DollLayers : public QObject, public PointerHandler, public PlayEvents, private DollSnapshotSource {
    Q_OBJECT

public:
    DollLayers(GameState& state, PictureSource& pictures, SceneLayer& doll_layer);
    ~DollLayers() override;

    // The start values: only the doll's own pictures are shown, none takes the pointer.
    void Reset();
    void SetZorderOfLayers();
    // The body, the eyes and the kiss's frames: not on the start screen, put in place after its first frame.
    void LoadBodyAndEyes();
    static std::vector<std::string> BodyAndEyesPictureNames();
    // The engine is ready: the lips take the pointer.
    void GameEngineReady();
    // The start tap: the outfit the selection holds, and the kiss.
    void PutOnSavedOutfit();

    // What a card puts on: the item `number` of its category.
    void WearAccessory(const ItemCategory& category, int number);
    void TakeOff(const ItemCategory& category);
    void WearDress(int number);
    // The special outfit: its hairstyle and the dress that comes with it.
    void WearSpecialOutfit();
    // A hairstyle, faded in by FadeInNewHairstyle; it takes the costume off,
    // and `dress_back` is the dress put on again then.
    void WearHairstyle(int number, std::optional<int> dress_back);
    // After a new hairstyle or the special outfit: the coloured hair refilled, the blur started.
    void FadeInNewHairstyle();
    // Back to where the last layout put the lips (its rounding, its size).
    void PutLipsHome();
    void Kiss();
    // The dress worn is the costume that hides hair, ears and neck.
    bool CostumeWorn() const;
    bool TransitionRunning() const { return TransitionEffectTimer.isActive(); }
    void HideLipsAndHairForSpecialCases();
    void TransitionEffectTimerTimer();

    // Her colours, as the colour switches set them.
    bool EyesColoured() const { return colour_.eye_colour_on; }
    bool HairColoured() const { return colour_.hair_colour_on; }
    bool SkinDarkened() const { return colour_.skin_colour_on; }
    QRgb EyeColour() const { return colour_.eye_colour; }
    QRgb HairColour() const { return colour_.hair_colour; }
    QRgb SkinColour() const { return colour_.skin_colour; }
    double HairHue() const { return colour_.hair_hue; }
    // The irises' overlay, tinted `colour`; its picture is loaded the first time.
    void ColourTheEyes(bool on, const QColor& colour);
    void SetEyeColour(const QColor& colour);
    void SetEyeHue(double hue) { colour_.eye_hue = hue; }
    // The hairstyle's black base, tinted by the hair colour and hue; and back.
    void ColourTheHair();
    void UncolourTheHair();
    void SetHairColour(const QColor& colour);
    void SetHairHue(double hue);
    // The dark body over the white one, the face toned; its picture is loaded the first time.
    void DarkenTheSkin(bool on);
    void SetSkinColour(const QColor& colour) { colour_.skin_colour = colour.rgba(); }
    void SetSkinHue(double hue) { colour_.skin_hue = hue; }
    void BlendDarkSkin(double face_sepia, double dark_body_opacity);
    void SetFaceSepia(double amount);
    SkinTone Skin() const;
    // What the camera turns off as it starts: the dark body shows, the irises are tinted.
    bool DarkSkinShown() const;
    bool EyesTinted() const;

    // The pixel sizes of the pictures the layout divides by.
    ScenePictureSizes PictureSizes() const;
    // Sizes and places the doll's pictures for a layout pass; the lips' home is where it puts them.
    void ApplyLayout(const SceneLayout& layout);
    // The doll layer's depth and where it lies in the scene.
    double Depth() const;
    QRectF SceneRect() const;

    // In camera mode her face, eyes, lips and dress step aside for the child's
    // face; back, the lips show as the outfit allows.
    void StepAsideForTheCamera(bool aside);
    // The doll painted into `picture` pixel for pixel where she lies over it
    // (`origin`: the scene point of its top-left pixel).
    void PaintSnapshot(QImage& picture, QPoint origin, bool camera_mode);
    // Where her eyes are when she lies over `photo_window`.
    DollSnapshotGeometry SnapshotGeometry(const QRectF& photo_window) const;
    // What the parents' picture of her is drawn from.
    DollPictureLayers SavedPictureLayers(bool camera_mode) const;
    // No layer she shows holds an older picture in place of one the pack could not give.
    bool ShowsEveryPictureRead() const;

    // The lips: drag to move, tap to play the kiss.
    void LipsRectangleMouseDown(QPointF at);
    void LipsRectangleMouseMove(Qt::MouseButtons buttons, QPointF at);
    void LipsRectangleClick();
    void LipsBitmapListAnimationTick();
    void MouseDown(PictureRectangle*, Qt::MouseButton, QPointF at) override { LipsRectangleMouseDown(at); }
    void MouseMove(PictureRectangle*, Qt::MouseButtons buttons, QPointF at) override
    {
        LipsRectangleMouseMove(buttons, at);
    }
    void Click(PictureRectangle*) override { LipsRectangleClick(); }

    // While an icon is held the lips rest.
    void IconHeld(IconHold hold) override;
    void IconLetGo(IconHold hold) override;
    // The lips rest under the settings screen; when a dialog closes they come
    // back unless a costume, a make-up with lips of its own or the camera covers them.
    void SettingsScreenOpened() override;
    void DialogClosed(bool by_yes) override;
    // A new effects volume is tried on the lips' click, once the engine is ready.
    void EffectsVolumeSet() override;

private:
    // Tests look at the layers through one probe.
    friend class DollProbe;

    PictureRectangle* Layer(DollLayerId id) const { return layers_[std::size_t(id)]; }
    void WearHairstyleNumber(int number);
    ImageViewer* HairViewer() const;
    void LoadItemPicture(const ItemCategory& category, int number);
    // The hairstyle's working picture, the one a transition fades into; true when it was read.
    bool LoadWorkingHair(const std::string& name);
    // Whether the layer's last picture asked for was read, or it shows an older one.
    void Read(DollLayerId layer, bool read);
    void LoadColoredHairRectangle();
    void LoadHairAccessory();
    void ShowHairAccessory();
    void SetColouredHairFill(bool enabled);
    // The hairstyle's picture with this ending, on the viewer and the coloured overlay.
    void GiveHairPicture(const char* ending);
    void ResizeOutputImageViewer();
    void StartHairTransition();
    void PlaceLips(int x, int y);
    DollSnapshotScene SnapshotScene(bool camera_mode) const;
    DollLayerShot Snapshot(DollLayerId part) override;

    GameState& state_;
    PictureSource& pictures_;
    SceneLayer& doll_layer_;
    std::array<PictureRectangle*, kDollLayerCount> layers_{};
    ColourState colour_;
    QImage white_body_bitmap_;
    std::array<bool, kDollLayerCount> unread_{};
    QImage hair_bitmap_;
    QImage coloured_hair_bitmap_;
    int lips_x_ = 0;
    int lips_y_ = 0;
    int lips_width_ = 0;
    int lips_height_ = 0;
    int lips_bitmap_width_ = 0;
    int lips_bitmap_height_ = 0;
    std::optional<QPoint> lips_home_;
    bool engine_ready_ = false;
    int hair_transition_ms_ = 1500;
    Stopwatch hair_transition_stopwatch_;
    QTimer TransitionEffectTimer;
    QTimer LipsBitmapListAnimation;
    std::vector<QImage> lips_frames_;
    Stopwatch lips_stopwatch_;
    QPoint snapshot_origin_;
};
