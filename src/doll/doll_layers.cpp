// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doll/doll_layers.h"

#include "assets/asset_names.h"
#include "assets/item_categories.h"
#include "assets/picture_decoding.h"
#include "doll/doll_layer_table.h"
#include "effects/image_effects.h"
#include "layout/doll_layer_order.h"
#include "layout/hair_viewer_fit.h"
#include "layout/scene_layout.h"
#include "ui/control_snapshot.h"
#include "ui/image_viewer.h"
#include "ui/load_picture.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"

#include <QCursor>

#include <algorithm>
#include <cmath>

namespace {

using L = DollLayerId;

// Builds the doll as a stack of picture layers, one for each table row, and changes them as she is
// dressed, coloured, dragged, kissed and photographed. Dressing writes the item's number, reads
// its picture into a layer and then lets HideLipsAndHairForSpecialCases settle what shows, judged
// by the selected cards, so the cards must be set beforehand. New hair is first read into a
// working picture and then faded in. Colour choices live in one state that is applied again
// whenever a picture is replaced. Failed reads are remembered by layer.
constexpr int lips_frame_count = 43;
// The strip is read row by row: frame 7 stands in column 2 of row 1, and 43 frames fill eight rows
// and three cells of a ninth.
constexpr int lips_frame_columns = 5;
constexpr int lips_animation_ms = 1000;
// Keeps the lips this far inside the layout's edges while dragged.
constexpr double lips_drag_margin = 40;
// The smallest target a child's finger finds, in screen pixels.
constexpr double minimum_target_px = 48;

// Cuts the strip into separate pictures. A null strip or an empty frame size gives no frames, and
// Kiss then does nothing.
std::vector<QImage> CutFrames(const QImage& strip, QSize frame)
{
    std::vector<QImage> frames;
    if (frame.isEmpty())
        return frames;
    for (int i = 0; i < lips_frame_count; ++i) {
        const QRect cell((i % lips_frame_columns) * frame.width(), (i / lips_frame_columns) * frame.height(),
                         frame.width(), frame.height());
        // Stops at the first cell outside the strip, so the frames kept run from 0 without a gap,
        // though they may be fewer than lips_frame_count.
        if (!strip.rect().contains(cell))
            break;
        frames.push_back(strip.copy(cell));
    }
    return frames;
}

// An outfit's card passes too, so recolouring and fading in load numbered hair for it as well.
bool IsHairstyleKind(int kind)
{
    return kind == kind_hairstyle || kind == kind_outfit;
}

}  // namespace

// Takes the make-up's place counted from the catalogue's first make-up card, not the card's own
// number.
bool MakeupHasOwnLips(int m)
{
    switch (m) {
    case 2: case 4: case 7: case 8: case 9: case 10: case 12: case 13: case 14: case 15: case 16: return true;
    default: return false;
    }
}

// Both stopwatches run on the game state's clock, so the hair's fade and the kiss follow the same
// time as the rest of the game.
DollLayers::DollLayers(GameState& state, PictureSource& pictures, SceneLayer& doll_layer)
    : state_(state),
      pictures_(pictures),
      doll_layer_(doll_layer),
      hair_transition_stopwatch_(*state.clock),
      lips_stopwatch_(*state.clock)
{
    for (const DollLayerRow& row : DollLayerTable()) {
        const QString name = QString::fromLatin1(row.design_name);
        // The hairstyle's layer also runs the blur that fades a new one in.
        PictureRectangle* layer = row.id == L::hair ? new ImageViewer(name, &doll_layer)
                                                    : new PictureRectangle(name, &doll_layer);
        layer->SetTightBounds(row.tight_bounds);
        // Stored under the id's value, which is how Layer() finds it again.
        layers_[std::size_t(row.id)] = layer;
    }

    // The lips and their kiss come with the program, not with the pack.
    PictureRectangle* lips = Layer(L::lips);
    const QImage picture = DecodeProgramPicture(QStringLiteral(":/form/lips.png"));
    lips->SetBitmap(picture);
    lips->SetSize(picture.width(), picture.height());
    // Kept apart from the layer, whose bitmap a kiss replaces: the size of one frame in the strip
    // and the size given to the layout both come from here.
    lips_bitmap_width_ = picture.width();
    lips_bitmap_height_ = picture.height();
    lips->SetPointerHandler(this);
    lips->setCursor(Qt::PointingHandCursor);
    // Thin lips are still a finger's target.
    lips->SetMinimumHitHeight(minimum_target_px);

    // The accessories come and go with the hair: under the costume, during a
    // new hairstyle's fade-in, with the hair colour's own steps.
    connect(Layer(L::coloured_hair), &QGraphicsObject::visibleChanged, this, &DollLayers::ShowHairAccessory);

    // The interval only says how often the fade is redrawn; how far it has come is read from the
    // stopwatch, so late ticks do not slow it down.
    TransitionEffectTimer.setInterval(20);
    connect(&TransitionEffectTimer, &QTimer::timeout, this, &DollLayers::TransitionEffectTimerTimer);
    // Whole-number division gives 23 ms. As 43 such ticks last only 989 ms, the frame to show is
    // worked out from elapsed time and not by counting ticks.
    LipsBitmapListAnimation.setInterval(lips_animation_ms / lips_frame_count);
    connect(&LipsBitmapListAnimation, &QTimer::timeout, this, &DollLayers::LipsBitmapListAnimationTick);
    state_.events.Subscribe(this);
}

