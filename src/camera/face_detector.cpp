// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "camera/face_detector.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPainter>

#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_processing/shape_predictor.h>
#include <dlib/image_transforms/interpolation.h>
#include <dlib/serialize.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <future>
#include <numbers>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

Q_LOGGING_CATEGORY(lcFaces, "curlywink.camera", QtInfoMsg)

// A QImage as dlib sees a picture, without a copy: RGB888 rows are dlib's
// rgb_pixel, Grayscale8 rows its unsigned char.
template <typename Pixel>
struct QtPicture {
    QImage image;
};

template <typename Pixel>
long num_rows(const QtPicture<Pixel>& picture)
{
    return picture.image.height();
}
template <typename Pixel>
long num_columns(const QtPicture<Pixel>& picture)
{
    return picture.image.width();
}
template <typename Pixel>
long width_step(const QtPicture<Pixel>& picture)
{
    return picture.image.bytesPerLine();
}
template <typename Pixel>
const void* image_data(const QtPicture<Pixel>& picture)
{
    return picture.image.constBits();
}
template <typename Pixel>
void* image_data(QtPicture<Pixel>& picture)
{
    return picture.image.bits();
}

}  // namespace

namespace dlib {
template <typename Pixel>
struct image_traits<QtPicture<Pixel>> {
    using pixel_type = Pixel;
};
}  // namespace dlib

