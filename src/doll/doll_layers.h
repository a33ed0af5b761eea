#pragma once

#include "state/game_state.h"
#include "core/stopwatch.h"

#include <QImage>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class ImageViewer;
class PictureRectangle;
class SceneLayer;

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
    bool hair_hue_enabled = false;
};

// Make-ups that bring their own painted lips: the doll's lips hide under them.
bool MakeupHasOwnLips(int makeup_number);
// Puts right any selection whose card has the wrong kind (the first card of the right kind).
void CheckIfSelectionsOfFeaturesAreValid(const CardCatalogue& catalogue, ItemSelection& selection);
// A hairstyle number forced into 1 .. number_of_hairstyles.
int ClampedHairstyleNumber(const CardCatalogue& catalogue, int selected_hairstyle_card);

// The doll: a stack of picture layers inside the doll layer, the rules that
// hide some of them for special items, the lips the player can drag and tap,
// and the blur transition that fades a new hairstyle in.
class DollLayers : public QObject {
    Q_OBJECT

public:
    DollLayers(GameState& state, PictureSource& pictures, SceneLayer& doll_layer);
    ~DollLayers() override;

    void HideLipsAndHairForSpecialCases();
    void LoadColoredHairRectangle();
    void CheckIfSelectionsOfFeaturesAreValid();
    // The flat copy of the doll in the background; nothing to draw here.
    void DrawFullBody() {}
    void SetZorderOfLayers();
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

    // The picture of item `number` of `family` on the doll.
    void LoadItemPicture(PictureRectangle* layer, const char* family, int number);
    // The dress worn is the costume that hides hair, ears and neck.
    bool CostumeWorn() const;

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

    // Told when the costume switches the hair colour off, so its icon follows.
    std::function<void()> OnHairColourForcedOff;

    // The layers, by design name.
    ImageViewer* HairImageViewer;
    PictureRectangle* ColoredHairRectangle;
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
    PictureRectangle* StartImage;

    QTimer TransitionEffectTimer;
    QTimer LipsBitmapListAnimation;

private:
    void SetColouredHairFill(bool enabled);

    GameState& state_;
    PictureSource& pictures_;
    SceneLayer& doll_layer_;
    std::vector<QImage> lips_frames_;
    Stopwatch lips_stopwatch_;
};
