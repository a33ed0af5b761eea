// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <set>

class QGraphicsItem;

// A picture of the dressed doll for the family to keep: the doll's own
// pictures on the plain game background, never a camera frame or a photo.

// The folder the pictures go to: "Curlywink" inside the user's Pictures
// folder; empty when there is no Pictures folder.
QString DollPicturesFolder(const QString& pictures_location);
// "Curlywink 2026-03-05 14-07-09.png"; a second picture in the same second is
// "... (2).png". No colons, so the name is good on every disk a parent may copy it to.
QString DollPictureFileName(const QDateTime& when, int copy = 1);
// A path as a parent reads it: the home folder shown as "~".
QString ShownPath(const QString& path, const QString& home);

// What the doll picture is made of.
struct DollPictureLayers {
    const QGraphicsItem* doll_layer = nullptr;
    // Never drawn, visible or not (the camera's picture, the start badge).
    std::set<const QGraphicsItem*> left_out;
    // Drawn even when hidden (in camera mode the doll's own face stands in for the camera).
    std::set<const QGraphicsItem*> always_drawn;
    QImage background;       // the plain game background
    QRectF background_rect;  // where the background lies, in scene coordinates
    QColor window_colour;    // around the background, where the doll reaches past it
    double scale = 1.0;      // output pixels per scene pixel
};
// The doll layer's rectangle where it lies over the background, drawn as on
// the screen but with only the doll in front of the background.
QImage RenderDollPicture(const DollPictureLayers& layers);

// Writes the pictures into the Pictures folder, each in a file of its own.
class DollPictureSaver {
public:
    struct Result {
        bool saved = false;
        QString file_name;  // the file written, when saved
        QString message;    // what the callout says: where the picture went, or that it could not go there
    };

    DollPictureSaver(
        QString pictures_location, QString home,
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); });

    // Never overwrites a picture; a folder that cannot be written gets a
    // message and nothing else (no file, no other folder).
    Result Save(const QImage& picture) const;

private:
    QString pictures_location_;
    QString home_;
    std::function<QDateTime()> now_;
};
