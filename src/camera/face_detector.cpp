// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "camera/face_detector.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_processing/shape_predictor.h>
#include <dlib/image_transforms/interpolation.h>
#include <dlib/serialize.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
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

struct Models {
    dlib::frontal_face_detector detector;
    std::vector<dlib::frontal_face_detector> part_detectors;  // one per search part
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

struct Found {
    QRectF rect;  // in the picture's pixels
    double score = 0;
};

// A grey copy of the picture for the search, and its size per pixel of the picture.
struct SearchCopy {
    dlib::array2d<unsigned char> pixels;
    double x_scale = 1;
    double y_scale = 1;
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

std::optional<Found> Search(const SearchPart& part, dlib::frontal_face_detector& detector, const SearchCopy& copy,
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
        return std::nullopt;
    std::vector<dlib::rect_detection> detections;
    detector(dlib::sub_image(*image, dlib::rectangle(0, top, image->nc() - 1, bottom - 1)), detections, min_confidence);
    const dlib::rect_detection* best = nullptr;
    for (const auto& d : detections) {
        if (!best || d.detection_confidence > best->detection_confidence)
            best = &d;
    }
    if (!best)
        return std::nullopt;
    // Back to the copy's pixels, whose rectangle [left, right + 1) is then scaled to the picture.
    dlib::drectangle r = dlib::translate_rect(dlib::drectangle(best->rect), dlib::dpoint(0, static_cast<double>(top)));
    double x_scale = copy.x_scale;
    double y_scale = copy.y_scale;
    if (part.scale == pyramid_step) {
        r = pyramid.rect_up(r);
    } else {
        x_scale *= static_cast<double>(image->nc()) / static_cast<double>(copy.pixels.nc());
        y_scale *= static_cast<double>(image->nr()) / static_cast<double>(copy.pixels.nr());
    }
    return Found{QRectF(QPointF(r.left() / x_scale, r.top() / y_scale),
                        QPointF((r.right() + 1) / x_scale, (r.bottom() + 1) / y_scale)),
                 best->detection_confidence};
}

// The mean of landmark points first .. first + 5 (one eye's outline), at pixel centres.
QPointF EyeCentre(const dlib::full_object_detection& shape, unsigned long first)
{
    double x = 0;
    double y = 0;
    for (unsigned long i = first; i < first + 6; ++i) {
        x += static_cast<double>(shape.part(i).x());
        y += static_cast<double>(shape.part(i).y());
    }
    return QPointF(x / 6 + 0.5, y / 6 + 0.5);
}

}  // namespace

struct DlibFaceFinder::Impl {
    std::string model_path;
    std::thread loader;
    bool load_started = false;
    std::atomic<bool> load_finished{false};
    std::unique_ptr<Models> models;  // set by the loader before load_finished; null when it failed
    bool message_given = false;

    void Load()
    {
        try {
            auto loaded = std::make_unique<Models>();
            loaded->detector = dlib::get_frontal_face_detector();
            for (const SearchPart& part : search_parts)
                loaded->part_detectors.push_back(part.one_level ? OneLevel(loaded->detector) : loaded->detector);
            dlib::deserialize(model_path) >> loaded->landmarks;
            if (loaded->landmarks.num_parts() != 68)
                throw std::runtime_error("not a 68-point landmark model");
            models = std::move(loaded);
        } catch (const std::exception& error) {
            qCWarning(lcFaces) << "Face model" << model_path.c_str() << "could not be read:" << error.what();
        }
        load_finished.store(true, std::memory_order_release);
    }

    void WaitForLoad()
    {
        if (loader.joinable())
            loader.join();
    }

    std::vector<DetectedFace> Detect(const QImage& picture);
};

DlibFaceFinder::DlibFaceFinder(std::string model_path) : impl_(std::make_unique<Impl>())
{
    impl_->model_path = std::move(model_path);
}

DlibFaceFinder::~DlibFaceFinder()
{
    impl_->WaitForLoad();
}

void DlibFaceFinder::PrepareModel()
{
    if (impl_->load_started)
        return;
    impl_->load_started = true;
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
    if (!impl_->models || picture.isNull())
        return {};
    try {
        return impl_->Detect(picture);
    } catch (const std::exception& error) {
        qCWarning(lcFaces) << "Face detection failed:" << error.what();
        return {};
    }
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
    const qint64 copied_ns = timer.nsecsElapsed();

    std::vector<std::optional<Found>> found(search_parts.size());
    SearchCopy doubled;
    auto run = [&](std::size_t i) {
        try {
            found[i] = Search(search_parts[i], models->part_detectors[i], search_parts[i].doubled ? doubled : searched,
                              min_confidence);
        } catch (const std::exception& error) {
            qCWarning(lcFaces) << "Searching for a face failed:" << error.what();
        } catch (...) {
            qCWarning(lcFaces) << "Searching for a face failed";
        }
    };
    std::vector<std::thread> threads;
    // Whatever happens below, no search is left running with its copies gone.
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
    auto start = [&](std::size_t i) {
        try {
            threads.emplace_back(run, i);
        } catch (const std::system_error&) {
            run(i);  // no thread to spare
        }
    };
    for (std::size_t i = 0; i < search_parts.size(); ++i) {
        if (!search_parts[i].doubled)
            start(i);
    }
    if (MakeSearchCopy(picture, QSize(width * 2, height * 2), doubled)) {
        for (std::size_t i = 1; i < search_parts.size(); ++i) {
            if (search_parts[i].doubled)
                start(i);
        }
        run(0);
    }
    for (auto& thread : threads)
        thread.join();
    threads.clear();
    const qint64 searched_ns = timer.nsecsElapsed();

    std::optional<Found> best;
    for (const auto& part : found) {
        if (part && (!best || part->score > best->score))
            best = part;
    }
    if (!best)
        return {};
    const QRectF bounds = best->rect;

    // The landmarks at the photo's full size, for the sharpest eyes: on the
    // face and a margin around it, as far as the model looks.
    const QRect around =
        bounds.adjusted(-bounds.width() / 2, -bounds.height() / 2, bounds.width() / 2, bounds.height() / 2)
            .toAlignedRect()
            .intersected(picture.rect());
    const QImage surroundings = picture.copy(around).convertToFormat(QImage::Format_RGB888);
    if (surroundings.isNull())
        return {};
    const QRectF face_there = bounds.translated(-QPointF(around.topLeft()));
    const dlib::rectangle face(std::lround(face_there.left()), std::lround(face_there.top()),
                               std::lround(face_there.right()) - 1, std::lround(face_there.bottom()) - 1);
    const dlib::full_object_detection shape = models->landmarks(QtPicture<dlib::rgb_pixel>{surroundings}, face);
    if (shape.num_parts() != 68)
        return {};

    qCDebug(lcFaces, "face found in %.1f ms: copy %.1f, search %.1f, landmarks %.1f", timer.nsecsElapsed() / 1e6,
            copied_ns / 1e6, (searched_ns - copied_ns) / 1e6, (timer.nsecsElapsed() - searched_ns) / 1e6);
    DetectedFace result;
    result.bounds = bounds;
    result.left_eye = EyeCentre(shape, 36) + QPointF(around.topLeft());
    result.right_eye = EyeCentre(shape, 42) + QPointF(around.topLeft());
    const QPointF between = result.left_eye - result.right_eye;
    result.eyes_distance = std::hypot(between.x(), between.y());
    result.score = best->score;
    return {result};
}