DollLayers::~DollLayers()
{
    state_.events.Unsubscribe(this);
}

// The cast holds because the constructor makes an ImageViewer for the hair row.
ImageViewer* DollLayers::HairViewer() const
{
    return static_cast<ImageViewer*>(Layer(L::hair));
}

// The lips ignore the pointer while such an icon is held; IconLetGo must get the same hold to give
// them back.
void DollLayers::IconHeld(IconHold hold)
{
    if (hold.lips)
        Layer(L::lips)->SetHitTest(false);
}

void DollLayers::IconLetGo(IconHold hold)
{
    if (hold.lips)
        Layer(L::lips)->SetHitTest(true);
}

// Goes by the selected card, not by dress_number, so it is right as soon as the card changes, even
// before the dress's picture is read.
bool DollLayers::CostumeWorn() const
{
    const auto& c = state_.catalogue;
    return state_.selection.selected_dress_card - c.dresses_start_index == CardCatalogue::costume_dress_number;
}

// Notes whether the read succeeded, which ShowsEveryPictureRead asks about later.
void DollLayers::LoadItemPicture(const ItemCategory& category, int number)
{
    Read(category.layer,
         LoadPicture(pictures_, Layer(category.layer), ItemPictureName(category.family, number, "_big")));
}

// Names the pictures LoadBodyAndEyes reads, so they can be decoded ahead of it. The two lists
// belong together: a picture added to one should be added to the other.
std::vector<std::string> DollLayers::BodyAndEyesPictureNames()
{
    return {asset_name::colored_eyes, asset_name::eyes, asset_name::body_black, asset_name::body_white};
}

void DollLayers::LoadBodyAndEyes()
{
    // The kiss's frames come with the program; only the first tap shows them.
    if (lips_frames_.empty())
        lips_frames_ = CutFrames(DecodeProgramPicture(QStringLiteral(":/form/lips_frames.png")),
                                 QSize(lips_bitmap_width_, lips_bitmap_height_));
    Read(L::coloured_eyes, LoadPicture(pictures_, Layer(L::coloured_eyes), asset_name::colored_eyes));
    Read(L::eyes, LoadPicture(pictures_, Layer(L::eyes), asset_name::eyes));
    Read(L::black_skin, LoadPicture(pictures_, Layer(L::black_skin), asset_name::body_black));
    // The white body is kept here and not put on the face layer; PutOnSavedOutfit does that, so
    // this has to run first.
    Read(L::face, pictures_.LoadBitmapFromResourceFile(white_body_bitmap_, asset_name::body_white));
}

// Reset took pointer input from the layers, so the lips get it back here. From now on a change of
// the effects volume is answered too.
void DollLayers::GameEngineReady()
{
    engine_ready_ = true;
    HairViewer()->SetTransitionProgress(0);
    // The lips are the one doll picture the player can drag and tap.
    Layer(L::lips)->SetHitTest(true);
}

// Dresses the doll from the saved cards at the start. It needs the pictures of LoadBodyAndEyes:
// without them the face gets an empty bitmap and the closing kiss has no frames.
void DollLayers::PutOnSavedOutfit()
{
    const CardCatalogue& c = state_.catalogue;
    ItemSelection& s = state_.selection;
    WearHairstyleNumber(c.ItemNumberOr1(s.selected_hairstyle_card, c.hairstyles_start_index, c.number_of_hairstyles));
    // Read into the hair worn: one that cannot be read leaves the hair as it is.
    QImage start_hair = HairViewer()->bitmap();
    const bool hair_read =
        pictures_.LoadBitmapFromResourceFile(start_hair, ItemPictureName("hair", s.hairstyle_number, "_big"));
    Read(L::hair, hair_read);
    // Both hair layers get the same picture below, so one result counts for both.
    Read(L::coloured_hair, hair_read);

    for (const ItemCategory& category : ItemCategories()) {
        // A category names its fields in the selection and the catalogue by member pointers, so
        // one loop serves the accessories; a card of -1 means none is worn.
        const int card = s.*category.selected_card;
        if (!category.accessory || card == -1)
            continue;
        const int number = c.ItemNumberOr1(card, c.*category.start_index, c.*category.count);
        s.*category.number = number;
        LoadItemPicture(category, number);
        Layer(category.layer)->setVisible(true);
    }

    PictureRectangle* coloured = Layer(L::coloured_hair);
    HairViewer()->ClearBitmap();
    coloured->ClearBitmap();
    HairViewer()->SetBitmap(start_hair);
    coloured->SetBitmap(start_hair);
    // Both working pictures start out as the hair worn, so a later fade or recolouring has a
    // picture to begin from.
    coloured_hair_bitmap_ = start_hair;
    hair_bitmap_ = start_hair;
    LoadHairAccessory();
    Layer(L::face)->SetBitmap(white_body_bitmap_);

    s.dress_number = c.ItemNumberOr1(s.selected_dress_card, c.dresses_start_index, c.number_of_dresses);
    LoadItemPicture(*CategoryOfKind(kind_dress), s.dress_number);

    // Hiding the coloured hair also hides the hair accessory, through the visibleChanged
    // connection made in the constructor.
    for (DollLayerId hidden : {L::coloured_hair, L::coloured_eyes, L::black_skin})
        Layer(hidden)->setVisible(false);
    for (DollLayerId shown : {L::hair, L::face, L::dress, L::eyes, L::lips})
        Layer(shown)->setVisible(true);
    Kiss();
}

