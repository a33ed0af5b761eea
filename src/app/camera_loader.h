// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/camera_module.h"

#include <QObject>
#include <QString>

#include <memory>
#include <thread>

// Told on the game's thread that the module was opened, or found missing.
class CameraModuleListener {
public:
    virtual ~CameraModuleListener() = default;
    virtual void CameraModuleOpened() = 0;
};

// Where the camera part comes from: the module beside the program
// (libcurlywink_camera.so in <program folder>/../lib/curlywink, or the
// install's own lib folder), opened on a thread of its own when first asked,
// or the entry linked into the program (the tests and the benchmarks). A
// module that is missing, broken or of another build gives nothing: one line
// in the log, and the game goes on without a camera. The module's library
// stays loaded to the end: what it made may live as long as the program.
class CameraLoader final : public QObject {
public:
    // The module file the game opens: `folder` is the program's.
    static QString ModuleFileBeside(const QString& program_folder);
    // The machine's camera and face finder come from the module.
    explicit CameraLoader(QString module_file);
    // Linked in: the part and the face finder come from it, the camera is never the machine's.
    explicit CameraLoader(CameraModuleEntry entry);
    // The entry linked into this program (the tests' and the benchmarks'), or none.
    static CameraModuleEntry& LinkedEntry();
    ~CameraLoader() override;  // waits for an opening under way
    CameraLoader(const CameraLoader&) = delete;
    CameraLoader& operator=(const CameraLoader&) = delete;

    // Opens the module off the game's thread and tells `listener` (or
    // nobody, once forgotten) when it is open; asking again changes nothing.
    void BeginOpening(CameraModuleListener* listener);
    void Forget(CameraModuleListener* listener);
    // The module, waiting for its opening (opening it here when never begun); null without one.
    CameraModule* Module();
    // The machine's camera, made by the module when first asked; null when
    // this loader gives none or there is no module.
    CameraDevice* MachineCamera();
    // The module's face finder, made when first asked; null without a module.
    FaceFinder* Faces();
    // Whether the machine's camera still waits for its first look (see CameraDevice::LookStillOut).
    bool LookStillOut() const { return camera_ && camera_->LookStillOut(); }

private:
    void Open();
    void Opened();

    const QString file_;
    const CameraModuleEntry entry_ = nullptr;
    const bool machine_camera_ = false;
    CameraModuleListener* listener_ = nullptr;
    bool begun_ = false;
    bool told_ = false;
    std::thread opening_;
    CameraModule* module_ = nullptr;  // set by the opening, read after it
    std::unique_ptr<CameraDevice> camera_;
    std::unique_ptr<FaceFinder> faces_;
};
