// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// A webcam that sends Motion-JPEG, for the tests' private PipeWire cameras:
//   curlywink_jpeg_camera NAME WIDTHxHEIGHT RATE FOREGROUND BACKGROUND [PICTURE]
// publishes the node NAME, of class Video/Source, sending JPEG frames of that
// size at RATE frames a second: a ball of colour FOREGROUND (#rrggbb) going
// round on BACKGROUND, or the photograph PICTURE scaled into the frame with
// borders, still. GStreamer's pipewiresink sizes its buffers before it has
// seen a frame and cuts any JPEG that does not fit, so a moving picture
// stalls there; this asks for buffers big enough for any frame it sends.
// It ends on SIGTERM or SIGINT.
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>

#include <pipewire/pipewire.h>
#include <spa/param/buffers.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <pthread.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Room for any frame this sends, with plenty to spare: a JPEG of a busy
// 1280 x 720 picture is a few hundred kilobytes.
constexpr int kBufferBytes = 2 * 1024 * 1024;
constexpr int kPositions = 12;

struct Camera {
    pw_main_loop* loop = nullptr;
    pw_stream* stream = nullptr;
    spa_source* timer = nullptr;
    spa_hook listener{};
    std::vector<QByteArray> frames;
    std::size_t next = 0;
    std::uint64_t sequence = 0;
    int rate = 30;
};

QByteArray Jpeg(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    return writer.write(picture) ? bytes : QByteArray();
}

// The ball at each of its places round the frame's middle.
std::vector<QByteArray> BallFrames(QSize size, QColor foreground, QColor background)
{
    std::vector<QByteArray> frames;
    const double radius = size.height() / 8.0;
    for (int i = 0; i < kPositions; ++i) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(background);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(foreground);
        const double turn = 2 * M_PI * i / kPositions;
        const QPointF centre(size.width() / 2.0 + size.width() / 4.0 * std::cos(turn),
                             size.height() / 2.0 + size.height() / 4.0 * std::sin(turn));
        painter.drawEllipse(centre, radius, radius);
        painter.end();
        frames.push_back(Jpeg(picture));
    }
    return frames;
}

std::vector<QByteArray> PictureFrame(QSize size, const QString& file)
{
    const QImage photo(file);
    if (photo.isNull())
        return {};
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QImage scaled = photo.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter(&picture).drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    return {Jpeg(picture)};
}

void SendFrame(void* data)
{
    auto& camera = *static_cast<Camera*>(data);
    pw_buffer* buffer = pw_stream_dequeue_buffer(camera.stream);
    if (!buffer)  // the reader holds them all: this frame is dropped, as a webcam drops it
        return;
    spa_buffer* buf = buffer->buffer;
    spa_data& plane = buf->datas[0];
    const QByteArray& frame = camera.frames[camera.next];
    camera.next = (camera.next + 1) % camera.frames.size();
    if (plane.data && std::size_t(frame.size()) <= plane.maxsize) {
        std::memcpy(plane.data, frame.constData(), std::size_t(frame.size()));
        plane.chunk->offset = 0;
        plane.chunk->size = std::uint32_t(frame.size());
        plane.chunk->stride = 0;
    } else {
        plane.chunk->size = 0;
    }
    if (auto* header =
            static_cast<spa_meta_header*>(spa_buffer_find_meta_data(buf, SPA_META_Header, sizeof(spa_meta_header)))) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        header->pts = std::int64_t(now.tv_sec) * SPA_NSEC_PER_SEC + now.tv_nsec;
        header->flags = 0;
        header->seq = camera.sequence++;
        header->dts_offset = 0;
    }
    pw_stream_queue_buffer(camera.stream, buffer);
}

void OnTimer(void* data, std::uint64_t)
{
    pw_stream_trigger_process(static_cast<Camera*>(data)->stream);
}

void OnStateChanged(void* data, pw_stream_state, pw_stream_state state, const char* error)
{
    auto& camera = *static_cast<Camera*>(data);
    pw_loop* loop = pw_main_loop_get_loop(camera.loop);
    if (state == PW_STREAM_STATE_ERROR) {
        std::fprintf(stderr, "jpeg camera: %s\n", error ? error : "stream error");
        pw_main_loop_quit(camera.loop);
        return;
    }
    timespec start{}, interval{};
    if (state == PW_STREAM_STATE_STREAMING) {
        start.tv_nsec = 1;
        interval.tv_nsec = long(SPA_NSEC_PER_SEC / std::uint64_t(camera.rate));
    }
    // Stopped when nobody reads, running at the frame rate while someone does.
    pw_loop_update_timer(loop, camera.timer, &start, &interval, false);
}

