// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "blur/blur_module.h"
#include "effects/blur_work.h"

#include <QString>

#include <mutex>
#include <thread>

// Where the blur transition's work comes from: the module beside the program
// (libcurlywink_blur.so, beside the camera's), opened on a thread of its own
// once the first frame is drawn, or the entry linked into the program (the
// tests and the benchmarks). The first transition waits for an opening still
// under way, or opens it then if it never began. A module that is missing,
// broken or of another build gives one line in the log, and the transitions
// cut at their middle. The library stays loaded to the end.
class BlurLoader final : public BlurWorkSource {
public:
    // The module file the game opens: `folder` is the program's.
    static QString ModuleFileBeside(const QString& program_folder);
    explicit BlurLoader(QString module_file);
    explicit BlurLoader(BlurModuleEntry entry);
    ~BlurLoader() override;  // waits for an opening under way
    BlurLoader(const BlurLoader&) = delete;
    BlurLoader& operator=(const BlurLoader&) = delete;

    // Opens the module off the calling thread; asking again changes nothing.
    void BeginOpening();
    // The work, waiting for its opening (opening it here when never begun); null without a module.
    BlurWork* Work() override;

private:
    void Open();

    const QString file_;
    const BlurModuleEntry entry_ = nullptr;
    std::once_flag opened_;
    std::once_flag begun_;
    std::thread opening_;
    BlurWork* work_ = nullptr;  // set by the opening, read after it
};
