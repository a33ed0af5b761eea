#include "app/curlywink_main_form.h"

#include "assets/asset_names.h"
#include "cards/card_strip.h"
#include "cards/hand_point_hint.h"
#include "doll/doll_layers.h"
#include "layout/scene_layout.h"
#include "settings/saved_settings.h"
#include "ui/image_viewer.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"
#include "ui/warning_callout.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb window_colour = 0xFFFFF0F3;
// The form as designed: the size the window opens at and the doll layer's
// height in that design, from which the start picture's pulse limits come.
constexpr int design_width = 1280;
constexpr int design_height = 720;
constexpr double design_doll_layer_height = design_height * (19.0 / 11.0) * 0.56;

const char* const missing_pack_text =
    "Error: expansion pack is missing.\r\nYou need to download the expansion pack.";

}  // namespace

CurlywinkMainForm::CurlywinkMainForm(MainFormServices services, QWidget* parent)
    : QGraphicsView(parent),
      clock_(services.clock ? *services.clock : SteadyClock::Instance()),
      own_memory_(services.memory ? nullptr : std::make_unique<SystemPhysicalMemory>()),
      memory_(services.memory ? *services.memory : *own_memory_),
      folder_roots_(services.folder_roots ? *services.folder_roots : SystemFolderRoots()),
      state_(clock_)
{
    setWindowTitle(QStringLiteral("Curlywink"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setOptimizationFlags(QGraphicsView::DontSavePainterState);
    setMouseTracking(true);
    state_.catalogue = MakeCardCatalogue();
    decode_pool_.setMaxThreadCount(2);
    sound_ = std::make_unique<SoundSystem>(static_cast<SoundHost&>(*this), clock_,
                                           services.use_sound_device ? SoundOutput::Device::Default
                                                                     : SoundOutput::Device::None);
    BuildScene();
    resize(design_width, design_height);
    Form3DCreate();
}

CurlywinkMainForm::~CurlywinkMainForm() = default;

void CurlywinkMainForm::BuildScene()
{
    scene_ = new QGraphicsScene(this);
    scene_->setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(scene_);

    BackgroundImage3D = new PictureRectangle(QStringLiteral("BackgroundImage3D"));
    BackgroundImage3D->setZValue(-1000);
    scene_->addItem(BackgroundImage3D);

    // Back to front: background, doll, tools, cards.
    OutputImageLayer3D = new SceneLayer(QStringLiteral("OutputImageLayer3D"));
    OutputImageLayer3D->SetZ(0);
    scene_->addItem(OutputImageLayer3D);
    ToolsLayer3D = new SceneLayer(QStringLiteral("ToolsLayer3D"));
    ToolsLayer3D->SetZ(-50);
    scene_->addItem(ToolsLayer3D);
    HairStylesLayout3D = new SceneLayer(QStringLiteral("HairStylesLayout3D"));
    HairStylesLayout3D->setZValue(100);
    scene_->addItem(HairStylesLayout3D);

    doll_ = std::make_unique<DollLayers>(state_, *this, *OutputImageLayer3D);
    strip_ = std::make_unique<CardStrip>(state_, *this, *HairStylesLayout3D);
    hint_ = std::make_unique<HandPointHint>(state_, *this, *strip_);
    card_interaction_ =
        std::make_unique<CardInteraction>(state_, *this, *strip_, *doll_, *hint_, static_cast<CardInteractionHost&>(*this));
    strip_->OnFaceCreated = [this](PictureRectangle* face) { card_interaction_->Attach(face); };
    strip_->CheckSelections = [this] { doll_->CheckIfSelectionsOfFeaturesAreValid(); };
    strip_->OnPageTurnFinished = [this] { PageTurnFinished(); };
    strip_->ToolsIconPosition = [this] { return ToolsIconRectangle->pos(); };
    strip_->DollLayerZ = [this] { return OutputImageLayer3D->Z(); };
    hint_->OnEnded = [this] { SetToolsIconHitTest(true); };

    PictureRectangle* start = doll_->StartImage;
    start->setVisible(false);
    const QImage start_picture(QStringLiteral(":/form/start_image.png"));
    start->SetBitmap(start_picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    start->SetSize(start_picture.width(), start_picture.height());
    start->OnMouseDown = [this](PictureRectangle*, Qt::MouseButton, QPointF) { StartImageMouseDown(); };

    ToolsIconRectangle = new PictureRectangle(QStringLiteral("ToolsIconRectangle"), ToolsLayer3D);
    ToolsIconRectangle->setVisible(false);
    ToolsIconRectangle->setCursor(Qt::PointingHandCursor);

    SoundMuteIconRectangle = new PictureRectangle(QStringLiteral("SoundMuteIconRectangle"), ToolsLayer3D);
    SoundMuteIconRectangle->setVisible(false);
    // The volume bars wait hidden for the settings screen.
    BackgroundMusicTrackBar = new QSlider(Qt::Horizontal, this);
    SoundEffectsTrackBar = new QSlider(Qt::Horizontal, this);
    for (QSlider* bar : {BackgroundMusicTrackBar, SoundEffectsTrackBar}) {
        bar->setRange(0, SoundEngine::kTrackBarSteps);
        bar->hide();
    }
    SoundEffectsTrackBar->setTracking(false);  // its sample plays when the bar is let go
    connect(BackgroundMusicTrackBar, &QSlider::valueChanged, this, [this](int v) {
        sound_->Engine().BackgroundMusicVolumeTrackBarChange(SoundEngine::TrackBarToVolume(v));
    });
    connect(SoundEffectsTrackBar, &QSlider::valueChanged, this, [this](int v) {
        sound_->Engine().SoundEffectsVolumeTrackBarChange(SoundEngine::TrackBarToVolume(v));
    });

    WarningCalloutRectangle = new WarningCallout(ToolsLayer3D);
    WarningCalloutRectangle->setZValue(1000);

    OutputImageLayer3D->SetSize(design_doll_layer_height * ScreenMetrics::doll_aspect, design_doll_layer_height);
    OutputImageLayer3D->SetPosition(design_width / 2.0, design_height / 2.0);
    for (SceneLayer* full : {ToolsLayer3D, HairStylesLayout3D}) {
        full->SetSize(design_width, design_height);
        full->SetPosition(design_width / 2.0, design_height / 2.0);
    }
    // The callout sits in the middle of the tools layer, whatever its size.
    ToolsLayer3D->OnResized = [this](SceneLayer* layer) {
        WarningCalloutRectangle->setPos((layer->Width() - WarningCallout::width) / 2,
                                        (layer->Height() - WarningCallout::height) / 2);
    };
    ToolsLayer3D->OnResized(ToolsLayer3D);

    StartImageTimer.setInterval(30);
    connect(&StartImageTimer, &QTimer::timeout, this, &CurlywinkMainForm::StartImageTimerTimer);
    WarningTimer.setInterval(100);
    connect(&WarningTimer, &QTimer::timeout, this, &CurlywinkMainForm::WarningTimerTimer);
    BackgroundMusicTimer.setInterval(SoundEngine::kTimerIntervalMs);
    connect(&BackgroundMusicTimer, &QTimer::timeout, this, &CurlywinkMainForm::BackgroundMusicTimerTimer);
}

void CurlywinkMainForm::Form3DCreate()
{
    DollLayers& d = *doll_;
    // Catalogue constants and the selection's start values.
    state_.catalogue = MakeCardCatalogue();
    state_.selection = ItemSelection{};
    warning_.Hide();
    ApplyWarningCallout();
    folders_ = GameFolders{};

    memory_budget_.total_physical_memory_mb = GetMemoryTotalPhys(memory_);
    if (const auto warning = MemoryCheck(memory_budget_.total_physical_memory_mb))
        ShowWarning(warning->text, warning->display_ticks);

    state_.press.click_threshold_ms = 500;
    state_.dialog_state = dialog_start_screen;
    state_.sound_request = -1;
    sound_->Engine().ApplyVolumes();
    BackgroundMusicTimer.stop();
    setBackgroundBrush(QColor::fromRgba(window_colour));
    scene_->setBackgroundBrush(QColor::fromRgba(window_colour));

    state_.metrics = ScreenMetrics{};
    state_.metrics.title_bar_height = frameGeometry().height() - geometry().height();
    GetScreenSize();
    d.SetZorderOfLayers();
    state_.metrics.screen_scale = 1.0;
    d.colour = ColourState{};

    // Only the doll's own pictures are laid out; none takes the pointer yet.
    for (PictureRectangle* hidden : {d.ColoredEyesRectangle, d.EyesRectangle, d.BlackSkinRectangle,
                                     d.CameraRectangle, d.MaskRectangle, d.MakeUpRectangle, d.HatRectangle,
                                     d.NecklaceRectangle, d.EarringsRectangle, d.LipsRectangle})
        hidden->setVisible(false);
    for (QGraphicsItem* item : OutputImageLayer3D->childItems())
        if (auto* picture = dynamic_cast<PictureRectangle*>(item))
            picture->SetHitTest(false);
    ToolsIconRectangle->SetHitTest(true);

    // The start picture waits, half its drawn size, until the engine is ready.
    PictureRectangle* start = d.StartImage;
    start->SetHitTest(false);
    start->SetSize(start->Width() / 2, start->Height() / 2);
    start->setCursor(Qt::PointingHandCursor);
    // The pulse limits come from the doll layer as designed; the start
    // screen's own layout does not change them.
    layout_state_.start_pulse_min_width =
        RoundHalfEven(OutputImageLayer3D->Height() * ScreenMetrics::start_pulse_unit * 60);
    layout_state_.start_pulse_max_height =
        RoundHalfEven(OutputImageLayer3D->Height() * ScreenMetrics::start_pulse_unit * 150);

    game_engine_initialized_ = false;
    resize_handler_attached_ = false;

    folders_ = DeriveGameFolders(folder_roots_);
    StartImageTimer.start();
}

void CurlywinkMainForm::Form3DShow()
{
    if (const QScreen* screen = this->screen()) {
        const WindowPosition at = CentredWindowPosition(screen->geometry().width(), screen->geometry().height(),
                                                        frameGeometry().width(), frameGeometry().height());
        move(at.left, at.top);
    }
    if (!game_engine_initialized_)
        InitializeGameEngine();
}

void CurlywinkMainForm::InitializeGameEngine()
{
    warning_.Hide();
    WarningTimer.stop();
    ApplyWarningCallout();
    if (game_engine_initialized_)
        return;
    DollLayers& d = *doll_;

    strip_->card_design_width = 110;
    strip_->card_design_height = 160;

    const QString pack_file = QDir(folders_.resources_folder).filePath(QString::fromLatin1(asset_name::pack_file_name));
    if (!QFileInfo::exists(pack_file)) {
        ShowWarning(QString::fromLatin1(missing_pack_text), 50);
        return;
    }
    // Opened afresh at every try: a pack put in place of a damaged one is a new file.
    if (!asset_pack_.Open(pack_file)) {
        ShowWarning(QString::fromLatin1(missing_pack_text), 50);
        return;
    }
    QString error;
    if (!asset_pack_.ReadIndex(&error)) {
        ShowWarning(error, 50);
        return;
    }
    HairStylesLayout3D->setVisible(false);

    state_.press.press_debounce_stopwatch.Restart();
    GetScreenSize();
    doll_->HairImageViewer->SetTransitionProgress(0);

    ReadSavedSettingsFile(folders_.settings_file_name, state_.catalogue, state_.selection);

    state_.metrics.device_class = 1;
    GetScreenSize();

    QImage background;
    LoadBitmapFromResourceFile(background, asset_name::background_start);
    BackgroundImage3D->SetBitmap(background);
    background_bitmap_width_ = background.width();
    background_bitmap_height_ = background.height();
    state_.metrics.background_aspect = ScreenMetrics::background_design_width / ScreenMetrics::background_design_height;
    state_.metrics.background_depth_scale =
        BackgroundDepthScale(ScreenMetrics::main_camera_z, ScreenMetrics::background_plane_z);
    PlaceStartScreen();
    sound_->Engine().ReadSoundEffectList(QDir(folders_.sounds_folder).filePath(SoundEngine::kEffectListFileName));

    LoadBitmapFromResourceFile(ToolsIconRectangle, asset_name::tools_icon_closed);
    LoadBitmapFromResourceFile(SoundMuteIconRectangle, asset_name::sound_on);
    LoadBitmapFromResourceFile(d.ColoredEyesRectangle, asset_name::colored_eyes);
    LoadBitmapFromResourceFile(d.EyesRectangle, asset_name::eyes);
    LoadBitmapFromResourceFile(d.BlackSkinRectangle, asset_name::body_black);
    // The lips are the one doll picture the player can drag and tap.
    d.LipsRectangle->SetHitTest(true);

    LoadBitmapFromResourceFile(d.white_body_bitmap, asset_name::body_white);
    resize_handler_attached_ = true;

    OutputImageLayer3D->setVisible(true);
    HairStylesLayout3D->setVisible(true);
    d.StartImage->OnClick = [this](PictureRectangle*) { StartImageClick(); };
    d.StartImage->BringToFront();
    d.StartImage->setVisible(true);
    d.StartImage->SetHitTest(true);
    game_engine_initialized_ = true;
}

WindowReadings CurlywinkMainForm::ReadWindow() const
{
    WindowReadings readings;
    readings.width = width();
    readings.height = height();
    readings.client_width = width();
    readings.client_height = height();
    readings.maximized = isMaximized();
    if (const QScreen* screen = this->screen()) {
        switch (screen->orientation()) {
        case Qt::PortraitOrientation: readings.orientation = ScreenOrientation::portrait; break;
        case Qt::InvertedPortraitOrientation: readings.orientation = ScreenOrientation::inverted_portrait; break;
        case Qt::InvertedLandscapeOrientation: readings.orientation = ScreenOrientation::inverted_landscape; break;
        default: readings.orientation = ScreenOrientation::landscape; break;
        }
    }
    readings.screen_scale = devicePixelRatioF();
    return readings;
}

void CurlywinkMainForm::GetScreenSize()
{
    ::GetScreenSize(state_.metrics, ReadWindow());
}

void CurlywinkMainForm::ApplyBackgroundPlane(QSizeF plane)
{
    // The plane lies behind everything: on screen it is its size over the depth scale.
    const ScreenMetrics& m = state_.metrics;
    const QSizeF shown = plane / m.background_depth_scale;
    BackgroundImage3D->SetSize(shown.width(), shown.height());
    BackgroundImage3D->SetPosition((m.layout_width - shown.width()) / 2, (m.layout_height - shown.height()) / 2);
}

void CurlywinkMainForm::PlaceStartScreen()
{
    const ScreenMetrics& m = state_.metrics;
    const StartScreenPlacement start = ::PlaceStartScreen(m);
    ApplyBackgroundPlane(start.background_plane_size);
    layout_state_.doll_width = start.doll_width;
    layout_state_.doll_height = start.doll_height;
    OutputImageLayer3D->SetSize(start.doll_layer_size.width(), start.doll_layer_size.height());
    OutputImageLayer3D->SetPosition(m.layout_width / 2, m.layout_height / 2);
}

ScenePictureSizes CurlywinkMainForm::CurrentPictureSizes() const
{
    const DollLayers& d = *doll_;
    ScenePictureSizes sizes;
    sizes.body = d.BlackSkinRectangle->bitmap().size();
    sizes.face = d.FaceRectangle->bitmap().size();
    sizes.eyes = d.EyesRectangle->bitmap().size();
    sizes.colored_eyes = d.ColoredEyesRectangle->bitmap().size();
    sizes.lips_bitmap = QSize(d.lips_bitmap_width, d.lips_bitmap_height);
    sizes.hair_viewer = d.HairImageViewer->bitmap().size();
    sizes.white_body_bitmap_height = d.white_body_bitmap.height();
    return sizes;
}

void CurlywinkMainForm::Form3DResize()
{
    if (!game_engine_initialized_)
        return;
    GetScreenSize();
    DollLayers& d = *doll_;
    ScreenMetrics& m = state_.metrics;
    SceneLayoutInput input;
    input.start_screen_up = StartImageTimer.isActive();
    input.camera_active = state_.camera_active;
    input.camera_mode = state_.camera_mode;
    input.pictures = CurrentPictureSizes();
    input.card_strip = strip_->RowParameters();
    const SceneLayout layout = LayOutScene(m, layout_state_, input);
    layout_state_ = layout.state;

    ApplyBackgroundPlane(layout.background_plane_size);
    OutputImageLayer3D->SetSize(layout.doll_layer_size.width(), layout.doll_layer_size.height());
    OutputImageLayer3D->SetPosition(layout.doll_layer_position.x(), layout.doll_layer_position.y());
    if (layout.reload_background) {
        ShowGameBackground();
        d.DrawFullBody();
    }
    if (layout.start_screen)
        return;

    for (SceneLayer* full : {HairStylesLayout3D, ToolsLayer3D}) {
        const QSizeF size = full == ToolsLayer3D ? layout.tools_layer_size : layout.card_layout_size;
        full->SetSize(size.width(), size.height());
        full->SetPosition(size.width() / 2, size.height() / 2);
    }
    if (layout.clear_background_to_black) {
        QImage black(BackgroundImage3D->bitmap().size(), QImage::Format_ARGB32_Premultiplied);
        black.fill(Qt::black);
        BackgroundImage3D->SetBitmap(black);
    }
    d.HairImageViewer->SetSize(layout.doll_layer_size.width(), layout.doll_layer_size.height());
    if (layout.hair_viewer_bitmap_scale)
        d.HairImageViewer->SetBitmapScale(*layout.hair_viewer_bitmap_scale);
    if (layout.face_zoom)
        face_zoom_ = *layout.face_zoom;
    const QRectF full = layout.full_picture_rect;
    for (PictureRectangle* picture : {d.ColoredHairRectangle, d.DressRectangle, d.FaceRectangle, d.BlackSkinRectangle,
                                      d.MaskRectangle, d.MakeUpRectangle, d.HatRectangle, d.NecklaceRectangle,
                                      d.EarringsRectangle}) {
        picture->SetSize(full.width(), full.height());
        picture->SetPosition(full.x(), full.y());
    }
    if (layout.lips_rect) {
        d.lips_width = layout.lips_rect->width();
        d.lips_height = layout.lips_rect->height();
        d.LipsRectangle->SetSize(d.lips_width, d.lips_height);
        d.PlaceLips(layout.lips_rect->x(), layout.lips_rect->y());
    }
    const auto place = [](PictureRectangle* control, const std::optional<QRectF>& rect) {
        if (!rect)
            return;
        control->SetSize(rect->width(), rect->height());
        control->SetPosition(rect->x(), rect->y());
    };
    place(d.EyesRectangle, layout.eyes_rect);
    place(d.ColoredEyesRectangle, layout.colored_eyes_rect);
    PlaceControls();
    m.laid_out_orientation = layout.laid_out_orientation;
    strip_->ApplyCardRow(layout.card_row);
}

void CurlywinkMainForm::PlaceControls()
{
    // The tools icon: sized from the tools layer's height, anchored to the doll.
    const QImage& picture = ToolsIconRectangle->bitmap();
    if (picture.height() > 0) {
        const double height = ToolsLayer3D->Height() * 0.08;
        const double width = picture.width() * height / picture.height();
        ToolsIconRectangle->SetSize(width, height);
        ToolsIconRectangle->SetPosition(OutputImageLayer3D->X() + 0.3 * OutputImageLayer3D->Width() - width / 2,
                                        0.45 * OutputImageLayer3D->Height() - height / 2);
    }
}

void CurlywinkMainForm::Form3DClose()
{
    // Nothing to save without a settings file; and an engine that never
    // started holds only placeholders, which must not replace the saved outfit.
    if (folders_.settings_file_name.isEmpty() || !game_engine_initialized_)
        return;
    QString error;
    if (!WriteSavedSettingsFile(folders_.settings_file_name, state_.catalogue, state_.selection, &error))
        qWarning("Curlywink: the outfit could not be saved: %s", qPrintable(error));
}

void CurlywinkMainForm::LoadBitmapFromResourceFile(QImage& bitmap, const std::string& name)
{
    const int index = asset_pack_.Find(name);
    if (index < 0) {
        ShowWarning(QStringLiteral("Error: ") + QString::fromStdString(name) + QStringLiteral(" not found."), 50);
        return;
    }
    if (QImage kept = decoded_pictures_.Find(name); !kept.isNull()) {
        bitmap = kept;
        return;
    }
    QByteArray bytes;
    QString error;
    if (!asset_pack_.ReadEntry(index, &bytes, &error)) {
        ShowWarning(error, 50);
        return;
    }
    QImage decoded;
    if (!decoded.loadFromData(bytes)) {
        ShowWarning(QStringLiteral("Error: ") + QString::fromStdString(name) + QStringLiteral(" is not a picture."), 50);
        return;
    }
    bitmap = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    decoded_pictures_.Keep(name, bitmap);
}

void CurlywinkMainForm::PrepareBitmaps(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const int index = asset_pack_.Find(name);
        QByteArray bytes;
        QString error;
        // The pack is read here, on the game's thread; only the decoding moves.
        if (index < 0 || decoded_pictures_.Contains(name) || being_decoded_.count(name) || undecodable_.count(name)
            || !asset_pack_.ReadEntry(index, &bytes, &error))
            continue;
        being_decoded_.insert(name);
        decode_pool_.start([this, name, bytes] {
            QImage decoded;
            // A picture that does not decode is reported by the game's own load, if it is ever asked for.
            if (decoded.loadFromData(bytes))
                decoded.convertTo(QImage::Format_ARGB32_Premultiplied);
            QMetaObject::invokeMethod(
                this,
                [this, name, decoded] {
                    being_decoded_.erase(name);
                    if (decoded.isNull())
                        undecodable_.insert(name);
                    else
                        decoded_pictures_.Keep(name, decoded);
                },
                Qt::QueuedConnection);
        });
    }
}

void CurlywinkMainForm::LoadBitmapFromResourceFile(PictureRectangle* control, const std::string& name)
{
    QImage bitmap = control->bitmap();
    const qint64 before = bitmap.cacheKey();
    LoadBitmapFromResourceFile(bitmap, name);
    if (bitmap.cacheKey() != before)
        control->SetBitmap(bitmap);
}

void CurlywinkMainForm::ShowWarning(const QString& text, int display_ticks)
{
    warning_.Show(text, display_ticks);
    WarningCalloutRectangle->setZValue(WarningCalloutRectangle->zValue() + 1);
    ApplyWarningCallout();
    WarningTimer.start();
}

void CurlywinkMainForm::ApplyWarningCallout()
{
    WarningCalloutRectangle->SetWarningText(warning_.text());
    WarningCalloutRectangle->setVisible(warning_.visible());
    WarningCalloutRectangle->setOpacity(warning_.opacity());
}

void CurlywinkMainForm::WarningTimerTimer()
{
    if (!warning_.WarningTimerTimer())
        WarningTimer.stop();
    ApplyWarningCallout();
}

void CurlywinkMainForm::StartImageTimerTimer()
{
    PictureRectangle* start = doll_->StartImage;
    double factor;
    if (start_image_growing_) {
        factor = 1.05;
        if (start->Height() > layout_state_.start_pulse_max_height)
            start_image_growing_ = false;
    } else {
        factor = 0.95;
        if (start->Width() < layout_state_.start_pulse_min_width)
            start_image_growing_ = true;
    }
    start->SetSize(start->Width() * factor, start->Height() * factor);
    const double x = layout_state_.doll_width * ScreenMetrics::face_axis_x;
    const double y = layout_state_.doll_height * ScreenMetrics::lips_anchor_y;
    start->SetPosition(x - start->Width() / 2, y - start->Height() / 2);
}

void CurlywinkMainForm::StartImageMouseDown()
{
    Stopwatch& debounce = state_.press.press_debounce_stopwatch;
    if (debounce.ElapsedMilliseconds() >= state_.press.click_threshold_ms)
        debounce.Restart();
}

void CurlywinkMainForm::StartImageClick()
{
    DollLayers& d = *doll_;
    const CardCatalogue& c = state_.catalogue;
    ItemSelection& s = state_.selection;
    state_.dialog_state = dialog_playing;
    state_.camera_mode = 0;
    d.StartImage->SetHitTest(false);
    d.StartImage->setVisible(false);
    StartImageTimer.stop();
    ToolsIconRectangle->SetHitTest(false);
    strip_->SetCardsHitTestProperty(false);
    d.SetZorderOfLayers();

    // The saved outfit; the special outfit and the costume start as the defaults.
    if (c.ItemNumberOf(s.selected_hairstyle_card) == CardCatalogue::outfit_card)
        s.selected_hairstyle_card = c.hairstyles_start_index + s.default_hairstyle;
    int n = c.ItemNumberOr1(s.selected_hairstyle_card, c.hairstyles_start_index, c.number_of_hairstyles);
    s.hairstyle_number = n;
    LoadBitmapFromResourceFile(d.start_hair_bitmap, ItemPictureName("hair", n, "_big"));

    struct Worn {
        int card;
        int start_index;
        int count;
        int* number;
        PictureRectangle* layer;
        const char* family;
    };
    for (const Worn& worn : {Worn{s.selected_mask_card, c.masks_start_index, c.number_of_masks, &s.mask_number,
                                  d.MaskRectangle, "mask"},
                             Worn{s.selected_makeup_card, c.makeups_start_index, c.number_of_makeups,
                                  &s.makeup_number, d.MakeUpRectangle, "makeup"},
                             Worn{s.selected_hat_card, c.hats_start_index, c.number_of_hats, &s.hat_number,
                                  d.HatRectangle, "hat"},
                             Worn{s.selected_earrings_card, c.earrings_start_index, c.number_of_earrings,
                                  &s.earrings_number, d.EarringsRectangle, "earrings"},
                             Worn{s.selected_necklace_card, c.necklaces_start_index, c.number_of_necklaces,
                                  &s.necklace_number, d.NecklaceRectangle, "necklace"}}) {
        if (worn.card == -1)
            continue;
        const int number = c.ItemNumberOr1(worn.card, worn.start_index, worn.count);
        *worn.number = number;
        d.LoadItemPicture(worn.layer, worn.family, number);
        worn.layer->setVisible(true);
    }

    d.HairImageViewer->ClearBitmap();
    d.ColoredHairRectangle->ClearBitmap();
    d.HairImageViewer->SetBitmap(d.start_hair_bitmap);
    d.ColoredHairRectangle->SetBitmap(d.start_hair_bitmap);
    d.coloured_hair_bitmap = d.start_hair_bitmap;
    d.FaceRectangle->SetBitmap(d.white_body_bitmap);

    ShowGameBackground();

    if (c.ItemNumberOr1(s.selected_dress_card, c.dresses_start_index, c.number_of_dresses)
        == CardCatalogue::costume_dress_number)
        s.selected_dress_card = c.dresses_start_index + s.default_dress;
    n = c.ItemNumberOr1(s.selected_dress_card, c.dresses_start_index, c.number_of_dresses);
    s.dress_number = n;
    d.LoadItemPicture(d.DressRectangle, "dress", n);
    s.previous_dress_card = s.selected_dress_card;
    d.DrawFullBody();

    d.ColoredHairRectangle->setVisible(false);
    d.ColoredEyesRectangle->setVisible(false);
    d.BlackSkinRectangle->setVisible(false);
    for (PictureRectangle* shown : {static_cast<PictureRectangle*>(d.HairImageViewer), d.FaceRectangle,
                                    d.DressRectangle, d.EyesRectangle, d.LipsRectangle, ToolsIconRectangle})
        shown->setVisible(true);

    sound_->Engine().StartMusicAndEffects(folders_.sounds_folder);
    BackgroundMusicTimer.start();

    d.StartLipsAnimation();
    state_.sound_request = 5;

    if (strip_->cards_created) {
        strip_->ShowCards(true);
    } else {
        strip_->BuildCardStrip();
        strip_->LoadBitmapsIntoCards();
    }
    Form3DResize();
    if (hint_->hand_hint_done) {
        strip_->SetCardsHitTestProperty(true);
        ToolsIconRectangle->SetHitTest(true);
    } else {
        hint_->Start();
        Form3DResize();
        d.HideLipsAndHairForSpecialCases();
    }
}

void CurlywinkMainForm::PageTurnFinished()
{
    sound_->Engine().StopSoundEffects();
    if (!state_.camera_active && state_.camera_mode == 0)
        ShowGameBackground();
    ToolsIconRectangle->setVisible(true);
}

void CurlywinkMainForm::BackgroundMusicTimerTimer()
{
    // The game's subsystems ask for sounds through the shared state; the
    // engine plays them on its tick.
    SoundEngine& engine = sound_->Engine();
    if (state_.sound_request != -1) {
        engine.sound_request = state_.sound_request;
        state_.sound_request = -1;
    }
    if (state_.arrow_pressed_picture_shown) {
        engine.arrow_pressed_picture_shown = true;
        state_.arrow_pressed_picture_shown = false;
    }
    engine.BackgroundMusicTimerTimer();
}

void CurlywinkMainForm::ShowMuteIcon(const QString& picture_name)
{
    LoadBitmapFromResourceFile(SoundMuteIconRectangle, picture_name.toStdString());
}

void CurlywinkMainForm::SetVolumeTrackBars(double music_volume, double effects_volume)
{
    const QSignalBlocker music(BackgroundMusicTrackBar);
    const QSignalBlocker effects(SoundEffectsTrackBar);
    BackgroundMusicTrackBar->setValue(SoundEngine::VolumeToTrackBar(music_volume));
    SoundEffectsTrackBar->setValue(SoundEngine::VolumeToTrackBar(effects_volume));
}

void CurlywinkMainForm::PutBackArrowRestPicture()
{
    if (!strip_->cards_created)
        return;
    if (strip_->page_turn_forward)
        strip_->SetFacePicture(strip_->slot_count() - 1, asset_name::arrow_forward);
    else
        strip_->SetFacePicture(0, asset_name::arrow_back);
}

void CurlywinkMainForm::RunLipsClick()
{
    doll_->LipsRectangleClick();
}

bool CurlywinkMainForm::StripBusy() const
{
    return card_interaction_->StripBusy();
}

void CurlywinkMainForm::EnableAllToolsHitTest(bool on)
{
    ToolsIconRectangle->SetHitTest(on);
}

// The about panel, the yes/no icons and the camera's photo are not in the game
// yet; these are where a card press will reach them.
void CurlywinkMainForm::HideAboutPanel() {}

void CurlywinkMainForm::HideDialogControls() {}

void CurlywinkMainForm::SetToolsIconVisible(bool visible)
{
    ToolsIconRectangle->setVisible(visible);
}

void CurlywinkMainForm::SetToolsIconHitTest(bool on)
{
    ToolsIconRectangle->SetHitTest(on);
}

void CurlywinkMainForm::ShowGameBackground()
{
    LoadBitmapFromResourceFile(BackgroundImage3D, asset_name::background_game);
}

void CurlywinkMainForm::RedrawPhotoBackground() {}

template <typename Item>
Item* CurlywinkMainForm::FindItem(const QString& name) const
{
    for (QGraphicsItem* item : scene_->items())
        if (auto* found = dynamic_cast<Item*>(item); found && found->objectName() == name)
            return found;
    return nullptr;
}

PictureRectangle* CurlywinkMainForm::control(const QString& name) const
{
    return FindItem<PictureRectangle>(name);
}

SceneLayer* CurlywinkMainForm::layer(const QString& name) const
{
    return FindItem<SceneLayer>(name);
}

void CurlywinkMainForm::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    if (!event->spontaneous())
        Form3DShow();
}

void CurlywinkMainForm::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    scene_->setSceneRect(0, 0, viewport()->width(), viewport()->height());
    if (resize_handler_attached_)
        Form3DResize();
}

void CurlywinkMainForm::closeEvent(QCloseEvent* event)
{
    Form3DClose();
    event->accept();
}

void CurlywinkMainForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}
