// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/blur_loader.h"

#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>

#include <utility>

namespace {
// Gets the blur's work once, either from an entry handed to the constructor or from a shared
// library resolved at run time. BeginOpening can do this on a background thread and Work hands out
// the result. Both pass through the same once flag, so whichever comes first does the opening and
// the other waits for it or finds it done.
Q_LOGGING_CATEGORY(lcEffects, "curlywink.effects")
}

QString BlurLoader::ModuleFileBeside(const QString& program_folder)
{
    return QDir::cleanPath(QDir(program_folder).filePath(QStringLiteral(CURLYWINK_MODULE_FROM_PROGRAM))
                           + QStringLiteral("/libcurlywink_blur.so"));
}

BlurLoader::BlurLoader(QString module_file) : file_(std::move(module_file))
{}

BlurLoader::BlurLoader(BlurModuleEntry entry) : entry_(entry)
{}

BlurLoader::~BlurLoader()
{
    // The thread uses this object's members, and destroying a std::thread that is still joinable
    // would end the program.
    if (opening_.joinable())
        opening_.join();
}

void BlurLoader::BeginOpening()
{
    std::call_once(begun_, [this] {
        opening_ = std::thread([this] { std::call_once(opened_, &BlurLoader::Open, this); });
    });
}

BlurWork* BlurLoader::Work()
{
    // Waits for the opening thread if it holds the flag.
    std::call_once(opened_, &BlurLoader::Open, this);
    return work_;
}

void BlurLoader::Open()
{
    BlurModuleEntry entry = entry_;
    if (!entry) {
        // Every symbol at once: a module that does not fit this program fails here, not in play.
        QLibrary library(file_);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load()) {
            qCWarning(lcEffects).noquote() << "No blur module:" << library.errorString()
                                           << "- a new hairstyle comes in without its blur";
            // A plain return still marks the once flag as done, so a failed load is not tried
            // again and Work keeps giving null.
            return;
        }
        // QLibrary's destructor does not unload, so the entry stays valid after `library` goes out
        // of scope.
        entry = reinterpret_cast<BlurModuleEntry>(library.resolve(blur_module_entry_name));
    }
    work_ = entry ? entry(blur_module_version) : nullptr;
    if (!work_)
        qCWarning(lcEffects).noquote() << "The blur module" << (file_.isEmpty() ? QStringLiteral("linked in") : file_)
                                       << "is not of this build of the game - a new hairstyle comes in without its blur";
}
