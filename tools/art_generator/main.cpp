// Draws every picture of the game and writes the asset pack, the privacy page
// and the form's own pictures. Placeholder drawings for now: labelled cards of
// the right size for every name the game loads.
#include "assets/asset_names.h"
#include "assets/asset_pack.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

QSize CanvasOf(PictureGroup group)
{
    switch (group) {
    case PictureGroup::doll: return {803, 1173};
    case PictureGroup::card: return {220, 320};
    case PictureGroup::background: return {1820, 1024};
    case PictureGroup::icon: return {256, 256};
    case PictureGroup::panel: return {810, 1440};
    case PictureGroup::eyes: return {240, 80};
    }
    return {64, 64};
}

QImage Labelled(const QString& label, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(255, 226, 236));
    QPainter p(&image);
    p.setPen(QPen(QColor(200, 90, 140), 6));
    p.drawRect(image.rect().adjusted(3, 3, -3, -3));
    QFont font;
    font.setPixelSize(std::max(10, size.width() / 12));
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, label);
    return image;
}

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"share", "Folder of the pack and the privacy page.", "dir"});
    parser.addOption({"form-pictures", "Folder of the form's own pictures.", "dir"});
    parser.addOption({"contact-sheets", "Folder of the contact sheets.", "dir"});
    parser.process(app);
    const QString share = parser.value("share");
    const QString form = parser.value("form-pictures");
    QDir().mkpath(share);
    QDir().mkpath(form);

    std::vector<AssetPackEntry> entries;
    for (const auto& picture : AllPackPictureNames(MakeCardCatalogue()))
        entries.push_back({picture.name, Png(Labelled(QString::fromStdString(picture.name), CanvasOf(picture.group)))});
    QString error;
    if (!WriteAssetPack(share + "/" + asset_name::pack_file_name, entries, &error)) {
        std::fprintf(stderr, "cannot write the pack: %s\n", qPrintable(error));
        return 1;
    }
    const bool ok = WriteFile(share + "/Curlywink_privacy_policy.html",
                        "<html><body><h1>Curlywink</h1><p>Curlywink collects nothing.</p></body></html>\n")
        && Labelled("Tap to play", {320, 320}).save(form + "/start_image.png")
        && Labelled("lips", {120, 60}).save(form + "/lips.png")
        && Labelled("lips frames", {600, 540}).save(form + "/lips_frames.png");
    return ok ? 0 : 1;
}
