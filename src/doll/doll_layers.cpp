// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doll/doll_layers.h"

#include "assets/asset_names.h"
#include "assets/item_categories.h"
#include "doll/doll_layer_table.h"
#include "layout/doll_layer_order.h"
#include "layout/hair_viewer_fit.h"
#include "layout/scene_layout.h"
#include "ui/image_viewer.h"
#include "ui/load_picture.h"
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
    for (const DollLayerRow& row : DollLayerTable()) {
        const QString name = QString::fromLatin1(row.design_name);
        // The hairstyle's layer also runs the blur that fades a new one in.
        PictureRectangle* layer = row.id == DollLayerId::hair ? new ImageViewer(name, &doll_layer)
                                                               : new PictureRectangle(name, &doll_layer);
        layer->SetTightBounds(row.tight_bounds);
        layers_[std::size_t(row.id)] = layer;
    }
    using L = DollLayerId;
    HairImageViewer = static_cast<ImageViewer*>(Layer(L::hair));
    ColoredHairRectangle = Layer(L::coloured_hair);
    HairAccessoryRectangle = Layer(L::hair_accessory);
    FaceRectangle = Layer(L::face);
    DressRectangle = Layer(L::dress);
    EyesRectangle = Layer(L::eyes);
    LipsRectangle = Layer(L::lips);
    ColoredEyesRectangle = Layer(L::coloured_eyes);
    BlackSkinRectangle = Layer(L::black_skin);
    MaskRectangle = Layer(L::mask);
    MakeUpRectangle = Layer(L::make_up);
    EarringsRectangle = Layer(L::earrings);
    NecklaceRectangle = Layer(L::necklace);
    HatRectangle = Layer(L::hat);
    CameraRectangle = Layer(L::camera);

    // The lips and their kiss come with the program, not with the pack.
    const QImage lips(QStringLiteral(":/form/lips.png"));
    LipsRectangle->SetBitmap(lips.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    LipsRectangle->SetSize(lips.width(), lips.height());
    lips_bitmap_width = lips.width();
    lips_bitmap_height = lips.height();
    LipsRectangle->SetPointerHandler(this);
    LipsRectangle->setCursor(Qt::PointingHandCursor);

    // The accessories come and go with the hair: under the costume, during a
    // new hairstyle's fade-in, with the hair colour's own steps.
    connect(ColoredHairRectangle, &QGraphicsObject::visibleChanged, this, &DollLayers::ShowHairAccessory);

    TransitionEffectTimer.setInterval(20);
    connect(&TransitionEffectTimer, &QTimer::timeout, this, &DollLayers::TransitionEffectTimerTimer);
    LipsBitmapListAnimation.setInterval(lips_animation_ms / lips_frame_count);
    connect(&LipsBitmapListAnimation, &QTimer::timeout, this, &DollLayers::LipsBitmapListAnimationTick);
    state_.events.Subscribe(this);
}

DollLayers::~DollLayers()
{
    state_.events.Unsubscribe(this);
}

void DollLayers::IconHeld(IconHold hold)
{
    if (hold.lips)
        LipsRectangle->SetHitTest(false);
}

void DollLayers::IconLetGo(IconHold hold)
{
    if (hold.lips)
        LipsRectangle->SetHitTest(true);
}

bool DollLayers::CostumeWorn() const
{
    const auto& c = state_.catalogue;
    return state_.selection.selected_dress_card - c.dresses_start_index == CardCatalogue::costume_dress_number;
}

PictureRectangle* DollLayers::Layer(DollLayerId id) const
{
    return layers_[std::size_t(id)];
}

void DollLayers::LoadItemPicture(const ItemCategory& category, int number)
{
    LoadPicture(pictures_, Layer(category.layer), ItemPictureName(category.family, number, "_big"));
}

std::vector<std::string> DollLayers::BodyAndEyesPictureNames()
{
    return {asset_name::colored_eyes, asset_name::eyes, asset_name::body_black, asset_name::body_white};
}

