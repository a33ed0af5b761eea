// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/pack_pictures.h"

#include "assets/picture_decoding.h"
#include "core/picture_buffers.h"
#include "core/start_marks.h"
#include "core/visible_bounds.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFuture>
#include <QLoggingCategory>
#include <QPromise>
#include <QRunnable>

Q_LOGGING_CATEGORY(lcPictures, "curlywink.pictures")

// One picture handed to the pool. The game's thread owns it; the pool only
// runs it, or gives it back untouched (QThreadPool::tryTake). Its picture
// comes through the future: null when it was not wanted any more, or did not
// decode.
class PackPictures::AheadDecode final : public QRunnable {
public:
    AheadDecode(PackPictures& owner, std::string name, QByteArray bytes)
        : owner_(owner), name_(std::move(name)), bytes_(std::move(bytes)), future_(promise_.future())
    {
        setAutoDelete(false);
        // Running from now on, so a wait for it that finds it just taken by a worker waits.
        promise_.start();
    }

    QFuture<QImage>& future() { return future_; }

    void run() override
    {
        // Everything the run needs is taken out first: once its picture has
        // come back, the game's thread may let the task go at any moment.
        PackPictures& owner = owner_;
        const std::string name = std::move(name_);
        const QByteArray bytes = std::move(bytes_);
        QPromise<QImage> promise = std::move(promise_);
        const AheadDecode* const self = this;
        const bool wanted = owner.Wanted(name);
        QImage decoded;
        QString why;
        // A picture that does not decode is reported by the game's own load, if it is ever asked for.
        if (wanted) {
            DecodePackPicture(bytes, name, &decoded, &why);
            // Kept as its visible part from here on; the whole picture is made again when it is worn.
            decoded = VisiblePartOf(decoded);
            start_marks::Mark(("decoded " + name).c_str());
            ++owner.decoded_ahead_;
        }
        promise.addResult(decoded);
        promise.finish();
        QMetaObject::invokeMethod(
            &owner,
            [&owner, name, decoded, wanted, self] {
                if (const auto at = owner.being_decoded_.find(name);
                    at != owner.being_decoded_.end() && at->second.get() == self)
                    owner.being_decoded_.erase(at);
                if (!wanted)
                    return;
                if (decoded.isNull())
                    owner.undecodable_.insert(name);
                else
                    owner.decoded_pictures_.Keep(name, decoded);
            },
            Qt::QueuedConnection);
    }

private:
    PackPictures& owner_;
    std::string name_;
    QByteArray bytes_;
    QPromise<QImage> promise_;
    QFuture<QImage> future_;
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
    const bool read = asset_pack_.ReadIndex(message);
    start_marks::Mark("pack index read");
    return read;
}

bool PackPictures::LoadBitmapFromResourceFile(QImage& bitmap, const std::string& name)
{
    if (QImage kept = decoded_pictures_.Find(name); !kept.isNull()) {
        bitmap = kept;
        reported_.erase(name);
        return true;
    }
    if (const auto ahead = being_decoded_.find(name); ahead != being_decoded_.end()) {
        bool taken = false;
        const QImage decoded = TakeOrAwait(*ahead->second, &taken);
        if (taken)
            being_decoded_.erase(ahead);  // no worker will ever see it
        if (!decoded.isNull()) {
            decoded_pictures_.Keep(name, decoded);
            // Whole again, as the cache gives it.
            bitmap = decoded_pictures_.Find(name);
            reported_.erase(name);
            return true;
        }
    }
    QImage decoded;
    QString error;
    if (!ReadAndDecode(name, &decoded, &error)) {
        Unreadable(name, error);
        return false;
    }
    bitmap = decoded;
    decoded_pictures_.Keep(name, bitmap);
    reported_.erase(name);
    return true;
}

bool PackPictures::ReadAndDecode(const std::string& name, QImage* picture, QString* error)
{
    // A pack changed since it was indexed is indexed afresh when it is whole;
    // a broken one is still read from, for the pictures it holds yet.
    TakeChangedPack();
    for (const bool again : {false, true}) {
        if (again && !TakeChangedPack())
            return false;
        const int index = asset_pack_.Find(name);
        QByteArray bytes;
        if (index < 0) {
            *error = QStringLiteral("Error: ") + QString::fromStdString(name) + QStringLiteral(" not found.");
            continue;
        }
        if (!asset_pack_.ReadEntry(index, &bytes, error))
            continue;
        ++decoded_on_demand_;
        QString why;
        if (DecodePackPicture(bytes, name, picture, &why))
            return true;
        *error = QStringLiteral("Error: ") + QString::fromStdString(name) + QLatin1Char(' ') + why + '.';
    }
    return false;
}