namespace {

using Scanner = dlib::scan_fhog_pyramid<dlib::pyramid_down<6>>;

// The search runs in parallel parts, each on its own copy of the detector.
// The detector finds faces from 80 px up, so beside the searched copy a copy
// of twice its size is searched too, one size per part, for faces down to
// 40 px; its largest size in two overlapping halves. Only the best face is
// kept, so the parts need no merging beyond taking the highest score.
struct SearchPart {
    bool doubled;    // on the copy of twice the searched size, else on the searched copy
    double scale;    // of that copy; `pyramid_step` is one step down the detector's own pyramid
    bool one_level;  // only that size; otherwise it and all smaller ones
    int half;        // 0 the whole, 1 the upper and 2 the lower half
};
constexpr double pyramid_step = 5.0 / 6.0;
// A face (80 px at that size) near the line between the halves lies wholly in one of them.
constexpr long halves_overlap = 64;
constexpr std::array<SearchPart, 7> search_parts{{
    {true, 1.0, true, 1},
    {true, 1.0, true, 2},
    {true, pyramid_step, true, 0},
    {true, pyramid_step* pyramid_step, true, 0},
    {true, pyramid_step* pyramid_step* pyramid_step, true, 0},  // 1.16x: below that the searched copy covers it
    {false, 1.0, true, 0},
    {false, pyramid_step, false, 0},
}};

// The retries' parts, on their one copy: its top size, the next, and all smaller ones.
constexpr std::array<SearchPart, 3> retry_parts{{
    {false, 1.0, true, 0},
    {false, pyramid_step, true, 0},
    {false, pyramid_step* pyramid_step, false, 0},
}};

// How a copy looks at the photo: as it is, or a retry's way.
struct View {
    double degrees = 0;
    bool equalised = false;
};
constexpr View as_it_is{};
const std::array<View, 3> retry_views{{
    {0, true},
    {DlibFaceFinder::retry_turn_degrees, false},
    {-DlibFaceFinder::retry_turn_degrees, false},
}};

struct Models {
    dlib::frontal_face_detector detector;
    std::vector<dlib::frontal_face_detector> part_detectors;  // one per search part
    // One per retry view and part, for they all run at once.
    std::vector<dlib::frontal_face_detector> retry_detectors;
    dlib::shape_predictor landmarks;
};

dlib::frontal_face_detector OneLevel(const dlib::frontal_face_detector& all)
{
    Scanner scanner;
    scanner.copy_configuration(all.get_scanner());
    scanner.set_max_pyramid_levels(1);
    std::vector<Scanner::feature_vector_type> weights;
    for (unsigned long i = 0; i < all.num_detectors(); ++i)
        weights.push_back(all.get_w(i));
    return dlib::frontal_face_detector(scanner, all.get_overlap_tester(), weights);
}

// A detection, back in the picture: its box's centre there, its size in the
// picture's pixels; the box stands upright in the view's turn.
struct Found {
    QPointF centre;
    QSizeF size;
    double score = 0;
    const View* view = &as_it_is;
};

// A grey copy of the picture for the search: the picture scaled by
// (x_scale, y_scale), then turned by `turn` (none for the first look).
struct SearchCopy {
    dlib::array2d<unsigned char> pixels;
    double x_scale = 1;
    double y_scale = 1;
    QTransform turn;
    const View* view = &as_it_is;
};

bool MakeSearchCopy(const QImage& picture, QSize size, SearchCopy& copy)
{
    QImage sized =
        size == picture.size() ? picture : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    sized = sized.convertToFormat(QImage::Format_RGB888);
    if (sized.isNull())
        return false;
    dlib::assign_image(copy.pixels, QtPicture<dlib::rgb_pixel>{sized});
    copy.x_scale = static_cast<double>(sized.width()) / picture.width();
    copy.y_scale = static_cast<double>(sized.height()) / picture.height();
    return true;
}

// Spreads a dim picture's few grey levels over the whole range, part by
// part, so a lamp in one corner does not leave the face dark (on the darkened
// test portrait this finds the face in more sizes than one histogram for all).
void Equalise(cv::Mat& grey)
{
    constexpr double clip_limit = 8;
    cv::createCLAHE(clip_limit, cv::Size(8, 8))->apply(grey, grey);
}

// OpenCV's pixel (i, j) is centred on (i, j), Qt's on (i + 0.5, j + 0.5).
cv::Mat OpenCvMatrix(const QTransform& t)
{
    const QTransform m = QTransform::fromTranslate(0.5, 0.5) * t * QTransform::fromTranslate(-0.5, -0.5);
    return (cv::Mat_<double>(2, 3) << m.m11(), m.m21(), m.dx(), m.m12(), m.m22(), m.dy());
}

// A retry's copy of the grey picture `grey` (already at the retry's size).
void MakeRetryCopy(const cv::Mat& grey, double x_scale, double y_scale, const View& view, SearchCopy& copy)
{
    cv::Mat looked = grey.clone();
    if (view.equalised)
        Equalise(looked);
    if (view.degrees != 0) {
        const QSize size(grey.cols, grey.rows);
        const QSize turned = TurnedSize(size, view.degrees);
        copy.turn = TurnAbout(QPointF(size.width(), size.height()) / 2, view.degrees,
                              QPointF(turned.width(), turned.height()) / 2);
        cv::Mat out;
        cv::warpAffine(looked, out, OpenCvMatrix(copy.turn), cv::Size(turned.width(), turned.height()),
                       cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
        looked = out;
    }
    copy.pixels.set_size(looked.rows, looked.cols);
    for (int y = 0; y < looked.rows; ++y)
        std::copy_n(looked.ptr<unsigned char>(y), looked.cols, &copy.pixels[y][0]);
    copy.x_scale = x_scale;
    copy.y_scale = y_scale;
    copy.view = &view;
}

std::vector<Found> Search(const SearchPart& part, dlib::frontal_face_detector& detector, const SearchCopy& copy,
                          double min_confidence)
{
    const dlib::pyramid_down<6> pyramid;
    dlib::array2d<unsigned char> sized;
    const dlib::array2d<unsigned char>* image = &copy.pixels;
    if (part.scale == pyramid_step) {
        pyramid(copy.pixels, sized);
        image = &sized;
    } else if (part.scale != 1.0) {
        sized.set_size(std::lround(static_cast<double>(copy.pixels.nr()) * part.scale),
                       std::lround(static_cast<double>(copy.pixels.nc()) * part.scale));
        dlib::resize_image(copy.pixels, sized);
        image = &sized;
    }
    long top = 0;
    long bottom = image->nr();
    if (part.half != 0) {
        const long middle = image->nr() / 2;
        top = part.half == 1 ? 0 : std::max(0L, middle - halves_overlap);
        bottom = part.half == 1 ? std::min(image->nr(), middle + halves_overlap) : image->nr();
    }
    if (bottom <= top || image->nc() < 1)
        return {};
    std::vector<dlib::rect_detection> detections;
    detector(dlib::sub_image(*image, dlib::rectangle(0, top, image->nc() - 1, bottom - 1)), detections, min_confidence);
    std::vector<Found> found;
    const QTransform untwist = copy.turn.inverted();
    for (const auto& d : detections) {
        // Back to the copy's pixels, whose rectangle [left, right + 1) is then turned back and scaled to the picture.
        dlib::drectangle r = dlib::translate_rect(dlib::drectangle(d.rect), dlib::dpoint(0, static_cast<double>(top)));
        double x_part = 1;
        double y_part = 1;
        if (part.scale == pyramid_step) {
            r = pyramid.rect_up(r);
        } else {
            x_part = static_cast<double>(image->nc()) / static_cast<double>(copy.pixels.nc());
            y_part = static_cast<double>(image->nr()) / static_cast<double>(copy.pixels.nr());
        }
        const QRectF there(QPointF(r.left() / x_part, r.top() / y_part),
                           QPointF((r.right() + 1) / x_part, (r.bottom() + 1) / y_part));
        const QPointF centre = untwist.map(there.center());
        found.push_back(Found{QPointF(centre.x() / copy.x_scale, centre.y() / copy.y_scale),
                              QSizeF(there.width() / copy.x_scale, there.height() / copy.y_scale),
                              d.detection_confidence, copy.view});
    }
    return found;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) void ClearUpperVectorHalves()
{
    __builtin_ia32_vzeroupper();
}
#endif

// dlib's search is SSE code, and on a thread whose wide vector registers
// were left with their upper halves in use (by Qt's AVX2 drawing: filling
// the photo black is enough) it runs at less than half speed; a new thread
// inherits that state from the one that made it. Each part clears it first:
// a face at once then costs 17 ms in place of 42 (15 cores), 38 in place of 103 (2).
void CleanVectorState()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool has_avx = __builtin_cpu_supports("avx");
    if (has_avx)
        ClearUpperVectorHalves();
#endif
}

// Runs every task on its own thread, or here when no thread is to be had,
// and returns once all are done, whatever happens.
void RunAll(std::vector<std::function<void()>>& tasks)
{
    auto run = [](const std::function<void()>& task) {
        CleanVectorState();
        try {
            task();
        } catch (const std::exception& error) {
            qCWarning(lcFaces) << "Searching for a face failed:" << error.what();
        } catch (...) {
            qCWarning(lcFaces) << "Searching for a face failed";
        }
    };
    std::vector<std::thread> threads;
    struct JoinAll {
        std::vector<std::thread>& threads;
        ~JoinAll()
        {
            for (auto& thread : threads) {
                if (thread.joinable())
                    thread.join();
            }
        }
    } join_all{threads};
    for (std::size_t i = 1; i < tasks.size(); ++i) {
        try {
            threads.emplace_back(run, std::cref(tasks[i]));
        } catch (const std::system_error&) {
            run(tasks[i]);  // no thread to spare
        }
    }
    if (!tasks.empty())
        run(tasks.front());
}

// A retry's face tilted more than this is read once more, level.
constexpr double min_tilt_to_level = 5;

// The mean of landmark points first .. first + count - 1, at pixel centres.
QPointF MeanPoint(const dlib::full_object_detection& shape, unsigned long first, unsigned long count)
{
    double x = 0;
    double y = 0;
    for (unsigned long i = first; i < first + count; ++i) {
        x += static_cast<double>(shape.part(i).x());
        y += static_cast<double>(shape.part(i).y());
    }
    const double n = static_cast<double>(count);
    return QPointF(x / n + 0.5, y / n + 0.5);
}

// The landmarks of a detection, read at the photo's full size for the
// sharpest eyes: on the face and a margin around it, as far as the model
// looks, turned as the view that found it was.
std::optional<FaceCandidate> Landmarks(const QImage& picture, const Found& found, const dlib::shape_predictor& model)
{
    const View& view = *found.view;
    const QRectF bounds(found.centre - QPointF(found.size.width(), found.size.height()) / 2, found.size);
    dlib::full_object_detection shape;
    QTransform to_there;
    QRectF face_there;
    auto face = [&] {
        return dlib::rectangle(std::lround(face_there.left()), std::lround(face_there.top()),
                               std::lround(face_there.right()) - 1, std::lround(face_there.bottom()) - 1);
    };
    if (view.degrees == 0 && !view.equalised) {
        const QRect around =
            bounds.adjusted(-bounds.width() / 2, -bounds.height() / 2, bounds.width() / 2, bounds.height() / 2)
                .toAlignedRect()
                .intersected(picture.rect());
        const QImage surroundings = picture.copy(around).convertToFormat(QImage::Format_RGB888);
        if (surroundings.isNull())
            return std::nullopt;
        to_there = QTransform::fromTranslate(-around.left(), -around.top());
        face_there = bounds.translated(-QPointF(around.topLeft()));
        CleanVectorState();
        shape = model(QtPicture<dlib::rgb_pixel>{surroundings}, face());
    } else {
        const QSize size(static_cast<int>(std::ceil(found.size.width() * 2)),
                         static_cast<int>(std::ceil(found.size.height() * 2)));
        const QPointF middle(size.width() / 2.0, size.height() / 2.0);
        face_there = QRectF(middle - QPointF(found.size.width(), found.size.height()) / 2, found.size);
        // A retry's face is read evened out whichever way it was found: a
        // face missed at the first look is often a dim one, and its eyes come
        // out sharper so.
        auto read = [&](double degrees) {
            QImage surroundings(size, QImage::Format_RGB32);
            if (surroundings.isNull())
                return false;
            surroundings.fill(Qt::black);
            to_there = TurnAbout(found.centre, degrees, middle);
            {
                QPainter painter(&surroundings);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.setTransform(to_there);
                painter.drawImage(QPointF(0, 0), picture);
            }
            QImage grey = surroundings.convertToFormat(QImage::Format_Grayscale8);
            cv::Mat pixels(grey.height(), grey.width(), CV_8UC1, grey.bits(), static_cast<size_t>(grey.bytesPerLine()));
            // The crop is the face and its margin: one histogram for all of it
            // reads the eyes better than evening it out part by part.
            cv::equalizeHist(pixels, pixels);
            CleanVectorState();
            shape = model(QtPicture<unsigned char>{grey}, face());
            return shape.num_parts() == 68;
        };
        if (!read(view.degrees))
            return std::nullopt;
        // The model reads a level face best: a head still tilted in the
        // turned copy is read once more, turned level by its own eyes.
        const QPointF across = MeanPoint(shape, 42, 6) - MeanPoint(shape, 36, 6);
        const double tilt = std::atan2(across.y(), across.x()) * 180 / std::numbers::pi;
        if (std::abs(tilt) > min_tilt_to_level && std::abs(tilt) < landmarks_max_tilt_degrees
            && !read(view.degrees - tilt))
            return std::nullopt;
    }
    if (shape.num_parts() != 68)
        return std::nullopt;

    FaceCandidate candidate;
    candidate.landmarks.bounds = face_there;
    candidate.landmarks.left_eye = MeanPoint(shape, 36, 6);
    candidate.landmarks.right_eye = MeanPoint(shape, 42, 6);
    candidate.landmarks.nose = MeanPoint(shape, 30, 1);
    candidate.landmarks.mouth = MeanPoint(shape, 48, 12);  // the lips' outer outline
    DetectedFace there;
    there.bounds = face_there;
    there.left_eye = candidate.landmarks.left_eye;
    there.right_eye = candidate.landmarks.right_eye;
    there.score = found.score;
    candidate.face = FaceTurnedBack(there, to_there);
    return candidate;
}

// The surest face among the detections: they are tried from the most
// confident down, each place once, until one has a face's landmarks.
std::optional<DetectedFace> SurestFace(const QImage& picture, std::vector<Found> found,
                                       const dlib::shape_predictor& model, const std::atomic<bool>& giving_up)
{
    // Each landmark reading costs about as much as 5 % of a search.
    constexpr std::size_t max_tried = 4;
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.score > b.score; });
    std::vector<FaceCandidate> tried;
    std::vector<QRectF> places;
    for (const Found& f : found) {
        if (tried.size() >= max_tried || giving_up.load(std::memory_order_relaxed))
            break;
        // The parts and views overlap: the same place seen again is not tried again.
        const bool seen =
            std::any_of(places.begin(), places.end(), [&](const QRectF& place) { return place.contains(f.centre); });
        if (seen)
            continue;
        places.push_back(QRectF(f.centre - QPointF(f.size.width(), f.size.height()) / 2, f.size));
        if (auto candidate = Landmarks(picture, f, model)) {
            tried.push_back(*candidate);
            if (auto face = SurestPlausibleFace(tried))
                return face;
        }
    }
    return std::nullopt;
}

}  // namespace

