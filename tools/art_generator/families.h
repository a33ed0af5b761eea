// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// One drawing routine per picture family. Item numbers count from 1 as on the
// cards; every routine returns the finished picture at its family's canvas.

#include <QImage>
#include <QPainterPath>
#include <QString>

#include <map>
#include <string>
#include <vector>

namespace art {

enum class Skin { light, deep };

// The doll (doll_art.cpp).
QImage BodyPicture(Skin skin);
QImage EyesPicture();
QImage ColoredEyesPicture();
QImage LipsPicture();          // the rest frame
QImage LipsFramesPicture();    // 43 frames, 5 columns x 9 rows
QImage StartBadgePicture();
// Lips in doll-canvas units centred on (0, 0): smile 0..1, open 0..1, pucker 0..1.
void DrawLips(QPainter& p, double smile, double open, double pucker, const QColor& colour, bool glitter = false);
QPainterPath EyeOpenings();
QPainterPath FaceArea();       // the part of the head that hair must leave free

// Hairstyles 1..40 (hair_art.cpp): the plain picture and the recolourable base.
QImage HairPicture(int number);
QImage HairBlackPicture(int number);      // without the accessories
QImage HairAccessoryPicture(int number);  // the accessories alone, in their own colours
bool HairHasAccessories(int number);

// Items on the doll canvas.
QImage MaskPicture(int number);       // 1..16 (face_art.cpp)
QImage MakeUpPicture(int number);     // 1..16 (face_art.cpp)
bool MakeUpHasLips(int number);
QImage EarringsPicture(int number);   // 1..24 (jewellery_art.cpp)
QImage NecklacePicture(int number);   // 1..16 (jewellery_art.cpp)
QImage DressPicture(int number);      // 1..25 (dress_art.cpp); 25 goes with hairstyle 22
QImage HatPicture(int number);        // 1..8  (hat_art.cpp)

// Cards (card_art.cpp). `doll` holds every finished doll-canvas picture by name.
QImage ItemCard(const std::string& family, int number, const std::map<std::string, QImage>& doll,
                Skin skin = Skin::light);
QImage DollCard(const std::map<std::string, QImage>& doll, Skin skin = Skin::light);
QImage ArrowCard(bool forward, bool pressed);
QImage HandPointPicture();

// Icons (icon_art.cpp), by pack name.
QImage IconPicture(const std::string& name);

// Backgrounds and panels (scene_art.cpp).
QImage StartBackground();
QImage GameBackground();
QImage AboutPanel(const std::map<std::string, QImage>& doll);
QImage ExitPanel(const std::map<std::string, QImage>& doll);

// The privacy page (privacy_page.cpp).
QByteArray PrivacyPage();

// The doll dressed: layers given by name, drawn in the game's order.
struct Outfit {
    Skin skin = Skin::light;
    int hair = 15, dress = 2, mask = 0, makeup = 0, earrings = 0, necklace = 0, hat = 0;
    bool lips = true;
};
QImage DressedDoll(const Outfit& outfit, const std::map<std::string, QImage>& doll);

// The desktop's icon (app_icon_art.cpp): drawn afresh at each size, and
// written as <folder>/<size>x<size>/apps/com.tavenkor.Curlywink.png.
const std::vector<int>& AppIconSizes();
QImage AppIconPicture(int size);
bool WriteAppIcons(const QString& folder, QString* error);

}  // namespace art