// The layer is shown first and judged afterwards: under the costume, earrings or a necklace shown
// here are hidden again by the last call, and a make-up with its own lips hides the doll's.
void DollLayers::WearAccessory(const ItemCategory& category, int number)
{
    state_.selection.*category.number = number;
    LoadItemPicture(category, number);
    Layer(category.layer)->setVisible(true);
    HideLipsAndHairForSpecialCases();
}

// For a make-up, the selected card must already be cleared when this is called; otherwise the old
// card keeps the lips hidden.
void DollLayers::TakeOff(const ItemCategory& category)
{
    Layer(category.layer)->setVisible(false);
    // The doll's own lips come back, unless the costume hides them.
    if (category.kind == kind_makeup)
        HideLipsAndHairForSpecialCases();
}

// The closing call matters in both directions: a costume hides hair, lips and jewellery, and any
// other dress brings them back.
void DollLayers::WearDress(int number)
{
    state_.selection.dress_number = number;
    LoadItemPicture(*CategoryOfKind(kind_dress), number);
    HideLipsAndHairForSpecialCases();
}

// Reads the outfit's dress into a copy of the one worn, so a failed read keeps the old dress. The
// hair goes only into the working picture; FadeInNewHairstyle brings it onto the screen.
void DollLayers::WearSpecialOutfit()
{
    PictureRectangle* dress_layer = Layer(L::dress);
    QImage dress = dress_layer->bitmap();
    Read(L::dress, pictures_.LoadBitmapFromResourceFile(dress, asset_name::outfit_dress));
    dress_layer->SetBitmap(dress);
    LoadWorkingHair(asset_name::outfit_hair);
    HideLipsAndHairForSpecialCases();
}

// Prepares a hairstyle without showing it yet. When dress_back holds a number, that dress is put
// on again along with the hair; without one the dress stays as it is.
void DollLayers::WearHairstyle(int number, std::optional<int> dress_back)
{
    ItemSelection& s = state_.selection;
    WearHairstyleNumber(number);
    LoadWorkingHair(ItemPictureName("hair", number, "_big"));
    if (dress_back) {
        s.dress_number = *dress_back;
        Layer(L::dress)->setVisible(true);
        LoadItemPicture(*CategoryOfKind(kind_dress), s.dress_number);
    }
    HideLipsAndHairForSpecialCases();
}

void DollLayers::WearHairstyleNumber(int number)
{
    // The one place the hairstyle worn is written. At the start it is read as
    // the saved card says, at a tap as the card's item, for the costume and
    // the hair colour from the selected card; for every card of the catalogue
    // the three agree.
    state_.selection.hairstyle_number = number;
}

// Call it after WearHairstyle or WearSpecialOutfit, which fill the working picture the fade runs
// towards. The coloured overlay lies over the hair viewer and would cover the fade, so it is
// emptied and hidden until the end.
void DollLayers::FadeInNewHairstyle()
{
    PictureRectangle* coloured = Layer(L::coloured_hair);
    coloured->ClearBitmap();
    coloured->setVisible(false);
    LoadColoredHairRectangle();
    StartHairTransition();
}

// Before the first layout with a place for the lips there is no home, and they stay where they
// are.
void DollLayers::PutLipsHome()
{
    if (lips_home_)
        PlaceLips(lips_home_->x(), lips_home_->y());
}

