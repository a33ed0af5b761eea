// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/camera_loader.h"

#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>

#include <utility>

namespace {
// Opens the camera module once, tells a listener when that is over, and makes the camera and the
// face finder on first request. With a linked entry the opening runs inline, otherwise on a thread
// that Module joins before it reads module_. begun_ is set and tested outside that thread, so
// BeginOpening and Module need to be called from one thread.
Q_LOGGING_CATEGORY(lcCamera, "curlywink.camera")
}

QString CameraLoader::ModuleFileBeside(const QString& program_folder)
{
    return QDir::cleanPath(QDir(program_folder).filePath(QStringLiteral(CURLYWINK_MODULE_FROM_PROGRAM))
                           + QStringLiteral("/libcurlywink_camera.so"));
}

CameraLoader::CameraLoader(QString module_file) : file_(std::move(module_file)), machine_camera_(true)
{}

CameraLoader::CameraLoader(CameraModuleEntry entry) : entry_(entry)
{}

CameraModuleEntry& CameraLoader::LinkedEntry()
{
    // Being local to the function, it is ready at the first call, so a static initialiser in
    // another file can set it before main whatever the order.
    static CameraModuleEntry entry = nullptr;
    return entry;
}

CameraLoader::~CameraLoader()
{
    if (opening_.joinable())
        opening_.join();
    // The camera goes before the finder, as the window had them.
    camera_.reset();
    faces_.reset();
}

void CameraLoader::BeginOpening(CameraModuleListener* listener)
{
    // Set before the begun_ test, so a later call replaces the listener even though it starts no
    // second opening.
    listener_ = listener;
    if (begun_)
        return;
    begun_ = true;
    if (entry_) {
        // Linked in: nothing to wait for.
        Open();
        // Queued, so the listener hears only after BeginOpening has returned, as it does with the
        // thread.
        QMetaObject::invokeMethod(this, &CameraLoader::Opened, Qt::QueuedConnection);
        return;
    }
    // The loader is gone only after this thread: the queued call is dropped with it.
    opening_ = std::thread([this] {
        Open();
        // The call is posted to the loader's own thread, so the listener never runs on the opening
        // one.
        QMetaObject::invokeMethod(this, &CameraLoader::Opened, Qt::QueuedConnection);
    });
}

void CameraLoader::Forget(CameraModuleListener* listener)
{
    // A listener that has already been replaced must not clear its successor.
    if (listener_ == listener)
        listener_ = nullptr;
}

void CameraLoader::Open()
{
    CameraModuleEntry entry = entry_;
    if (!entry) {
        if (file_.isEmpty())
            return;
        // Every symbol at once: a module that does not fit this program fails here, not in play.
        QLibrary library(file_);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load()) {
            qCWarning(lcCamera).noquote()
                << "No camera module:" << library.errorString() << "- the game goes on without a camera";
            return;
        }
        entry = reinterpret_cast<CameraModuleEntry>(library.resolve(camera_module_entry_name));
    }
    module_ = entry ? entry(camera_module_version) : nullptr;
    if (!module_)
        qCWarning(lcCamera).noquote() << "The camera module" << (file_.isEmpty() ? QStringLiteral("linked in") : file_)
                                      << "is not of this build of the game - the game goes on without a camera";
}

CameraModule* CameraLoader::Module()
{
    // Asked for before any opening began, the module is opened here on the calling thread, and the
    // caller waits for it.
    if (!begun_) {
        begun_ = true;
        Open();
    }
    if (opening_.joinable())
        opening_.join();
    return module_;
}

void CameraLoader::Opened()
{
    if (opening_.joinable())
        opening_.join();
    // told_ is set only when there is a listener to tell, because the && stops before the exchange
    // otherwise.
    if (listener_ && !std::exchange(told_, true))
        listener_->CameraModuleOpened();
}

CameraDevice* CameraLoader::MachineCamera()
{
    // Without machine_camera_ the answer is null and the module is not even opened.
    if (!camera_ && machine_camera_)
        if (CameraModule* module = Module())
            camera_ = module->MakeCamera();
    return camera_.get();
}

FaceFinder* CameraLoader::Faces()
{
    if (!faces_)
        if (CameraModule* module = Module())
            faces_ = module->MakeFaceFinder();
    return faces_.get();
}