void DollLayers::LoadBodyAndEyes()
{
    // The kiss's frames come with the program; only the first tap shows them.
    if (lips_frames_.empty())
        lips_frames_ = CutFrames(QImage(QStringLiteral(":/form/lips_frames.png"))
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                 QSize(lips_bitmap_width, lips_bitmap_height));
    LoadPicture(pictures_, ColoredEyesRectangle, asset_name::colored_eyes);
    LoadPicture(pictures_, EyesRectangle, asset_name::eyes);
    LoadPicture(pictures_, BlackSkinRectangle, asset_name::body_black);
    pictures_.LoadBitmapFromResourceFile(white_body_bitmap, asset_name::body_white);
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
    if (colour.hair_colour_on) {
        colour.hair_colour_on = false;
        state_.events.Tell(&PlayEvents::HairColourForcedOff);
    }
    const int kind = c.KindOf(s.selected_hairstyle_card);
    if (kind == kind_hairstyle || kind == kind_outfit) {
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
    if (kind == kind_hairstyle || kind == kind_outfit) {
        s.hairstyle_number = ClampedHairstyleNumber(c, s.selected_hairstyle_card);
        pictures_.LoadBitmapFromResourceFile(
            coloured_hair_bitmap,
            ItemPictureName("hair", s.hairstyle_number, colour.hair_colour_on ? "_big_black" : "_big"));
        was_enabled = colour.coloured_hair_fill_enabled;
        ColoredHairRectangle->SetBitmap(coloured_hair_bitmap);
        ColoredHairRectangle->SetHitTest(false);
        LoadHairAccessory();
    }
    ResizeOutputImageViewer();
    // The overlay's effect is computed when it is next drawn, so nothing has
    // to be drawn in between: no event processing in the middle of a tap.
    SetColouredHairFill(was_enabled);
    ColoredHairRectangle->setVisible(false);
}

void DollLayers::LoadHairAccessory()
{
    const int n = state_.selection.hairstyle_number;
    HairAccessoryRectangle->ClearBitmap();
    if (HairstyleHasAccessory(n))
        LoadPicture(pictures_, HairAccessoryRectangle, HairAccessoryPictureName(n));
    ShowHairAccessory();
}

void DollLayers::ShowHairAccessory()
{
    HairAccessoryRectangle->setVisible(ColoredHairRectangle->isVisibleTo(&doll_layer_)
                                       && !HairAccessoryRectangle->bitmap().isNull());
}

void DollLayers::SetZorderOfLayers()
{
    // As they are stacked now: the order they were made in, until they are first set.
    std::vector<DollLayerId> now;
    for (const DollLayerRow& row : DollLayerTable())
        now.push_back(row.id);
    std::stable_sort(now.begin(), now.end(),
                     [this](DollLayerId a, DollLayerId b) { return Layer(a)->zValue() < Layer(b)->zValue(); });
    const std::vector<DollLayerId> order = ::SetZorderOfLayers(now);
    for (std::size_t z = 0; z < order.size(); ++z)
        Layer(order[z])->setZValue(double(z));
}

void DollLayers::Reset()
{
    for (const DollLayerRow& row : DollLayerTable()) {
        if (row.hidden_at_reset)
            Layer(row.id)->setVisible(false);
        Layer(row.id)->SetHitTest(false);
    }
    colour = ColourState{};
}

ScenePictureSizes DollLayers::PictureSizes() const
{
    ScenePictureSizes sizes;
    sizes.body = BlackSkinRectangle->bitmap().size();
    sizes.face = FaceRectangle->bitmap().size();
    sizes.eyes = EyesRectangle->bitmap().size();
    sizes.colored_eyes = ColoredEyesRectangle->bitmap().size();
    sizes.lips_bitmap = QSize(lips_bitmap_width, lips_bitmap_height);
    sizes.hair_viewer = HairImageViewer->bitmap().size();
    return sizes;
}

void DollLayers::ApplyLayout(const SceneLayout& layout)
{
    HairImageViewer->SetSize(layout.doll_layer_size.width(), layout.doll_layer_size.height());
    if (layout.hair_viewer_bitmap_scale)
        HairImageViewer->SetBitmapScale(*layout.hair_viewer_bitmap_scale);
    const QRectF full = layout.full_picture_rect;
    for (const DollLayerRow& row : DollLayerTable()) {
        if (!row.full_size)
            continue;
        Layer(row.id)->SetSize(full.width(), full.height());
        Layer(row.id)->SetPosition(full.x(), full.y());
    }
    if (layout.lips_rect) {
        lips_width = layout.lips_rect->width();
        lips_height = layout.lips_rect->height();
        LipsRectangle->SetSize(lips_width, lips_height);
        PlaceLips(layout.lips_rect->x(), layout.lips_rect->y());
    }
    const auto place = [](PictureRectangle* control, const std::optional<QRectF>& rect) {
        if (!rect)
            return;
        control->SetSize(rect->width(), rect->height());
        control->SetPosition(rect->x(), rect->y());
    };
    place(EyesRectangle, layout.eyes_rect);
    place(ColoredEyesRectangle, layout.colored_eyes_rect);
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

void DollLayers::SettingsScreenOpened()
{
    LipsRectangle->SetHitTest(false);
}

void DollLayers::DialogClosed(bool by_yes)
{
    if (state_.screens.tools_open() && state_.camera.camera_mode) {
        LipsRectangle->setVisible(false);
        // No gives the lips their input back whatever the camera does; hidden, they take nothing.
        LipsRectangle->SetHitTest(!by_yes);
        return;
    }
    HideLipsAndHairForSpecialCases();
    LipsRectangle->SetHitTest(true);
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
    state_.sound_request.Request(SoundEffect::pick);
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