// Works out from the selected cards what may show, so it can be called after any change of clothes
// and gives the same result when called again. Without the costume it shows hair and jewellery and
// returns early; the rest is the costume's case.
void DollLayers::HideLipsAndHairForSpecialCases()
{
    const auto& c = state_.catalogue;
    auto& s = state_.selection;
    const int m = s.selected_makeup_card - c.makeups_start_index;
    const bool costume = CostumeWorn();
    // The test for -1 comes first because with no make-up chosen the difference m names no make-up
    // at all.
    Layer(L::lips)->setVisible(!costume && !(s.selected_makeup_card != -1 && MakeupHasOwnLips(m)));
    PictureRectangle* coloured = Layer(L::coloured_hair);
    if (!costume) {
        coloured->setVisible(true);
        HairViewer()->setVisible(true);
        Layer(L::earrings)->setVisible(s.selected_earrings_card != -1);
        Layer(L::necklace)->setVisible(s.selected_necklace_card != -1);
        return;
    }
    // The costume's hood covers hair, ears and neck, and hair colour goes off with it.
    if (colour_.hair_colour_on) {
        // Cleared before the event is told, so listeners already find the colour off.
        // ColourSwitches answers by hiding its controls and calling UncolourTheHair.
        colour_.hair_colour_on = false;
        state_.events.Tell(&PlayEvents::HairColourForcedOff);
    }
    // The hair is read although the hood hides it, so the viewer already holds the selected style
    // when it shows again.
    if (IsHairstyleKind(c.KindOf(s.selected_hairstyle_card))) {
        WearHairstyleNumber(ClampedHairstyleNumber(c, s.selected_hairstyle_card));
        LoadWorkingHair(ItemPictureName("hair", s.hairstyle_number, "_big"));
        HairViewer()->SetBitmap(hair_bitmap_);
        coloured->SetHitTest(false);
    }
    ResizeOutputImageViewer();
    coloured->setVisible(false);
    Layer(L::earrings)->setVisible(false);
    HairViewer()->setVisible(false);
    Layer(L::necklace)->setVisible(false);
}

// Applies the stored colour, turned by the stored hue, to the overlay. The on or off state is
// remembered, so setters can refresh the tint without switching it.
void DollLayers::SetColouredHairFill(bool enabled)
{
    PictureRectangle* coloured = Layer(L::coloured_hair);
    colour_.coloured_hair_fill_enabled = enabled;
    // The hue bar turns the panel's colour: the overlay covers the hair picture
    // underneath completely, so a hue on that alone would never be seen.
    coloured->effects().SetFillRgbEffect(enabled,
                                         QColor::fromRgba(HueTurnedColour(colour_.hair_colour, colour_.hair_hue)));
    coloured->EffectsChanged();
}

bool DollLayers::LoadWorkingHair(const std::string& name)
{
    // It starts as the picture worn: one that cannot be read leaves the hair
    // as it is, never a stale picture of another hairstyle or none at all.
    hair_bitmap_ = HairViewer()->bitmap();
    const bool read = pictures_.LoadBitmapFromResourceFile(hair_bitmap_, name);
    Read(L::hair, read);
    return read;
}

// Keeps the latest result for each layer: a later successful read clears an earlier failure.
void DollLayers::Read(DollLayerId layer, bool read)
{
    unread_[std::size_t(layer)] = !read;
}

// Only layers that show count, so a failed hat that is not worn does not make the answer false.
bool DollLayers::ShowsEveryPictureRead() const
{
    for (const DollLayerRow& row : DollLayerTable())
        if (unread_[std::size_t(row.id)] && Layer(row.id)->isVisible())
            return false;
    return true;
}

// Prepares the overlay for the new hairstyle while the fade runs beneath it. It ends hidden; the
// last tick of the fade shows it.
void DollLayers::LoadColoredHairRectangle()
{
    const auto& c = state_.catalogue;
    auto& s = state_.selection;
    PictureRectangle* coloured = Layer(L::coloured_hair);
    coloured->setVisible(true);
    // The fill is carried over only for a hairstyle or outfit card; with any other card it is
    // switched off below.
    bool was_enabled = false;
    if (IsHairstyleKind(c.KindOf(s.selected_hairstyle_card))) {
        WearHairstyleNumber(ClampedHairstyleNumber(c, s.selected_hairstyle_card));
        // With hair colour on, the black base is read, since that is the picture the tint is made
        // for; otherwise the natural one.
        Read(L::coloured_hair,
             pictures_.LoadBitmapFromResourceFile(
                 coloured_hair_bitmap_,
                 ItemPictureName("hair", s.hairstyle_number, colour_.hair_colour_on ? "_big_black" : "_big")));
        was_enabled = colour_.coloured_hair_fill_enabled;
        coloured->SetBitmap(coloured_hair_bitmap_);
        coloured->SetHitTest(false);
        LoadHairAccessory();
    }
    ResizeOutputImageViewer();
    // The overlay's effect is computed when it is next drawn, so nothing has
    // to be drawn in between: no event processing in the middle of a tap.
    SetColouredHairFill(was_enabled);
    coloured->setVisible(false);
}

// Empties the layer first, so the last hairstyle's accessory does not stay. A style without one
// counts as read, which clears any earlier failure.
void DollLayers::LoadHairAccessory()
{
    PictureRectangle* accessory = Layer(L::hair_accessory);
    const int n = state_.selection.hairstyle_number;
    accessory->ClearBitmap();
    if (HairstyleHasAccessory(n))
        Read(L::hair_accessory, LoadPicture(pictures_, accessory, HairAccessoryPictureName(n)));
    else
        Read(L::hair_accessory, true);
    ShowHairAccessory();
}