struct DlibFaceFinder::Impl {
    std::string model_path;
    // The load is started once, by the game's thread or the search's,
    // whichever asks first; the other waits for `loaded`.
    std::thread loader;
    std::atomic<bool> load_started{false};
    std::promise<void> load_done;
    std::shared_future<void> loaded = load_done.get_future().share();
    std::atomic<bool> load_finished{false};
    std::unique_ptr<Models> models;  // set by the loader before load_finished; null when it failed
    bool message_given = false;
    std::atomic<bool> giving_up{false};
    FaceRetries retries;

    bool GivingUp() const { return giving_up.load(std::memory_order_relaxed); }

    void Load()
    {
        try {
            auto loaded = std::make_unique<Models>();
            loaded->detector = dlib::get_frontal_face_detector();
            for (const SearchPart& part : search_parts)
                loaded->part_detectors.push_back(part.one_level ? OneLevel(loaded->detector) : loaded->detector);
            for (std::size_t view = 0; view < retry_views.size(); ++view) {
                for (const SearchPart& part : retry_parts)
                    loaded->retry_detectors.push_back(part.one_level ? OneLevel(loaded->detector) : loaded->detector);
            }
            dlib::deserialize(model_path) >> loaded->landmarks;
            if (loaded->landmarks.num_parts() != 68)
                throw std::runtime_error("not a 68-point landmark model");
            models = std::move(loaded);
        } catch (const std::exception& error) {
            qCWarning(lcFaces) << "Face model" << model_path.c_str() << "could not be read:" << error.what();
        }
        load_finished.store(true, std::memory_order_release);
        load_done.set_value();
    }

