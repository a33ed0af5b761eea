#include "doll/doll_layers.h"

#include "assets/asset_names.h"
#include "layout/doll_layer_order.h"
#include "layout/hair_viewer_fit.h"
#include "ui/image_viewer.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"

#include <QCursor>

#include <algorithm>
#include <cmath>

namespace {

constexpr int lips_frame_count = 43;
constexpr int lips_frame_columns = 5;
constexpr int lips_animation_ms = 1000;
// Keeps the lips this far inside the layout's edges while dragged.
constexpr double lips_drag_margin = 40;

std::vector<QImage> CutFrames(const QImage& strip, QSize frame)
{
    std::vector<QImage> frames;
    if (frame.isEmpty())
        return frames;
    for (int i = 0; i < lips_frame_count; ++i) {
        const QRect cell((i % lips_frame_columns) * frame.width(), (i / lips_frame_columns) * frame.height(),
                         frame.width(), frame.height());
        if (!strip.rect().contains(cell))
            break;
        frames.push_back(strip.copy(cell));
    }
    return frames;
}

}  // namespace

bool MakeupHasOwnLips(int m)
{
    switch (m) {
    case 2: case 4: case 7: case 8: case 9: case 10: case 12: case 13: case 14: case 15: case 16: return true;
    default: return false;
    }
}

void CheckIfSelectionsOfFeaturesAreValid(const CardCatalogue& c, ItemSelection& s)
{
    const auto first_of_kind = [&c](int kind) {
        for (int card = 1; card <= c.card_catalogue_size; ++card)
            if (c.KindOf(card) == kind)
                return card;
        return -1;
    };
    const int hair_kind = c.KindOf(s.selected_hairstyle_card);
    if (hair_kind != kind_hairstyle && hair_kind != kind_outfit && hair_kind != 3)
        s.selected_hairstyle_card = first_of_kind(kind_hairstyle);
    const auto repair = [&](int& card, int kind) {
        if (card != -1 && c.KindOf(card) != kind)
            card = first_of_kind(kind);
    };
    repair(s.special_hairstyle_card, kind_outfit);
    repair(s.selected_mask_card, kind_mask);
    repair(s.selected_makeup_card, kind_makeup);
    repair(s.selected_earrings_card, kind_earrings);
    repair(s.selected_necklace_card, kind_necklace);
}

int ClampedHairstyleNumber(const CardCatalogue& c, int card)
{
    const int n = card - c.hairstyles_start_index;
    return n < 1 || n > c.number_of_hairstyles ? 1 : n;
}