// The reader's format is the one offered: the buffers it gets are big enough for any frame.
void OnParamChanged(void* data, std::uint32_t id, const spa_pod* param)
{
    auto& camera = *static_cast<Camera*>(data);
    if (!param || id != SPA_PARAM_Format)
        return;
    std::uint8_t bytes[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(bytes, sizeof(bytes));
    const spa_pod* params[2];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1), SPA_PARAM_BUFFERS_size,
        SPA_POD_Int(kBufferBytes), SPA_PARAM_BUFFERS_stride, SPA_POD_Int(0), SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
    params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
        SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header))));
    pw_stream_update_params(camera.stream, params, 2);
}

void Quit(void* data, int)
{
    pw_main_loop_quit(static_cast<Camera*>(data)->loop);
}

int Usage()
{
    std::fprintf(stderr, "usage: curlywink_jpeg_camera NAME WIDTHxHEIGHT RATE #FOREGROUND #BACKGROUND [PICTURE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Before any thread is made (Qt scales a picture on several): PipeWire takes
    // these through its loop only where they are blocked, and a thread that
    // left them open would end the camera by the default action instead.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    if (argc != 6 && argc != 7)
        return Usage();
    const QByteArray name = argv[1];
    const QRegularExpressionMatch size_match =
        QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(QString::fromLatin1(argv[2]));
    const int rate = QByteArray(argv[3]).toInt();
    const QColor foreground(QString::fromLatin1(argv[4]));
    const QColor background(QString::fromLatin1(argv[5]));
    if (!size_match.hasMatch() || rate <= 0 || !foreground.isValid() || !background.isValid())
        return Usage();
    const QSize size(size_match.captured(1).toInt(), size_match.captured(2).toInt());

    Camera camera;
    camera.rate = rate;
    camera.frames =
        argc == 7 ? PictureFrame(size, QString::fromLocal8Bit(argv[6])) : BallFrames(size, foreground, background);
    for (const QByteArray& frame : camera.frames)
        if (frame.isEmpty() || frame.size() > kBufferBytes) {
            std::fprintf(stderr, "jpeg camera: a frame could not be made, or is bigger than %d bytes\n", kBufferBytes);
            return 1;
        }
    if (camera.frames.empty()) {
        std::fprintf(stderr, "jpeg camera: cannot read the picture %s\n", argv[6]);
        return 1;
    }

    pw_init(&argc, &argv);
    camera.loop = pw_main_loop_new(nullptr);
    pw_loop* loop = pw_main_loop_get_loop(camera.loop);
    pw_loop_add_signal(loop, SIGTERM, Quit, &camera);
    pw_loop_add_signal(loop, SIGINT, Quit, &camera);
    camera.timer = pw_loop_add_timer(loop, OnTimer, &camera);

    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = OnStateChanged;
    events.param_changed = OnParamChanged;
    events.process = SendFrame;
    camera.stream = pw_stream_new_simple(
        loop, name.constData(),
        pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_MEDIA_ROLE, "Camera", PW_KEY_NODE_NAME,
                          name.constData(), PW_KEY_NODE_DESCRIPTION, name.constData(), nullptr),
        &events, &camera);

    std::uint8_t bytes[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(bytes, sizeof(bytes));
    spa_rectangle frame_size{std::uint32_t(size.width()), std::uint32_t(size.height())};
    spa_fraction frame_rate{std::uint32_t(rate), 1};
    const spa_pod* format = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_mjpg), SPA_FORMAT_VIDEO_size,
        SPA_POD_Rectangle(&frame_size), SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&frame_rate)));
    const int connected =
        pw_stream_connect(camera.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                          pw_stream_flags(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS), &format, 1);
    int status = 0;
    if (connected < 0) {
        std::fprintf(stderr, "jpeg camera: cannot connect to PipeWire: %s\n", std::strerror(-connected));
        status = 1;
    } else {
        pw_main_loop_run(camera.loop);
    }
    pw_stream_destroy(camera.stream);
    pw_main_loop_destroy(camera.loop);
    pw_deinit();
    return status;
}