    void WaitForLoad() const { loaded.wait(); }

    std::vector<DetectedFace> Detect(const QImage& picture);
    std::optional<DetectedFace> Retry(const QImage& picture);
};

DlibFaceFinder::DlibFaceFinder(std::string model_path) : impl_(std::make_unique<Impl>())
{
    impl_->model_path = std::move(model_path);
}

DlibFaceFinder::~DlibFaceFinder()
{
    if (impl_->loader.joinable())
        impl_->loader.join();
}

void DlibFaceFinder::PrepareModel()
{
    if (impl_->load_started.exchange(true))
        return;
    try {
        impl_->loader = std::thread([impl = impl_.get()] { impl->Load(); });
    } catch (const std::system_error& error) {
        // No thread to spare: read it here rather than never.
        qCWarning(lcFaces) << "No thread for the face model:" << error.what();
        impl_->Load();
    }
}

bool DlibFaceFinder::Available() const
{
    return impl_->load_finished.load(std::memory_order_acquire) && impl_->models != nullptr;
}

std::optional<QString> DlibFaceFinder::TakeUnavailableMessage()
{
    if (impl_->message_given || !impl_->load_finished.load(std::memory_order_acquire) || impl_->models)
        return std::nullopt;
    impl_->message_given = true;
    return QString::fromUtf8(face_detection_unavailable_message);
}

