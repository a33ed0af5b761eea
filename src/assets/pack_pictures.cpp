// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/pack_pictures.h"

#include "assets/picture_decoding.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWaitCondition>

// One picture handed to a worker, shared by the worker and the game's thread.
struct PackPictures::AheadDecode {
    QMutex mutex;
    QWaitCondition finished;
    bool started = false;  // a worker is on it, or was
    bool taken = false;    // the game's thread took it back before that
    bool done = false;
    QImage decoded;        // null when it was not wanted any more, or did not decode
};

namespace {

const char* const missing_pack_text =
    "Error: expansion pack is missing.\r\nYou need to download the expansion pack.";

}  // namespace

PackPictures::PackPictures(WarningSink& warnings) : warnings_(warnings)
{
    decode_pool_.setMaxThreadCount(2);
}

PackPictures::~PackPictures()
{
    decode_pool_.waitForDone();
}

bool PackPictures::Open(const QString& pack_file, QString* message)
{
    if (!QFileInfo::exists(pack_file) || !asset_pack_.Open(pack_file)) {
        *message = QString::fromLatin1(missing_pack_text);
        return false;
    }
    return asset_pack_.ReadIndex(message);
}

void PackPictures::LoadBitmapFromResourceFile(QImage& bitmap, const std::string& name)
{
    const int index = asset_pack_.Find(name);
    if (index < 0) {
        warnings_.ShowWarning(QStringLiteral("Error: ") + QString::fromStdString(name) + QStringLiteral(" not found."));
        return;
    }
    if (QImage kept = decoded_pictures_.Find(name); !kept.isNull()) {
        bitmap = kept;
        return;
    }
    if (const auto ahead = being_decoded_.find(name); ahead != being_decoded_.end()) {
        const std::shared_ptr<AheadDecode> decode = ahead->second;
        const QImage decoded = TakeOrAwait(*decode);
        if (decode->taken)
            being_decoded_.erase(ahead);  // its worker will find nothing to do
        if (!decoded.isNull()) {
            bitmap = decoded;
            decoded_pictures_.Keep(name, bitmap);
            return;
        }
    }
    QByteArray bytes;
    QString error;
    if (!asset_pack_.ReadEntry(index, &bytes, &error)) {
        warnings_.ShowWarning(error);
        return;
    }
    QImage decoded;
    ++decoded_on_demand_;
    if (!DecodePackPicture(bytes, name, &decoded, &error)) {
        warnings_.ShowWarning(QStringLiteral("Error: ") + QString::fromStdString(name) + QLatin1Char(' ') + error + '.');
        return;
    }
    bitmap = decoded;
    decoded_pictures_.Keep(name, bitmap);
}

QImage PackPictures::TakeOrAwait(AheadDecode& decode)
{
    const QMutexLocker lock(&decode.mutex);
    if (!decode.started) {
        decode.taken = true;
        return {};
    }
    while (!decode.done)
        decode.finished.wait(&decode.mutex);
    return decode.decoded;
}

void PackPictures::FinishDecodingAhead()
{
    decode_pool_.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void PackPictures::PrepareBitmaps(const std::vector<std::string>& names)
{
    {
        // Pictures of a page turned past are not decoded any more: they would
        // only push this page's pictures out of the cache.
        const QMutexLocker lock(&wanted_mutex_);
        wanted_ = std::set<std::string>(names.begin(), names.end());
    }
    for (const std::string& name : names) {
        const int index = asset_pack_.Find(name);
        QByteArray bytes;
        QString error;
        // The pack is read here, on the game's thread; only the decoding moves.
        // A kept picture is touched, so the page's own pictures outlive the pages before.
        if (index < 0 || !decoded_pictures_.Find(name).isNull() || being_decoded_.count(name)
            || undecodable_.count(name) || !asset_pack_.ReadEntry(index, &bytes, &error))
            continue;
        const auto decode = std::make_shared<AheadDecode>();
        being_decoded_.emplace(name, decode);
        decode_pool_.start([this, name, bytes, decode] {
            {
                const QMutexLocker lock(&decode->mutex);
                if (decode->taken)
                    return;
                decode->started = true;
            }
            bool wanted = false;
            {
                const QMutexLocker lock(&wanted_mutex_);
                wanted = wanted_.count(name) > 0;
            }
            QImage decoded;
            QString why;
            // A picture that does not decode is reported by the game's own load, if it is ever asked for.
            if (wanted) {
                DecodePackPicture(bytes, name, &decoded, &why);
                ++decoded_ahead_;
            }
            {
                const QMutexLocker lock(&decode->mutex);
                decode->decoded = decoded;
                decode->done = true;
                decode->finished.wakeAll();
            }
            QMetaObject::invokeMethod(
                this,
                [this, name, decoded, wanted, decode] {
                    if (const auto at = being_decoded_.find(name); at != being_decoded_.end() && at->second == decode)
                        being_decoded_.erase(at);
                    if (!wanted)
                        return;
                    if (decoded.isNull())
                        undecodable_.insert(name);
                    else
                        decoded_pictures_.Keep(name, decoded);
                },
                Qt::QueuedConnection);
        });
    }
}