bool PackPictures::TakeChangedPack()
{
    if (!asset_pack_.ChangedSinceIndexed())
        return false;
    const AssetPack::FileStamp now = asset_pack_.NamedFileStamp();
    if (now == refused_)
        return false;
    AssetPack fresh;
    QString why;
    // Only the game's own pack is taken: one that lacks any of its pictures (an empty one too) is not.
    const auto lacks_one = [&] {
        for (const std::string& name : asset_pack_.asset_names)
            if (fresh.Find(name) < 0) {
                why = QStringLiteral("%1 is not in it").arg(QString::fromStdString(name));
                return true;
            }
        return false;
    };
    if (!fresh.Open(asset_pack_.file_name()) || !fresh.ReadIndex(&why) || lacks_one()) {
        refused_ = now;
        if (why.isEmpty())
            why = QString::fromLatin1(missing_pack_text);
        qCWarning(lcPictures).noquote() << "The picture pack" << asset_pack_.file_name()
                                        << "changed while the game runs and cannot be read:" << why.simplified();
        return false;
    }
    // Pictures of the old pack are not shown again: the new one may differ.
    FinishDecodingAhead();
    decoded_pictures_.Clear();
    undecodable_.clear();
    asset_pack_ = std::move(fresh);
    refused_.reset();
    qCWarning(lcPictures).noquote() << "The picture pack" << asset_pack_.file_name()
                                    << "changed while the game runs: read afresh," << asset_pack_.asset_names.size()
                                    << "pictures";
    return true;
}

void PackPictures::Unreadable(const std::string& name, const QString& text)
{
    warnings_.ShowWarning(text);
    // One line for each picture, however often it is asked for again.
    if (reported_.insert(name).second)
        qCWarning(lcPictures).noquote() << text.simplified();
}

QImage PackPictures::TakeOrAwait(AheadDecode& decode, bool* taken)
{
    *taken = decode_pool_.tryTake(&decode);
    if (*taken)
        return {};
    return decode.future().result();
}

bool PackPictures::Wanted(const std::string& name)
{
    const QMutexLocker lock(&wanted_mutex_);
    return wanted_.count(name) > 0;
}

void PackPictures::FinishDecodingAhead()
{
    decode_pool_.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void PackPictures::KeepDecoded(const std::string& name, const QImage& picture)
{
    if (!picture.isNull() && asset_pack_.Find(name) >= 0)
        decoded_pictures_.Keep(name, picture, true);
}

void PackPictures::TapsBegin()
{
    // A tap makes a picture whole again: it finds the last one's buffer warm.
    PictureBufferPool::Shared().SetIdleCap(kIdlePictureBytesInPlay);
}

void PackPictures::PrepareBitmaps(const std::vector<std::string>& names)
{
    {
        // Pictures of a page turned past are not decoded any more: they would
        // only push this page's pictures out of the cache.
        const QMutexLocker lock(&wanted_mutex_);
        wanted_ = std::set<std::string>(names.begin(), names.end());
    }
    // The shown page's pictures stay; the last page's now share the budget.
    decoded_pictures_.KeepAlways(std::set<std::string>(names.begin(), names.end()));
    for (const std::string& name : names) {
        const int index = asset_pack_.Find(name);
        QByteArray bytes;
        QString error;
        // The pack is read here, on the game's thread; only the decoding moves.
        // A kept picture is touched, so the page's own pictures outlive the
        // pages before; it stays as it is kept (a part is not made whole).
        if (index < 0 || decoded_pictures_.Touch(name) || being_decoded_.count(name) || undecodable_.count(name)
            || !asset_pack_.ReadEntry(index, &bytes, &error))
            continue;
        auto decode = std::make_unique<AheadDecode>(*this, name, bytes);
        decode_pool_.start(decode.get());
        being_decoded_.emplace(name, std::move(decode));
    }
}