std::vector<DetectedFace> DlibFaceFinder::DetectFacesFromImage(const QImage& picture)
{
    PrepareModel();
    impl_->WaitForLoad();
    if (!impl_->models || picture.isNull() || impl_->GivingUp())
        return {};
    try {
        return impl_->Detect(picture);
    } catch (const std::exception& error) {
        qCWarning(lcFaces) << "Face detection failed:" << error.what();
        return {};
    }
}

void DlibFaceFinder::GiveUp()
{
    impl_->giving_up.store(true, std::memory_order_relaxed);
}

void DlibFaceFinder::SetRetries(FaceRetries retries)
{
    impl_->retries = retries;
}

std::vector<DetectedFace> DlibFaceFinder::Impl::Detect(const QImage& picture)
{
    QElapsedTimer timer;
    timer.start();
    // The search costs in proportion to the pixels; faces in front of a
    // computer's camera are large enough to be found at this width. Only the
    // copies and the face's surroundings are converted, never the whole photo.
    const int width = std::min(picture.width(), detection_width);
    const int height =
        std::max(1, static_cast<int>(std::lround(picture.height() * (static_cast<double>(width) / picture.width()))));
    SearchCopy searched;
    if (!MakeSearchCopy(picture, QSize(width, height), searched))
        return {};

    std::vector<std::vector<Found>> found(search_parts.size());
    SearchCopy doubled;
    const bool have_doubled = MakeSearchCopy(picture, QSize(width * 2, height * 2), doubled);
    std::vector<std::function<void()>> tasks;
    for (std::size_t i = 0; i < search_parts.size(); ++i) {
        if (search_parts[i].doubled && !have_doubled)
            continue;
        tasks.emplace_back([&, i] {
            found[i] = Search(search_parts[i], models->part_detectors[i], search_parts[i].doubled ? doubled : searched,
                              min_confidence);
        });
    }
    RunAll(tasks);
    if (GivingUp())
        return {};
    std::vector<Found> all;
    for (const auto& part : found)
        all.insert(all.end(), part.begin(), part.end());
    std::optional<DetectedFace> face = SurestFace(picture, all, models->landmarks, giving_up);
    const qint64 first_ns = timer.nsecsElapsed();

    if (!face && (retries.equalised || retries.turned) && !GivingUp())
        face = Retry(picture);
    if (GivingUp())
        return {};
    if (!face)
        return {};
    qCDebug(lcFaces, "face found in %.1f ms (first look %.1f), score %.2f", timer.nsecsElapsed() / 1e6, first_ns / 1e6,
            face->score);
    return {*face};
}

