// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "doll/doll_picture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

// More copies in one second than a finger can ask for.
constexpr int max_copies = 100;

// Draws one item and its subtree in stacking order: children flagged to stack behind it, then the
// item, then its other children. Leaving out an item also drops its whole subtree. A hidden item
// ends the walk too, unless it is the root or in `always_drawn`, so an `always_drawn` child is
// reached only if its ancestors are walked.
void Draw(QPainter& p, const QGraphicsItem& item, const DollPictureLayers& layers, const QTransform& base, bool root)
{
    if (layers.left_out.count(&item))
        return;
    if (!root && !item.isVisible() && !layers.always_drawn.count(&item))
        return;
    QList<QGraphicsItem*> behind, in_front;
    for (QGraphicsItem* child : item.childItems())
        (child->flags() & QGraphicsItem::ItemStacksBehindParent ? behind : in_front).append(child);
    for (const QGraphicsItem* child : behind)
        Draw(p, *child, layers, base, false);
    p.save();
    // The item's own coordinates go to the scene first, then through `base` to picture pixels.
    // Transform and opacity are set outright, not added to the parent's, because both already
    // include the ancestors.
    p.setTransform(item.sceneTransform() * base);
    p.setOpacity(item.effectiveOpacity());
    // A default option has an empty exposed rectangle and there is no widget, so the items drawn
    // here must not rely on either.
    const QStyleOptionGraphicsItem option;
    const_cast<QGraphicsItem&>(item).paint(&p, &option, nullptr);
    p.restore();
    for (const QGraphicsItem* child : in_front)
        Draw(p, *child, layers, base, false);
}

}  // namespace

QString DollPicturesFolder(const QString& pictures_location)
{
    // The empty result tells Save there is no folder; QDir would read an empty path as the current
    // directory.
    if (pictures_location.isEmpty())
        return {};
    return QDir(pictures_location).filePath(QStringLiteral("Curlywink"));
}

QString DollPictureFileName(const QDateTime& when, int copy)
{
    // The stamp stops at seconds, so pictures taken within one second differ only by `copy`:
    // 09:05:07 gives "09-05-07.png", then "09-05-07 (2).png".
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    if (copy <= 1)
        return QStringLiteral("Curlywink %1.png").arg(stamp);
    return QStringLiteral("Curlywink %1 (%2).png").arg(stamp).arg(copy);
}

QString ShownPath(const QString& path, const QString& home)
{
    const QString clean = QDir::cleanPath(path);
    const QString clean_home = QDir::cleanPath(home);
    // An empty home would otherwise match every absolute path, since only the slash would be
    // compared.
    if (home.isEmpty() || clean_home == QStringLiteral("/"))
        return clean;
    if (clean == clean_home)
        return QStringLiteral("~");
    // The added slash keeps "/home/kid2" from counting as inside "/home/kid"; "/home/kid/Pictures"
    // becomes "~/Pictures".
    if (clean.startsWith(clean_home + QLatin1Char('/')))
        return QStringLiteral("~") + clean.mid(clean_home.size());
    return clean;
}

QImage RenderDollPicture(const DollPictureLayers& layers)
{
    if (!layers.doll_layer)
        return {};
    // Only where the room is: the doll layer reaches a little above the
    // window, and a band of window colour there is no part of the game.
    QRectF region = layers.doll_layer->sceneBoundingRect();
    if (!layers.background.isNull() && region.intersects(layers.background_rect))
        region = region.intersected(layers.background_rect);
    // Rounded to whole pixels, so a tiny region or scale can come out empty and gives a null
    // picture.
    const QSize size = (region.size() * layers.scale).toSize();
    if (size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(layers.window_colour);
    QPainter p(&picture);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QTransform base;
    base.scale(layers.scale, layers.scale);
    // Points are moved before they are scaled: with the region at (40, -10) and scale 2, scene
    // point (50, 0) lands on pixel (20, 20).
    base.translate(-region.x(), -region.y());
    if (!layers.background.isNull() && !layers.background_rect.isEmpty()) {
        p.setTransform(base);
        p.drawImage(layers.background_rect, layers.background);
        p.resetTransform();
    }
    Draw(p, *layers.doll_layer, layers, base, true);
    p.end();
    return picture.convertToFormat(QImage::Format_RGB32);
}

DollPictureSaver::DollPictureSaver(QString pictures_location, QString home, std::function<QDateTime()> now)
    : pictures_location_(std::move(pictures_location)), home_(std::move(home)), now_(std::move(now))
{}

DollPictureSaver::Result DollPictureSaver::Save(const QImage& picture) const
{
    Result result;
    const QString folder = DollPicturesFolder(pictures_location_);
    if (folder.isEmpty()) {
        result.message = QStringLiteral("The picture could not be saved: there is no Pictures folder.");
        return result;
    }
    const QString shown_folder = ShownPath(folder, home_);
    const QString failed = QStringLiteral("The picture could not be saved in %1.").arg(shown_folder);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Encoding in memory first means a null picture or a failed encode leaves no folder or file
    // behind.
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        result.message = failed;
        return result;
    }
    if (!QDir().mkpath(folder)) {
        result.message = failed;
        return result;
    }
    // Read once, so every name tried below carries the same stamp.
    const QDateTime when = now_();
    for (int copy = 1; copy <= max_copies; ++copy) {
        QFile file(QDir(folder).filePath(DollPictureFileName(when, copy)));
        // NewOnly: a picture already there is never written over, even by a second game.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A taken name moves on to the next number; any other failure to open would not be
            // cured by a new name.
            if (file.exists())
                continue;
            break;
        }
        // The flush brings out write errors still held back by the file's buffer.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.close();
            file.remove();  // half a picture is no picture
            break;
        }
        file.close();
        result.saved = true;
        result.file_name = file.fileName();
        // Both texts go in with one call, so a "%2" inside the folder's name is not taken for a
        // placeholder.
        result.message = QStringLiteral("Picture saved in %1:\n%2").arg(shown_folder, QFileInfo(file).fileName());
        return result;
    }
    // Reached after a failed open or write, or when all 100 names are taken.
    result.message = failed;
    return result;
}