void DollLayers::ShowHairAccessory()
{
    PictureRectangle* accessory = Layer(L::hair_accessory);
    // isVisibleTo looks only up to the doll layer: the accessory follows the overlay's own state
    // even while the whole doll is hidden, when isVisible would be false.
    accessory->setVisible(Layer(L::coloured_hair)->isVisibleTo(&doll_layer_) && !accessory->bitmap().isNull());
}

// Gives both hair layers the selected style in one variant, "_big" or "_big_black", and fits the
// viewer to it again as the picture's size may differ.
void DollLayers::GiveHairPicture(const char* ending)
{
    ItemSelection& s = state_.selection;
    WearHairstyleNumber(ClampedHairstyleNumber(state_.catalogue, s.selected_hairstyle_card));
    Read(L::coloured_hair, LoadWorkingHair(ItemPictureName("hair", s.hairstyle_number, ending)));
    HairViewer()->SetBitmap(hair_bitmap_);
    Layer(L::coloured_hair)->SetBitmap(hair_bitmap_);
    ResizeOutputImageViewer();
}

void DollLayers::ColourTheEyes(bool on, const QColor& colour)
{
    PictureRectangle* eyes = Layer(L::coloured_eyes);
    colour_.eye_colour_on = on;
    eyes->setVisible(on);
    // The irises keep their place among the layers: above the lips, under a mask or a hat.
    eyes->effects().SetFillRgbEffect(on, colour);
    // Read here once after a reset; switching off and on again uses the bitmap the layer still
    // holds.
    if (on && !colour_.eye_picture_loaded) {
        Read(L::coloured_eyes, LoadPicture(pictures_, eyes, asset_name::colored_eyes));
        colour_.eye_picture_loaded = true;
    }
    eyes->EffectsChanged();
}

// Stores the colour and switches the fill on with it; whether the irises show is left to
// ColourTheEyes.
void DollLayers::SetEyeColour(const QColor& colour)
{
    PictureRectangle* eyes = Layer(L::coloured_eyes);
    colour_.eye_colour = colour.rgba();
    eyes->effects().SetFillRgbEffect(true, colour);
    eyes->EffectsChanged();
}

// Swaps the natural hair for the black base and tints it. The hue goes to the viewer as well as
// the overlay, so both hair layers turn together.
void DollLayers::ColourTheHair()
{
    colour_.hair_colour_on = true;
    PictureRectangle* coloured = Layer(L::coloured_hair);
    ImageViewer* viewer = HairViewer();
    coloured->setVisible(true);
    SetColouredHairFill(true);
    viewer->effects().SetHueAdjustEffect(true, colour_.hair_hue);
    viewer->EffectsChanged();
    viewer->ClearBitmap();
    coloured->ClearBitmap();
    if (IsHairstyleKind(state_.catalogue.KindOf(state_.selection.selected_hairstyle_card)))
        GiveHairPicture("_big_black");
    coloured->SetHitTest(false);
}

// Takes the tint and the hue off and puts the natural picture back. The chosen colour and hue stay
// stored for the next time.
void DollLayers::UncolourTheHair()
{
    colour_.hair_colour_on = false;
    PictureRectangle* coloured = Layer(L::coloured_hair);
    ImageViewer* viewer = HairViewer();
    coloured->setVisible(false);
    SetColouredHairFill(false);
    viewer->effects().SetHueAdjustEffect(false);
    viewer->EffectsChanged();
    if (IsHairstyleKind(state_.catalogue.KindOf(state_.selection.selected_hairstyle_card)))
        GiveHairPicture("_big");
    coloured->SetHitTest(false);
}

void DollLayers::SetHairColour(const QColor& colour)
{
    colour_.hair_colour = colour.rgba();
    // Passing the remembered state means that choosing a colour never switches the tint on by
    // itself.
    SetColouredHairFill(colour_.coloured_hair_fill_enabled);
}

void DollLayers::SetHairHue(double hue)
{
    ImageViewer* viewer = HairViewer();
    colour_.hair_hue = hue;
    // The hue is handed over with the effect's present on or off state, so it can be stored while
    // the colour is off.
    viewer->effects().SetHueAdjustEffect(viewer->effects().HueAdjustEnabled(), hue);
    viewer->EffectsChanged();
    SetColouredHairFill(colour_.coloured_hair_fill_enabled);
}

// The face is toned and the dark body shown over the white one. The tone is the last one stored,
// so an earlier blend comes back when the switch goes on again.
void DollLayers::DarkenTheSkin(bool on)
{
    PictureRectangle* face = Layer(L::face);
    PictureRectangle* dark = Layer(L::black_skin);
    colour_.skin_colour_on = on;
    if (on) {
        face->effects().SetSepiaEffect(true, colour_.face_sepia_amount);
        dark->setVisible(true);
        if (!colour_.skin_picture_loaded) {
            Read(L::black_skin, LoadPicture(pictures_, dark, asset_name::body_black));
            colour_.skin_picture_loaded = true;
        }
    } else {
        face->effects().SetSepiaEffect(false);
        dark->setVisible(false);
    }
    face->EffectsChanged();
    state_.events.Tell(&PlayEvents::SkinToneChanged);
}