std::optional<DetectedFace> DlibFaceFinder::Impl::Retry(const QImage& picture)
{
    const int width = std::min(picture.width(), retry_width);
    const int height =
        std::max(1, static_cast<int>(std::lround(picture.height() * (static_cast<double>(width) / picture.width()))));
    QImage grey = (width == picture.width()
                       ? picture
                       : picture.scaled(QSize(width, height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
                      .convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return std::nullopt;
    const cv::Mat pixels(grey.height(), grey.width(), CV_8UC1, grey.bits(), static_cast<size_t>(grey.bytesPerLine()));
    const double x_scale = static_cast<double>(grey.width()) / picture.width();
    const double y_scale = static_cast<double>(grey.height()) / picture.height();

    std::vector<const View*> views;
    for (const View& view : retry_views) {
        if (view.equalised ? retries.equalised : retries.turned)
            views.push_back(&view);
    }
    // Each view's copy is made by the first of its parts; the others wait for it.
    std::vector<SearchCopy> copies(views.size());
    std::vector<std::vector<Found>> found(views.size() * retry_parts.size());
    std::vector<std::function<void()>> tasks;
    for (std::size_t v = 0; v < views.size(); ++v) {
        tasks.emplace_back([&, v] {
            if (GivingUp())
                return;
            MakeRetryCopy(pixels, x_scale, y_scale, *views[v], copies[v]);
            std::vector<std::function<void()>> parts;
            for (std::size_t p = 0; p < retry_parts.size(); ++p) {
                const std::size_t index = v * retry_parts.size() + p;
                const std::size_t detector =
                    static_cast<std::size_t>(views[v] - retry_views.data()) * retry_parts.size() + p;
                parts.emplace_back([&, index, detector, p] {
                    if (GivingUp())
                        return;
                    found[index] = Search(retry_parts[p], models->retry_detectors[detector], copies[v], min_confidence);
                });
            }
            RunAll(parts);
        });
    }
    RunAll(tasks);
    if (GivingUp())
        return std::nullopt;
    std::vector<Found> all;
    for (const auto& part : found)
        all.insert(all.end(), part.begin(), part.end());
    return SurestFace(picture, all, models->landmarks, giving_up);
}
