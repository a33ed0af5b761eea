// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/blur_loader.h"
#include "app/camera_loader.h"
#include "app/curlywink_main_form.h"
#include "app/exit_log.h"
#include "app/exit_reason.h"
#include "app/game_folders.h"
#include "app/one_game.h"
#include "app/shutdown_signals.h"
#include "assets/asset_names.h"
#include "assets/picture_decoding.h"
#include "assets/start_picture_ahead.h"
#include "core/start_marks.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLoggingCategory>
#include <QPixmap>
#include <QSessionManager>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcCamera, "curlywink.camera")

// The window icons wait for the first frame, but no longer than this.
constexpr int icons_latest_ms = 1000;

// For the start bench: the first paint's beginning, and its end once the
// frame is handed to the display.
class FirstPaintMark final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            start_marks::Mark("first paint begins");
            QTimer::singleShot(0, [] { start_marks::Mark("first paint flushed"); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

// Runs `then` once the first frame of `view` is on the screen (queued from
// inside its first paint), or after `latest_ms` if the window is not drawn
// by then (started minimised).
class AfterFirstFrame final : public QObject {
public:
    AfterFirstFrame(QWidget& view, int latest_ms, std::function<void()> then) : view_(view), then_(std::move(then))
    {
        view_.installEventFilter(this);
        QTimer::singleShot(latest_ms, this, &AfterFirstFrame::Run);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &view_ && event->type() == QEvent::Paint) {
            view_.removeEventFilter(this);
            QMetaObject::invokeMethod(this, &AfterFirstFrame::Run, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Run()
    {
        view_.removeEventFilter(this);
        if (const auto then = std::exchange(then_, nullptr))
            then();
    }

    QWidget& view_;
    std::function<void()> then_;
};

// The window icons: decoded and handed to the window system after the first
// frame, which does not wait for them.
void SetWindowIcons()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(DecodeProgramPicture(QStringLiteral(":/form/app_icon_%1.png").arg(size))));
    QApplication::setWindowIcon(icon);
    start_marks::Mark("window icons set");
}
}  // namespace

int main(int argc, char** argv)
{
    start_marks::Mark("main");
    exit_log::Install("Curlywink " CURLYWINK_VERSION);
    // The start background decodes beside Qt's start; the program's folder
    // is found as Qt will find it, and checked against it below.
    FolderRoots early_roots;
    early_roots.program_folder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    const QString early_pack = DeriveGameFolders(early_roots).pack_file_name;
    StartPictureAhead start_picture(early_pack, asset_name::background_start);
    QApplication app(argc, argv);
    start_marks::Mark("QApplication made");
    FirstPaintMark first_paint;
    if (qEnvironmentVariableIsSet("CURLYWINK_START_CLOCK"))
        app.installEventFilter(&first_paint);
    QApplication::setApplicationName(QStringLiteral("Curlywink"));
    QApplication::setApplicationVersion(QStringLiteral(CURLYWINK_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Tavenkor"));
    // Docks and Wayland compositors match the window to its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tavenkor.Curlywink"));
    // Two games at once would each save their own outfit over the other's:
    // a second start brings the running game to the front and ends.
    const FolderRoots roots = SystemFolderRoots();
    OneGame one_game(qEnvironmentVariable("XDG_RUNTIME_DIR"), DeriveGameFolders(roots).settings_file_name);
    if (one_game.Claim() == OneGame::Start::another_runs) {
        one_game.AskToComeForward();
        exit_log::Ended("another game runs with these settings: it was asked to come to the front");
        return 0;
    }
    // Made before the window and gone after it: the window stops the camera as it closes.
    CameraLoader camera_module(CameraLoader::ModuleFileBeside(roots.program_folder));
    // The blur's OpenCV comes after the first frame, which does not need it.
    BlurLoader blur_module(BlurLoader::ModuleFileBeside(roots.program_folder));
    SetBlurWorkSource(&blur_module);
    MainFormServices services;
    services.camera_module = &camera_module;
    services.folder_roots = roots;
    if (DeriveGameFolders(roots).pack_file_name == early_pack)
        services.start_picture = &start_picture;
    CurlywinkMainForm form(services);
    start_marks::Mark("window made");
    const AfterFirstFrame icons_later(*form.viewport(), icons_latest_ms, [&blur_module] {
        blur_module.BeginOpening();
        SetWindowIcons();
    });
    one_game.BringForwardOnAsk(form);
    ExitReason reason(form);
    // A logout, a kill or a lost display saves the outfit as leaving does.
    ShutdownSignals shutdown;
    QObject::connect(&shutdown, &ShutdownSignals::ShutdownRequested, &form, [&form, &reason](int signal_number) {
        reason.Note("signal " + exit_log::SignalName(signal_number));
        form.SaveOutfitAndQuit();
    });
    shutdown.SaveAtExit([&form] { form.Form3DClose(); });
    // A logout never waits for the exit question: the outfit is saved and the game ends.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form, &reason](QSessionManager&) {
        reason.Note("the session ended");
        form.SaveOutfitAndQuit();
    });
    form.show();
    start_marks::Mark("window shown");
    const int code = app.exec();
    // The outfit is saved by now. Qt Multimedia's own teardown would wait on
    // a first look for cameras that never came back: the game ends without it.
    if (camera_module.LookStillOut()) {
        qCWarning(lcCamera) << "The camera list never came: Qt Multimedia still waits on the sound server";
        exit_log::Ended(reason.Text());
        std::_Exit(code);
    }
    exit_log::Ended(reason.Text());
    SetBlurWorkSource(nullptr);
    return code;
}
