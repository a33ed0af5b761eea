// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "assets/asset_pack.h"
#include "assets/decoded_picture_cache.h"
#include "core/picture_source.h"
#include "core/warning_sink.h"

#include <QMutex>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

// Every picture of the game, from the asset pack. Decoding a doll-size
// picture costs 2-3 ms, a good part of a frame, so the last decoded pictures
// are kept, and the pictures a tap may soon ask for are decoded ahead on two
// worker threads; the pack itself is only ever read on the game's thread. A
// picture asked for while a worker decodes it is waited for, not decoded
// twice; one still waiting for a worker is decoded at once on the game's
// thread. A missing or broken picture is reported in the warning callout and
// a log line and leaves the caller's picture as it was. A pack written to or
// replaced while the game runs is noticed at the next read and, once whole
// again, indexed afresh; while broken it still gives what it holds.
class PackPictures : public QObject, public PictureSource {
    Q_OBJECT

public:
    explicit PackPictures(WarningSink& warnings);
    ~PackPictures() override;

    // Opens the pack afresh (a pack put in place of a damaged one is a new
    // file) and reads its index; false with the message for the player.
    bool Open(const QString& pack_file, QString* message);

    bool LoadBitmapFromResourceFile(QImage& bitmap, const std::string& name) override;
    void PrepareBitmaps(const std::vector<std::string>& names) override;
    void TapsBegin() override;

    const DecodedPictureCache& decoded_pictures() const { return decoded_pictures_; }
    // Pictures decoded on the game's thread because nobody had decoded them
    // ahead: each cost the player up to a frame while a tap waited.
    int decoded_on_demand() const { return decoded_on_demand_; }
    // Pictures decoded on the workers.
    int decoded_ahead() const { return decoded_ahead_.load(); }
    // Keeps a picture of the open pack decoded elsewhere (null: nothing
    // kept), whatever its size, until it is shown or the next page is.
    void KeepDecoded(const std::string& name, const QImage& picture);
    // Waits for the pictures being decoded ahead and keeps them.
    void FinishDecodingAhead();

private:
    WarningSink& warnings_;
    AssetPack asset_pack_;
    DecodedPictureCache decoded_pictures_;
    class AheadDecode;
    // Taken back from the pool when no worker has begun it (`taken`), else its
    // picture waited for; null when there is none.
    QImage TakeOrAwait(AheadDecode& decode, bool* taken);
    bool Wanted(const std::string& name);
    // Reads and decodes on the game's thread; once more after a changed pack is indexed afresh.
    bool ReadAndDecode(const std::string& name, QImage* picture, QString* error);
    // When the pack changed since it was indexed: indexes it afresh; false
    // when it did not change, or its new state cannot be read (said once).
    bool TakeChangedPack();
    void Unreadable(const std::string& name, const QString& text);
    std::map<std::string, std::unique_ptr<AheadDecode>> being_decoded_;
    std::set<std::string> undecodable_;            // not tried ahead again; the game's own load reports them
    std::set<std::string> reported_;               // could not be read, and not read since: logged once
    std::optional<AssetPack::FileStamp> refused_;  // the changed pack's state that could not be read
    int decoded_on_demand_ = 0;
    std::atomic<int> decoded_ahead_{0};
    QMutex wanted_mutex_;
    std::set<std::string> wanted_;  // the shown page's pictures; read by the decode threads
    // Last, so it is the first to go: it waits for its decodes while the rest still stands.
    QThreadPool decode_pool_;
};