void DollLayers::BlendDarkSkin(double face_sepia, double dark_body_opacity)
{
    // Set before the face's tone, because SetFaceSepia tells the listeners, and Skin() has to give
    // them both new values.
    Layer(L::black_skin)->setOpacity(dark_body_opacity);
    SetFaceSepia(face_sepia);
}

// Off gives the default tone whatever amounts are stored. A hidden dark body counts as opacity 0,
// even though its layer keeps the real value.
SkinTone DollLayers::Skin() const
{
    const PictureRectangle* dark = Layer(L::black_skin);
    if (!colour_.skin_colour_on)
        return {};
    return {colour_.face_sepia_amount, dark->isVisible() ? dark->opacity() : 0.0};
}

// Stores the amount even when the sepia is off; it then takes effect the next time DarkenTheSkin
// switches it on.
void DollLayers::SetFaceSepia(double amount)
{
    PictureRectangle* face = Layer(L::face);
    colour_.face_sepia_amount = amount;
    face->effects().SetSepiaEffect(face->effects().SepiaEnabled(), amount);
    face->EffectsChanged();
    state_.events.Tell(&PlayEvents::SkinToneChanged);
}

bool DollLayers::DarkSkinShown() const
{
    return Layer(L::black_skin)->isVisible();
}

bool DollLayers::EyesTinted() const
{
    return Layer(L::coloured_eyes)->effects().FillRgbEnabled();
}

void DollLayers::SetZorderOfLayers()
{
    // As they are stacked now: the order they were made in, until they are first set.
    std::vector<DollLayerId> now;
    for (const DollLayerRow& row : DollLayerTable())
        now.push_back(row.id);
    // A stable sort keeps layers of equal depth in table order, which matters before depths are
    // first given out.
    std::stable_sort(now.begin(), now.end(),
                     [this](DollLayerId a, DollLayerId b) { return Layer(a)->zValue() < Layer(b)->zValue(); });
    const std::vector<DollLayerId> order = ::SetZorderOfLayers(now);
    // Depths become 0, 1, 2 and so on, so the next call finds a clear order to start from.
    for (std::size_t z = 0; z < order.size(); ++z)
        Layer(order[z])->setZValue(double(z));
}

// Layers not marked for hiding keep their visibility, but each layer loses pointer input;
// GameEngineReady gives the lips theirs back. The new colour state also forgets that the tinted
// pictures were read, so they are read again on first use.
void DollLayers::Reset()
{
    for (const DollLayerRow& row : DollLayerTable()) {
        if (row.hidden_at_reset)
            Layer(row.id)->setVisible(false);
        Layer(row.id)->SetHitTest(false);
    }
    colour_ = ColourState{};
}

ScenePictureSizes DollLayers::PictureSizes() const
{
    ScenePictureSizes sizes;
    sizes.body = Layer(L::black_skin)->bitmap().size();
    sizes.face = Layer(L::face)->bitmap().size();
    sizes.eyes = Layer(L::eyes)->bitmap().size();
    sizes.colored_eyes = Layer(L::coloured_eyes)->bitmap().size();
    sizes.lips_bitmap = QSize(lips_bitmap_width_, lips_bitmap_height_);
    sizes.hair_viewer = HairViewer()->bitmap().size();
    return sizes;
}

// Applies a computed layout. Parts the layout leaves empty keep their present size and place.
void DollLayers::ApplyLayout(const SceneLayout& layout)
{
    ImageViewer* viewer = HairViewer();
    viewer->SetSize(layout.doll_layer_size.width(), layout.doll_layer_size.height());
    if (layout.hair_viewer_bitmap_scale)
        viewer->SetBitmapScale(*layout.hair_viewer_bitmap_scale);
    const QRectF full = layout.full_picture_rect;
    for (const DollLayerRow& row : DollLayerTable()) {
        if (!row.full_size)
            continue;
        Layer(row.id)->SetSize(full.width(), full.height());
        Layer(row.id)->SetPosition(full.x(), full.y());
    }
    if (layout.lips_rect) {
        lips_width_ = layout.lips_rect->width();
        lips_height_ = layout.lips_rect->height();
        Layer(L::lips)->SetSize(lips_width_, lips_height_);
        // The one place the lips' home is worked out: a new hairstyle puts them back here.
        lips_home_ = layout.lips_rect->topLeft();
        // Every layout that places the lips also ends a drag's effect: they return home from
        // wherever the player left them.
        PlaceLips(lips_home_->x(), lips_home_->y());
    }
    const auto place = [](PictureRectangle* control, const std::optional<QRectF>& rect) {
        if (!rect)
            return;
        control->SetSize(rect->width(), rect->height());
        control->SetPosition(rect->x(), rect->y());
    };
    place(Layer(L::eyes), layout.eyes_rect);
    place(Layer(L::coloured_eyes), layout.colored_eyes_rect);
}