DollLayers::DollLayers(GameState& state, PictureSource& pictures, SceneLayer& doll_layer)
    : hair_transition_stopwatch(*state.clock),
      state_(state),
      pictures_(pictures),
      doll_layer_(doll_layer),
      lips_stopwatch_(*state.clock)
{
    const auto layer = [&doll_layer](const char* name) {
        return new PictureRectangle(QString::fromLatin1(name), &doll_layer);
    };
    HairImageViewer = new ImageViewer(QStringLiteral("HairImageViewer"), &doll_layer);
    ColoredHairRectangle = layer("ColoredHairRectangle");
    FaceRectangle = layer("FaceRectangle");
    DressRectangle = layer("DressRectangle");
    EyesRectangle = layer("EyesRectangle");
    LipsRectangle = layer("LipsRectangle");
    ColoredEyesRectangle = layer("ColoredEyesRectangle");
    BlackSkinRectangle = layer("BlackSkinRectangle");
    MaskRectangle = layer("MaskRectangle");
    MakeUpRectangle = layer("MakeUpRectangle");
    EarringsRectangle = layer("EarringsRectangle");
    NecklaceRectangle = layer("NecklaceRectangle");
    HatRectangle = layer("HatRectangle");
    CameraRectangle = layer("CameraRectangle");
    StartImage = layer("StartImage");

    // The lips and their kiss come with the program, not with the pack.
    const QImage lips(QStringLiteral(":/form/lips.png"));
    LipsRectangle->SetBitmap(lips.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    LipsRectangle->SetSize(lips.width(), lips.height());
    lips_bitmap_width = lips.width();
    lips_bitmap_height = lips.height();
    lips_frames_ = CutFrames(QImage(QStringLiteral(":/form/lips_frames.png"))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                             lips.size());
    LipsRectangle->OnMouseDown = [this](PictureRectangle*, Qt::MouseButton, QPointF at) { LipsRectangleMouseDown(at); };
    LipsRectangle->OnMouseMove = [this](PictureRectangle*, Qt::MouseButtons b, QPointF at) {
        LipsRectangleMouseMove(b, at);
    };
    LipsRectangle->OnClick = [this](PictureRectangle*) { LipsRectangleClick(); };
    LipsRectangle->setCursor(Qt::PointingHandCursor);

    TransitionEffectTimer.setInterval(20);
    connect(&TransitionEffectTimer, &QTimer::timeout, this, &DollLayers::TransitionEffectTimerTimer);
    LipsBitmapListAnimation.setInterval(lips_animation_ms / lips_frame_count);
    connect(&LipsBitmapListAnimation, &QTimer::timeout, this, &DollLayers::LipsBitmapListAnimationTick);
}

DollLayers::~DollLayers() = default;

bool DollLayers::CostumeWorn() const
{
    const auto& c = state_.catalogue;
    return state_.selection.selected_dress_card - c.dresses_start_index == CardCatalogue::costume_dress_number;
}

void DollLayers::LoadItemPicture(PictureRectangle* layer, const char* family, int number)
{
    QImage bitmap = layer->bitmap();
    const qint64 before = bitmap.cacheKey();
    pictures_.LoadBitmapFromResourceFile(bitmap, ItemPictureName(family, number, "_big"));
    if (bitmap.cacheKey() != before)
        layer->SetBitmap(bitmap);
}

void DollLayers::HideLipsAndHairForSpecialCases()
{
    const auto& c = state_.catalogue;
    auto& s = state_.selection;
    const int m = s.selected_makeup_card - c.makeups_start_index;
    const bool costume = CostumeWorn();
    LipsRectangle->setVisible(!costume && !(s.selected_makeup_card != -1 && MakeupHasOwnLips(m)));
    if (!costume) {
        ColoredHairRectangle->setVisible(true);
        HairImageViewer->setVisible(true);
        EarringsRectangle->setVisible(s.selected_earrings_card != -1);
        NecklaceRectangle->setVisible(s.selected_necklace_card != -1);
        return;
    }
    // The costume's hood covers hair, ears and neck, and hair colour goes off with it.
    colour.hair_colour_on = false;
    if (OnHairColourForcedOff)
        OnHairColourForcedOff();
    const int kind = c.KindOf(s.selected_hairstyle_card);
    if (kind == kind_hairstyle || kind == 1 || kind == kind_outfit) {
        s.hairstyle_number = ClampedHairstyleNumber(c, s.selected_hairstyle_card);
        pictures_.LoadBitmapFromResourceFile(hair_bitmap, ItemPictureName("hair", s.hairstyle_number, "_big"));
        HairImageViewer->SetBitmap(hair_bitmap);
        ColoredHairRectangle->SetHitTest(false);
    }
    ResizeOutputImageViewer();
    ColoredHairRectangle->setVisible(false);
    EarringsRectangle->setVisible(false);
    HairImageViewer->setVisible(false);
    NecklaceRectangle->setVisible(false);
}

void DollLayers::SetColouredHairFill(bool enabled)
{
    colour.coloured_hair_fill_enabled = enabled;
    ColoredHairRectangle->effects().SetFillRgbEffect(enabled, QColor::fromRgba(colour.hair_colour));
    ColoredHairRectangle->EffectsChanged();
}

void DollLayers::LoadColoredHairRectangle()
{
    const auto& c = state_.catalogue;
    auto& s = state_.selection;
    ColoredHairRectangle->setVisible(true);
    bool was_enabled = false;
    const int kind = c.KindOf(s.selected_hairstyle_card);
    if (kind == kind_hairstyle || kind == 1 || kind == kind_outfit) {
        s.hairstyle_number = ClampedHairstyleNumber(c, s.selected_hairstyle_card);
        pictures_.LoadBitmapFromResourceFile(
            coloured_hair_bitmap,
            ItemPictureName("hair", s.hairstyle_number, colour.hair_colour_on ? "_big_black" : "_big"));
        was_enabled = colour.coloured_hair_fill_enabled;
        ColoredHairRectangle->SetBitmap(coloured_hair_bitmap);
        ColoredHairRectangle->SetHitTest(false);
    }
    ResizeOutputImageViewer();
    // The overlay's effect is computed when it is next drawn, so nothing has
    // to be drawn in between: no event processing in the middle of a tap.
    SetColouredHairFill(was_enabled);
    ColoredHairRectangle->setVisible(false);
}

void DollLayers::CheckIfSelectionsOfFeaturesAreValid()
{
    ::CheckIfSelectionsOfFeaturesAreValid(state_.catalogue, state_.selection);
}

void DollLayers::SetZorderOfLayers()
{
    std::vector<PictureRectangle*> children;
    for (QGraphicsItem* item : doll_layer_.childItems())
        if (auto* picture = dynamic_cast<PictureRectangle*>(item))
            children.push_back(picture);
    std::stable_sort(children.begin(), children.end(),
                     [](const PictureRectangle* a, const PictureRectangle* b) { return a->zValue() < b->zValue(); });
    std::vector<std::string> names;
    for (const PictureRectangle* child : children)
        names.push_back(child->objectName().toStdString());
    const std::vector<std::string> order = ::SetZorderOfLayers(names);
    for (std::size_t z = 0; z < order.size(); ++z)
        for (PictureRectangle* child : children)
            if (child->objectName().toStdString() == order[z])
                child->setZValue(double(z));
}

void DollLayers::ResizeOutputImageViewer()
{
    HairImageViewer->SetSize(doll_layer_.Width(), doll_layer_.Height());
    const auto scale = ::ResizeOutputImageViewer(QSizeF(HairImageViewer->Width(), HairImageViewer->Height()),
                                                 HairImageViewer->bitmap().size());
    if (scale)
        HairImageViewer->SetBitmapScale(*scale);
}

void DollLayers::StartHairTransition()
{
    HairImageViewer->SetTransition(true, hair_bitmap);
    HairImageViewer->SetTransitionProgress(0);
    hair_transition_stopwatch.Restart();
    TransitionEffectTimer.start();
}

void DollLayers::TransitionEffectTimerTimer()
{
    const qint64 e = hair_transition_stopwatch.ElapsedMilliseconds();
    HairImageViewer->SetTransitionProgress(double(e) * 100 / hair_transition_ms);
    if (e > hair_transition_ms) {
        hair_transition_stopwatch.Stop();
        TransitionEffectTimer.stop();
        ColoredHairRectangle->setVisible(true);
        HairImageViewer->SetBitmap(coloured_hair_bitmap);
        HairImageViewer->SetTransition(false, QImage());
        HideLipsAndHairForSpecialCases();
    }
}

void DollLayers::LipsRectangleMouseDown(QPointF at)
{
    if (state_.press.press_debounce_stopwatch.ElapsedMilliseconds() >= state_.press.click_threshold_ms)
        state_.press.press_point = at;
}

void DollLayers::LipsRectangleMouseMove(Qt::MouseButtons buttons, QPointF at)
{
    if (!LipsRectangle->HitTest() || !(buttons & Qt::LeftButton))
        return;
    const double dx = at.x() - state_.press.press_point.x();
    const double dy = at.y() - state_.press.press_point.y();
    const auto& m = state_.metrics;
    if (lips_x + dx + lips_drag_margin > m.layout_width || lips_x + dx < lips_drag_margin)
        return;
    if (lips_y + dy + lips_drag_margin > m.layout_height || lips_y + dy < lips_drag_margin)
        return;
    PlaceLips(lips_x + RoundHalfEven(dx), lips_y + RoundHalfEven(dy));
}

void DollLayers::PlaceLips(int x, int y)
{
    lips_x = x;
    lips_y = y;
    LipsRectangle->SetPosition(x, y);
}

void DollLayers::LipsRectangleClick()
{
    state_.press.press_debounce_stopwatch.Restart();
    StartLipsAnimation();
    state_.sound_request = 5;
}

void DollLayers::StartLipsAnimation()
{
    if (lips_frames_.empty())
        return;
    lips_stopwatch_.Restart();
    LipsRectangle->SetBitmap(lips_frames_.front());
    LipsBitmapListAnimation.start();
}

void DollLayers::LipsBitmapListAnimationTick()
{
    const qint64 e = lips_stopwatch_.ElapsedMilliseconds();
    const int frame = int(std::min<qint64>(lips_frame_count - 1, e * lips_frame_count / lips_animation_ms));
    if (frame < int(lips_frames_.size()))
        LipsRectangle->SetBitmap(lips_frames_[frame]);
    if (e >= lips_animation_ms)
        LipsBitmapListAnimation.stop();
}
