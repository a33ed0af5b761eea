// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game_fixture.h"

#include "support/png_fixture.h"

#include "assets/asset_names.h"
#include "ui/tools_layer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGraphicsObject>
#include <QGraphicsScene>

namespace {

// Encodes in memory, so pack entries need no picture files on disk.
QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage Plain(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // The fill takes the raw pixel value. The colours passed here are opaque, so their
    // premultiplied form is the same number.
    image.fill(colour);
    // A corner of another colour, so a picture stretched or turned would not compare equal.
    image.setPixel(0, 0, qRgb(1, 2, 3));
    return image;
}

}  // namespace

GameFixture::GameFixture()
{
    // The share folder is left out on purpose of order: WritePack makes it, so a fixture without a
    // pack has no such folder.
    if (!dir_.isValid() || !QDir().mkpath(program_folder()) || !QDir().mkpath(config_folder()))
        qFatal("cannot make the game's temporary folders");
}

QString GameFixture::pack_file() const
{
    return QDir(share_folder()).filePath(QString::fromLatin1(asset_name::pack_file_name));
}

FolderRoots GameFixture::roots_with_generated_pack() const
{
    // cleanPath resolves the dots by text alone: a share folder /b/share/curlywink gives /b/bin.
    // Only the program folder leaves the temporary tree; settings and pictures stay inside it.
    return {config_folder(), QDir::cleanPath(QStringLiteral(CURLYWINK_TEST_SHARE_DIR "/../../bin")), path(QStringLiteral("Pictures"))};
}

void GameFixture::WritePack(const std::vector<AssetPackEntry>& entries) const
{
    QString error;
    // The folder must exist before the pack file can be opened. If making it fails, the writer is
    // not called and the message ends with an empty error.
    if (!QDir().mkpath(share_folder()) || !WriteAssetPack(pack_file(), entries, &error))
        qFatal("cannot write the fixture pack: %s", qPrintable(error));
    // The engine start reads the effect list beside the pack.
    const QString sounds = QDir(share_folder()).filePath(QStringLiteral("sounds"));
    if (!QDir().mkpath(sounds))
        qFatal("cannot make the fixture's sounds folder");
    // Seven evenly spaced numbers, from 0 to 1200 in steps of 200. The file is replaced whole, so
    // writing a second pack leaves the same list.
    WriteFile(QDir(sounds).filePath(QStringLiteral("sound_effects_001.txt")), "0\n200\n400\n600\n800\n1000\n1200\n");
}

// Builds the same entries afresh on each call, which lets StartPackPicture look up what a written
// pack contains without reading the file.
std::vector<AssetPackEntry> GameFixture::StartPack()
{
    // Used whole for "hair_001_big" and cut to half its bytes for "cut_picture", so the two differ
    // only by the missing end.
    const QByteArray png = Png(Plain(30, 20, qRgb(200, 40, 40)));
    std::vector<AssetPackEntry> pack = {
        {asset_name::background_start, Png(Plain(64, 36, qRgb(40, 160, 220)))},
        {asset_name::background_game, Png(Plain(64, 36, qRgb(40, 220, 120)))},
        {asset_name::eyes, Png(Plain(24, 8, qRgb(20, 20, 200)))},
        {asset_name::colored_eyes, Png(Plain(24, 8, qRgb(20, 200, 200)))},
        {asset_name::body_black, Png(Plain(22, 32, qRgb(30, 30, 30)))},
        {asset_name::body_white, Png(Plain(22, 32, qRgb(250, 250, 250)))},
        {asset_name::tools_icon_closed, Png(Plain(16, 16, qRgb(200, 120, 220)))},
        {asset_name::sound_on, Png(Plain(16, 16, qRgb(120, 200, 220)))},
        {"hair_001_big", png},
        {"not_a_picture", "this is text, not a picture"},
        {"empty_picture", QByteArray()},
        {"cut_picture", png.left(png.size() / 2)},
        {"hair_002_big", png_fixture::ClaimingSize(5700, 5700)},
        {"hair_003_big", png_fixture::WithChunk("tEXt", 1500000000u, 200)},
    };
    // Every icon of the tools layer and the settings screen's pictures get their pictures at start.
    const QByteArray icon = Png(Plain(16, 16, qRgb(220, 160, 200)));
    // The tools and sound_mute icons get no entry from this loop; "tools_icon_closed" and
    // "sound_on" stand in the list above with their own colours.
    for (const ToolsIconSpec& spec : ToolsIconSpecs())
        if (spec.id != IconId::tools && spec.id != IconId::sound_mute)
            pack.push_back({spec.start_picture, icon});
    for (const char* name : {asset_name::camera_resolutions_icon, asset_name::sound_effects_volume_icon,
                             asset_name::music_volume_icon})
        pack.push_back({name, icon});
    return pack;
}

// Converts to the premultiplied format that Plain draws in, so images can be compared directly. A
// null image means either that the name is unknown or that its bytes do not decode, as with
// "empty_picture".
QImage GameFixture::StartPackPicture(const std::string& name)
{
    for (const AssetPackEntry& entry : StartPack())
        if (entry.name == name)
            return QImage::fromData(entry.bytes).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return {};
}

// Replaces the file but makes no folders. The constructor creates only config, so a test must make
// config/Tavenkor before writing settings_file(). A short write is fatal too.
void GameFixture::WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
}

QByteArray GameFixture::ReadFile(const QString& name)
{
    QFile file(name);
    // A file that cannot be opened reads as empty, so the result alone does not tell a missing
    // file from an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Items come topmost first, so if two objects share a name the upper one is returned. Plain items
// that are not objects are skipped. The scene keeps ownership, and null means no match.
QGraphicsObject* SceneObject(const CurlywinkMainForm& form, const QString& name)
{
    for (QGraphicsItem* item : form.scene()->items())
        if (QGraphicsObject* object = item->toGraphicsObject(); object && object->objectName() == name)
            return object;
    return nullptr;
}
