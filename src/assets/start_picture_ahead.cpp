// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/start_picture_ahead.h"

#include "assets/asset_pack.h"
#include "assets/picture_decoding.h"
#include "core/start_marks.h"

#include <QThread>

namespace {

QImage ReadAndDecode(const QString& pack_file, const std::string& name)
{
    AssetPack pack;
    QString why;
    QByteArray bytes;
    QImage picture;
    if (!pack.Open(pack_file) || !pack.ReadIndex(&why))
        return {};
    const int index = pack.Find(name);
    if (index < 0 || !pack.ReadEntry(index, &bytes, &why) || !DecodePackPicture(bytes, name, &picture, &why))
        return {};
    start_marks::Mark(("decoded beside Qt's start " + name).c_str());
    return picture;
}

}  // namespace

StartPictureAhead::StartPictureAhead(QString pack_file, std::string name) : name_(std::move(name))
{
    // Qt takes the first thread that uses it for its main thread, the one the
    // window system wakes for taps and keys; the decode uses it at once (its
    // pack file), so this thread comes first.
    QThread::currentThread();
    picture_ = std::async(std::launch::async,
                          [pack_file = std::move(pack_file), name = name_] { return ReadAndDecode(pack_file, name); });
}

QImage StartPictureAhead::Take()
{
    return picture_.valid() ? picture_.get() : QImage();
}