double DollLayers::Depth() const
{
    return doll_layer_.Z();
}

QRectF DollLayers::SceneRect() const
{
    return doll_layer_.mapRectToScene(doll_layer_.boundingRect());
}

// Fits the viewer to the doll layer and its present bitmap. It must follow a change of bitmap, or
// the new hair would be drawn at the old one's scale.
void DollLayers::ResizeOutputImageViewer()
{
    ImageViewer* viewer = HairViewer();
    viewer->SetSize(doll_layer_.Width(), doll_layer_.Height());
    const auto scale = ::ResizeOutputImageViewer(QSizeF(viewer->Width(), viewer->Height()), viewer->bitmap().size());
    if (scale)
        viewer->SetBitmapScale(*scale);
}

// The viewer blends from its own bitmap towards the working picture. The stopwatch restarts before
// the timer, so the first tick measures this fade and not the last one.
void DollLayers::StartHairTransition()
{
    ImageViewer* viewer = HairViewer();
    viewer->SetTransition(true, hair_bitmap_);
    viewer->SetTransitionProgress(0);
    hair_transition_stopwatch_.Restart();
    TransitionEffectTimer.start();
}

void DollLayers::TransitionEffectTimerTimer()
{
    ImageViewer* viewer = HairViewer();
    const qint64 e = hair_transition_stopwatch_.ElapsedMilliseconds();
    // Progress is a percentage: half the transition time gives 50. The tick that ends the fade may
    // pass slightly more than 100.
    viewer->SetTransitionProgress(double(e) * 100 / hair_transition_ms_);
    if (e > hair_transition_ms_) {
        hair_transition_stopwatch_.Stop();
        TransitionEffectTimer.stop();
        Layer(L::coloured_hair)->setVisible(true);
        // The new hair becomes the viewer's own bitmap, as the transition that showed it is
        // switched off next.
        viewer->SetBitmap(coloured_hair_bitmap_);
        viewer->SetTransition(false, QImage());
        // Comes after the overlay was shown above, so a costume put on meanwhile hides it again.
        HideLipsAndHairForSpecialCases();
        state_.events.Tell(&PlayEvents::StripMayBeFree);
    }
}

// Hides the marked layers for the camera, or brings them back. The lips are left out on the way
// back because their visibility depends on the outfit.
void DollLayers::StepAsideForTheCamera(bool aside)
{
    for (const DollLayerRow& row : DollLayerTable())
        if (row.steps_aside_for_camera && (aside || row.id != L::lips))
            Layer(row.id)->setVisible(!aside);
    // The lips come back as the outfit allows: a costume or a make-up with lips of its own keeps them hidden.
    if (!aside)
        HideLipsAndHairForSpecialCases();
}

// Tint and visibility of the hair are reported apart, since during a fade the fill can be on while
// the overlay is hidden.
DollSnapshotScene DollLayers::SnapshotScene(bool camera_mode) const
{
    DollSnapshotScene scene;
    scene.camera_mode = camera_mode;
    scene.black_skin_visible = Layer(L::black_skin)->isVisible();
    scene.necklace_visible = Layer(L::necklace)->isVisible();
    scene.coloured_hair_on = Layer(L::coloured_hair)->effects().FillRgbEnabled();
    scene.coloured_hair_shown = Layer(L::coloured_hair)->isVisible();
    scene.coloured_eyes_on = Layer(L::coloured_eyes)->effects().FillRgbEnabled();
    scene.earrings_visible = Layer(L::earrings)->isVisible();
    scene.mask_visible = Layer(L::mask)->isVisible();
    return scene;
}

void DollLayers::PaintSnapshot(QImage& picture, QPoint origin, bool camera_mode)
{
    // Stored before the drawing starts, because Snapshot subtracts it from the place of each part.
    snapshot_origin_ = origin;
    DrawScreenshotOnBackground(picture, SnapshotScene(camera_mode), *this);
}

DollLayerShot DollLayers::Snapshot(DollLayerId part)
{
    PictureRectangle* layer = Layer(part);
    // The accessories come only while they show (they follow the coloured hair).
    if (part == L::hair_accessory && !layer->isVisible())
        return {};
    const ControlSnapshot shot = SnapshotOfControl(*layer);
    // A part at 300, 200 with the origin at 100, 50 lands at 200, 150 in the picture.
    return {shot.picture, shot.at - snapshot_origin_};
}

DollSnapshotGeometry DollLayers::SnapshotGeometry(const QRectF& photo_window) const
{
    DollSnapshotPictures pictures;
    pictures.face_picture_height = Layer(L::face)->bitmap().height();
    pictures.eyes_picture = Layer(L::eyes)->bitmap().size();
    return DollSnapshotBoxes(photo_window, pictures);
}

