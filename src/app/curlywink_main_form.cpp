#include "app/curlywink_main_form.h"

#include "assets/asset_names.h"
#include "settings/saved_settings.h"
#include "ui/image_viewer.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"
#include "ui/warning_callout.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImageReader>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QBuffer>
#include <QtGlobal>

#include <cmath>

namespace {

constexpr QRgb window_colour = 0xFFFFF0F3;
// The form as designed: the size the window opens at and the doll layer's
// height in that design, from which the start picture's pulse limits come.
constexpr int design_width = 1280;
constexpr int design_height = 720;
constexpr double design_doll_layer_height = design_height * (19.0 / 11.0) * 0.56;
// The background plane's design size: the backgrounds' own 16 : 9, so neither
// a background nor a camera picture drawn into it is distorted.
constexpr double background_design_width = 1820;
constexpr double background_design_height = 1024;
constexpr double camera_z = -11;
constexpr double background_z = 10;

const char* const missing_pack_text =
    "Error: expansion pack is missing.\r\nYou need to download the expansion pack.";

}  // namespace

CurlywinkMainForm::CurlywinkMainForm(MainFormServices services, QWidget* parent)
    : QGraphicsView(parent),
      clock_(services.clock ? *services.clock : SteadyClock::Instance()),
      own_memory_(services.memory ? nullptr : std::make_unique<SystemPhysicalMemory>()),
      memory_(services.memory ? *services.memory : *own_memory_),
      folder_roots_(services.folder_roots ? *services.folder_roots : SystemFolderRoots()),
      press_stopwatch_(clock_),
      press_debounce_stopwatch_(clock_)
{
    setWindowTitle(QStringLiteral("Curlywink"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setMouseTracking(true);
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

    OutputImageLayer3D = new SceneLayer(QStringLiteral("OutputImageLayer3D"));
    OutputImageLayer3D->SetZ(0);
    scene_->addItem(OutputImageLayer3D);
    ToolsLayer3D = new SceneLayer(QStringLiteral("ToolsLayer3D"));
    ToolsLayer3D->SetZ(-50);
    scene_->addItem(ToolsLayer3D);
    // The cards stand in front of the tools layer.
    HairStylesLayout3D = new SceneLayer(QStringLiteral("HairStylesLayout3D"));
    HairStylesLayout3D->setZValue(100);
    scene_->addItem(HairStylesLayout3D);

    const auto doll_picture = [this](const char* name) {
        auto* rectangle = new PictureRectangle(QString::fromLatin1(name), OutputImageLayer3D);
        return rectangle;
    };
    HairImageViewer = new ImageViewer(QStringLiteral("HairImageViewer"), OutputImageLayer3D);
    ColoredHairRectangle = doll_picture("ColoredHairRectangle");
    FaceRectangle = doll_picture("FaceRectangle");
    DressRectangle = doll_picture("DressRectangle");
    EyesRectangle = doll_picture("EyesRectangle");
    LipsRectangle = doll_picture("LipsRectangle");
    ColoredEyesRectangle = doll_picture("ColoredEyesRectangle");
    BlackSkinRectangle = doll_picture("BlackSkinRectangle");
    MaskRectangle = doll_picture("MaskRectangle");
    MakeUpRectangle = doll_picture("MakeUpRectangle");
    EarringsRectangle = doll_picture("EarringsRectangle");
    NecklaceRectangle = doll_picture("NecklaceRectangle");
    HatRectangle = doll_picture("HatRectangle");
    CameraRectangle = doll_picture("CameraRectangle");
    StartImage = doll_picture("StartImage");
    StartImage->setVisible(false);

    LipsRectangle->SetBitmap(QImage(QStringLiteral(":/form/lips.png")));
    LipsRectangle->SetSize(LipsRectangle->bitmap().width(), LipsRectangle->bitmap().height());
    const QImage start_picture(QStringLiteral(":/form/start_image.png"));
    StartImage->SetBitmap(start_picture);
    StartImage->SetSize(start_picture.width(), start_picture.height());
    StartImage->OnMouseDown = [this](PictureRectangle*, Qt::MouseButton, QPointF) { StartImageMouseDown(); };

    WarningCalloutRectangle = new WarningCallout(ToolsLayer3D);
    WarningCalloutRectangle->setZValue(1000);

    OutputImageLayer3D->SetSize(design_doll_layer_height * ScreenMetrics::doll_aspect, design_doll_layer_height);
    OutputImageLayer3D->SetPosition(design_width / 2.0, design_height / 2.0);
    ToolsLayer3D->SetSize(design_width, design_height);
    ToolsLayer3D->SetPosition(design_width / 2.0, design_height / 2.0);
    HairStylesLayout3D->SetSize(design_width, design_height);
    HairStylesLayout3D->SetPosition(design_width / 2.0, design_height / 2.0);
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
}

void CurlywinkMainForm::Form3DCreate()
{
    // Catalogue constants and the selection's start values.
    catalogue_ = MakeCardCatalogue();
    selection_ = ItemSelection{};
    lips_bitmap_width_ = LipsRectangle->bitmap().width();
    lips_bitmap_height_ = LipsRectangle->bitmap().height();
    warning_.Hide();
    ApplyWarningCallout();
    folders_ = GameFolders{};

    memory_budget_.total_physical_memory_mb = GetMemoryTotalPhys(memory_);
    if (const auto warning = MemoryCheck(memory_budget_.total_physical_memory_mb))
        ShowWarning(warning->text, warning->display_ticks);

    click_threshold_ms_ = 500;
    dialog_state_ = 0;
    setBackgroundBrush(QColor::fromRgba(window_colour));
    scene_->setBackgroundBrush(QColor::fromRgba(window_colour));

    metrics_ = ScreenMetrics{};
    metrics_.title_bar_height = frameGeometry().height() - geometry().height();
    GetScreenSize();
    metrics_.screen_scale = 1.0;

    // Only the doll's own pictures are laid out; none takes the pointer yet.
    for (PictureRectangle* hidden : {ColoredEyesRectangle, EyesRectangle, BlackSkinRectangle, CameraRectangle,
                                     MaskRectangle, MakeUpRectangle, HatRectangle, NecklaceRectangle,
                                     EarringsRectangle, LipsRectangle})
        hidden->setVisible(false);
    for (QGraphicsItem* item : OutputImageLayer3D->childItems())
        if (auto* picture = dynamic_cast<PictureRectangle*>(item))
            picture->SetHitTest(false);

    // The start picture waits, half its drawn size, until the engine is ready.
    StartImage->SetHitTest(false);
    StartImage->SetSize(StartImage->Width() / 2, StartImage->Height() / 2);
    StartImage->setCursor(Qt::PointingHandCursor);
    start_pulse_min_width_ = RoundHalfEven(OutputImageLayer3D->Height() * ScreenMetrics::start_pulse_unit * 60);
    start_pulse_max_height_ = RoundHalfEven(OutputImageLayer3D->Height() * ScreenMetrics::start_pulse_unit * 150);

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

    card_design_width_ = 110;
    card_design_height_ = 160;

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

    press_stopwatch_ = Stopwatch(clock_);
    press_debounce_stopwatch_ = Stopwatch(clock_);
    press_debounce_stopwatch_.Restart();
    GetScreenSize();

    ReadSavedSettingsFile(folders_.settings_file_name, catalogue_, selection_);

    metrics_.device_class = 1;
    GetScreenSize();

    QImage background;
    LoadBitmapFromResourceFile(background, asset_name::background_start);
    BackgroundImage3D->SetBitmap(background);
    background_bitmap_width_ = background.width();
    background_bitmap_height_ = background.height();
    metrics_.background_aspect = background_design_width / background_design_height;
    metrics_.background_depth_scale = (std::abs(camera_z) + background_z - 2) / std::abs(camera_z);
    PlaceStartScreen();

    LoadBitmapFromResourceFile(EyesRectangle, asset_name::eyes);
    LoadBitmapFromResourceFile(ColoredEyesRectangle, asset_name::colored_eyes);
    LoadBitmapFromResourceFile(BlackSkinRectangle, asset_name::body_black);
    LoadBitmapFromResourceFile(white_body_bitmap_, asset_name::body_white);

    resize_handler_attached_ = true;

    OutputImageLayer3D->setVisible(true);
    HairStylesLayout3D->setVisible(true);
    StartImage->BringToFront();
    StartImage->setVisible(true);
    StartImage->SetHitTest(true);
    StartImage->OnClick = [this](PictureRectangle*) { StartImageClick(); };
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
    ::GetScreenSize(metrics_, ReadWindow());
}

void CurlywinkMainForm::PlaceStartScreen()
{
    const double h = metrics_.layout_height;
    const double w = metrics_.layout_width;
    const double plane_height = h * metrics_.background_depth_scale;
    const double plane_width = metrics_.background_aspect * plane_height;
    // The plane lies behind everything: on screen it is its size over the depth scale.
    const double shown_width = plane_width / metrics_.background_depth_scale;
    const double shown_height = plane_height / metrics_.background_depth_scale;
    BackgroundImage3D->SetSize(shown_width, shown_height);
    BackgroundImage3D->SetPosition((w - shown_width) / 2, (h - shown_height) / 2);

    doll_height_ = plane_height * metrics_.doll_height_ratio;
    doll_width_ = ScreenMetrics::doll_aspect * doll_height_;
    OutputImageLayer3D->SetSize(doll_width_, doll_height_);
    OutputImageLayer3D->SetPosition(w / 2, h / 2);
    ToolsLayer3D->SetSize(w, h);
    ToolsLayer3D->SetPosition(w / 2, h / 2);
    HairStylesLayout3D->SetSize(w, h);
    HairStylesLayout3D->SetPosition(w / 2, h / 2);
}

void CurlywinkMainForm::Form3DResize()
{
    if (!game_engine_initialized_)
        return;
    GetScreenSize();
    PlaceStartScreen();
}

void CurlywinkMainForm::Form3DClose()
{
    // Nothing to save without a settings file; and an engine that never
    // started holds only placeholders, which must not replace the saved outfit.
    if (folders_.settings_file_name.isEmpty() || !game_engine_initialized_)
        return;
    QString error;
    if (!WriteSavedSettingsFile(folders_.settings_file_name, catalogue_, selection_, &error))
        qWarning("Curlywink: the outfit could not be saved: %s", qPrintable(error));
}

void CurlywinkMainForm::LoadBitmapFromResourceFile(QImage& bitmap, const std::string& name)
{
    const int index = asset_pack_.Find(name);
    if (index < 0) {
        ShowWarning(QStringLiteral("Error: ") + QString::fromStdString(name) + QStringLiteral(" not found."), 50);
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
    double factor;
    if (start_image_growing_) {
        factor = 1.05;
        if (StartImage->Height() > start_pulse_max_height_)
            start_image_growing_ = false;
    } else {
        factor = 0.95;
        if (StartImage->Width() < start_pulse_min_width_)
            start_image_growing_ = true;
    }
    StartImage->SetSize(StartImage->Width() * factor, StartImage->Height() * factor);
    const double x = doll_width_ * ScreenMetrics::face_axis_x;
    const double y = doll_height_ * ScreenMetrics::lips_anchor_y;
    StartImage->SetPosition(x - StartImage->Width() / 2, y - StartImage->Height() / 2);
}

void CurlywinkMainForm::StartImageMouseDown()
{
    if (press_debounce_stopwatch_.ElapsedMilliseconds() >= click_threshold_ms_)
        press_debounce_stopwatch_.Restart();
}

void CurlywinkMainForm::StartImageClick()
{
    // Entering the game comes with the card strip; until then the start screen stays.
}

PictureRectangle* CurlywinkMainForm::control(const QString& name) const
{
    for (QGraphicsItem* item : scene_->items())
        if (auto* picture = dynamic_cast<PictureRectangle*>(item); picture && picture->objectName() == name)
            return picture;
    return nullptr;
}

SceneLayer* CurlywinkMainForm::layer(const QString& name) const
{
    for (QGraphicsItem* item : scene_->items())
        if (auto* found = dynamic_cast<SceneLayer*>(item); found && found->objectName() == name)
            return found;
    return nullptr;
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