// Sorts the layers into those left out, such as the camera's, and those drawn even while hidden.
// In camera mode the second group is face, dress, eyes and lips.
DollPictureLayers DollLayers::SavedPictureLayers(bool camera_mode) const
{
    DollPictureLayers layers;
    layers.doll_layer = &doll_layer_;
    for (const DollLayerRow& row : DollLayerTable()) {
        if (!row.in_saved_picture)
            layers.left_out.insert(Layer(row.id));
        // In camera mode the camera shows in place of her own face and dress: the picture keeps the doll.
        else if (camera_mode && row.steps_aside_for_camera)
            layers.always_drawn.insert(Layer(row.id));
    }
    // At the doll pictures' own resolution, however small the window.
    const PictureRectangle* face = Layer(L::face);
    // A face picture 1500 high shown at 600 gives a scale of 2.5. Shown at 300 it would be 5 and
    // is held at 4; shown at 2000 it would be 0.75 and is raised to 1. The height test avoids a
    // division by zero.
    if (face->Height() > 0 && !face->bitmap().isNull())
        layers.scale = std::clamp(face->bitmap().height() / face->Height(), 1.0, 4.0);
    return layers;
}

void DollLayers::SettingsScreenOpened()
{
    Layer(L::lips)->SetHitTest(false);
}

void DollLayers::DialogClosed(bool by_yes)
{
    PictureRectangle* lips = Layer(L::lips);
    // With the tools open in camera mode the lips must not reappear over the player's face, so the
    // outfit rules below are skipped.
    if (state_.screens.tools_open() && state_.camera.camera_mode) {
        lips->setVisible(false);
        // No gives the lips their input back whatever the camera does; hidden, they take nothing.
        lips->SetHitTest(!by_yes);
        return;
    }
    HideLipsAndHairForSpecialCases();
    lips->SetHitTest(true);
}

// Answers a new volume with a kiss and its sound; a volume set before the engine is ready stays
// silent.
void DollLayers::EffectsVolumeSet()
{
    if (engine_ready_)
        LipsRectangleClick();
}

// Remembers where the drag begins. A press too soon after the last click is not taken, and the
// former point stays.
void DollLayers::LipsRectangleMouseDown(QPointF at)
{
    if (state_.press.press_debounce_stopwatch.ElapsedMilliseconds() >= state_.press.click_threshold_ms)
        state_.press.press_point = at;
}

void DollLayers::LipsRectangleMouseMove(Qt::MouseButtons buttons, QPointF at)
{
    if (!Layer(L::lips)->HitTest() || !(buttons & Qt::LeftButton))
        return;
    // The difference is added to the lips' present place on each move, so the pointer has to be
    // given in the lips' own coordinates.
    const double dx = at.x() - state_.press.press_point.x();
    const double dy = at.y() - state_.press.press_point.y();
    const auto& m = state_.metrics;
    // Tests the lips' left edge: in a layout 800 wide it may lie from 40 to 760. A move that
    // breaks either axis's limit is dropped whole, not shortened.
    if (lips_x_ + dx + lips_drag_margin > m.layout_width || lips_x_ + dx < lips_drag_margin)
        return;
    if (lips_y_ + dy + lips_drag_margin > m.layout_height || lips_y_ + dy < lips_drag_margin)
        return;
    PlaceLips(lips_x_ + RoundHalfEven(dx), lips_y_ + RoundHalfEven(dy));
}

// Keeps the stored place and the layer's position equal; the drag reckons from the stored one.
void DollLayers::PlaceLips(int x, int y)
{
    lips_x_ = x;
    lips_y_ = y;
    Layer(L::lips)->SetPosition(x, y);
}

void DollLayers::LipsRectangleClick()
{
    // Starts the waiting time that LipsRectangleMouseDown checks.
    state_.press.press_debounce_stopwatch.Restart();
    Kiss();
    state_.sound_request.Request(SoundEffect::pick);
}

// Starts the kiss from its first frame, also when one is still running. Without frames it does
// nothing, so it may be called before they are loaded.
void DollLayers::Kiss()
{
    if (lips_frames_.empty())
        return;
    lips_stopwatch_.Restart();
    Layer(L::lips)->SetBitmap(lips_frames_.front());
    LipsBitmapListAnimation.start();
}

void DollLayers::LipsBitmapListAnimationTick()
{
    const qint64 e = lips_stopwatch_.ElapsedMilliseconds();
    // At 500 ms this gives 500 * 43 / 1000 = 21. At 1000 ms it would give 43, one past the end,
    // and is held at 42.
    const int frame = int(std::min<qint64>(lips_frame_count - 1, e * lips_frame_count / lips_animation_ms));
    // When the strip gave fewer frames, the last one shown simply stays until the time is up.
    if (frame < int(lips_frames_.size()))
        Layer(L::lips)->SetBitmap(lips_frames_[frame]);
    if (e >= lips_animation_ms)
        LipsBitmapListAnimation.stop();
}
