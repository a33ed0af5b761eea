// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Contact sheets: every family at a glance, for a person to judge the set.
// Not installed; written beside the build.
#include "contact_sheets.h"

#include "art_kit.h"
#include "doll_geometry.h"
#include "families.h"

#include "assets/asset_names.h"
#include "assets/card_catalogue.h"
#include "effects/image_effects.h"
#include "ui/value_controls.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>

#include <algorithm>

#include <vector>

namespace {

// The recolourable hair as the game shows it: the hue-turned base picture with
// the same picture painted one colour over it.
QImage RecolouredHair(const QImage& black_base, const QColor& colour, double hue)
{
    QImage out = HueAdjustEffect(black_base, hue);
    QPainter p(&out);
    p.drawImage(0, 0, FillRgbEffect(black_base, colour));
    return out;
}

}  // namespace

namespace art {
namespace {

struct Tile {
    QImage image;
    QString label;
};

const QImage& Find(const std::map<std::string, QImage>& pictures, const std::string& name)
{
    static const QImage none;
    const auto it = pictures.find(name);
    return it == pictures.end() ? none : it->second;
}

QImage Sheet(const std::vector<Tile>& tiles, QSize cell, int columns, const QColor& back = QColor(0xFF, 0xF0, 0xF3))
{
    const int rows = (int(tiles.size()) + columns - 1) / columns;
    const int label_h = 22;
    QFont font("DejaVu Sans");
    font.setPixelSize(14);
    // Cells are wide enough for the longest label: a cut name helps nobody.
    const QFontMetrics metrics(font);
    int label_w = 0;
    for (const Tile& tile : tiles)
        label_w = std::max(label_w, metrics.horizontalAdvance(tile.label) + 6);
    const int pitch = std::max(cell.width(), label_w);
    QImage sheet = Canvas(columns * (pitch + 12) + 12, rows * (cell.height() + label_h + 12) + 12, back);
    QPainter p(&sheet);
    Prepare(p);
    p.setFont(font);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int x = 12 + int(i % columns) * (pitch + 12);
        const int y = 12 + int(i / columns) * (cell.height() + label_h + 12);
        DrawFitted(p, tiles[i].image, QRectF(x + (pitch - cell.width()) / 2, y, cell.width(), cell.height()));
        p.setPen(QColor(0x6A, 0x4A, 0x6E));
        p.drawText(QRectF(x, y + cell.height(), pitch, label_h), Qt::AlignCenter, tiles[i].label);
    }
    return sheet;
}

// The doll wearing one item, for families that only make sense on her.
QImage OnDoll(const std::map<std::string, QImage>& pictures, const std::string& family, int n)
{
    Outfit o;
    o.hair = 15;
    o.dress = 2;
    if (family == "hair") o.hair = n;
    if (family == "mask") o.mask = n;
    if (family == "makeup") o.makeup = n;
    if (family == "earrings") { o.earrings = n; o.hair = 11; }
    if (family == "necklace") { o.necklace = n; o.hair = 11; }
    if (family == "dress") o.dress = n;
    if (family == "hat") o.hat = n;
    if (n == 22 && family == "hair") o.dress = 25;
    return DressedDoll(o, pictures);
}

QImage Crop(const QImage& doll, QRectF r) { return doll.copy(r.toRect()); }

// The crop grown to hold every item of a family whole (a wide ponytail, a
// tall hat), kept on the canvas.
QRectF WholeFamily(const std::map<std::string, QImage>& pictures, const char* family, int count, QRectF crop)
{
    for (int n = 1; n <= count; ++n)
        crop = crop.united(QRectF(OpaqueBounds(Find(pictures, ItemPictureName(family, n, "_big")))).adjusted(-12, -12, 12, 12));
    return crop.intersected(QRectF(0, 0, doll_w, doll_h));
}

// The game background's plain pink, behind the controls.
QImage ControlBackground()
{
    return Canvas(460, 360, QColor(0xFF, 0xF0, 0xF3));
}

// A scene control drawn by its own paint, at the size the game gives it in a
// 1920 x 1080 window.
QImage ControlTile(SizedItem& control, QSizeF size)
{
    const QSize tile(460, 360);
    QImage out = ControlBackground();
    control.SetSize(size.width(), size.height());
    QPainter p(&out);
    Prepare(p);
    p.translate((tile.width() - size.width()) / 2, (tile.height() - size.height()) / 2);
    control.paint(&p, nullptr, nullptr);
    return out;
}

// An icon's two states side by side, on the background, as large as in the game.
QImage IconPair(const std::map<std::string, QImage>& pictures, const char* off, const char* on)
{
    QImage out = ControlBackground();
    QPainter p(&out);
    Prepare(p);
    DrawFitted(p, Find(pictures, off), QRectF(20, 90, 180, 180));
    DrawFitted(p, Find(pictures, on), QRectF(260, 90, 180, 180));
    return out;
}

bool Save(const QString& folder, const QString& name, const QImage& sheet, QString* error)
{
    if (!sheet.save(folder + "/" + name + ".png")) {
        *error = "cannot write the contact sheet " + name;
        return false;
    }
    return true;
}

}  // namespace

bool WriteContactSheets(const QString& folder, const std::map<std::string, QImage>& pictures, QString* error)
{
    QDir().mkpath(folder);
    const CardCatalogue cat = MakeCardCatalogue();
    const QRectF head(doll::axis_x - 330, 60, 660, 760);
    const QRectF face(doll::axis_x - 240, 140, 480, 560);

    struct Family {
        const char* name;
        int count;
        QRectF crop;
        int columns;
    };
    const Family families[] = {
        {"hair", 40, head, 8}, {"mask", 16, face, 8}, {"makeup", 16, QRectF(doll::axis_x - 200, 300, 400, 380), 8},
        {"earrings", 24, QRectF(doll::axis_x - 260, 320, 520, 360), 8}, {"necklace", 16, QRectF(doll::axis_x - 200, 560, 400, 320), 8},
        {"dress", 25, QRectF(0, 0, doll_w, doll_h), 9}, {"hat", 8, QRectF(doll::axis_x - 340, 0, 680, 700), 8},
    };
    for (const Family& f : families) {
        const QRectF crop = WholeFamily(pictures, f.name, f.count, f.crop);
        std::vector<Tile> tiles;
        for (int n = 1; n <= f.count; ++n)
            tiles.push_back({Crop(OnDoll(pictures, f.name, n), crop), QString("%1 %2").arg(f.name).arg(n)});
        const QSize cell(int(crop.width() * 0.32), int(crop.height() * 0.32));
        if (!Save(folder, QString("sheet_%1").arg(f.name), Sheet(tiles, cell, f.columns), error))
            return false;
    }

    // The recolourable hair as the game shows it, at several colours.
    {
        const QRectF whole_hair = WholeFamily(pictures, "hair", 40, head);
        const QColor colours[] = {QColor(0xEE, 0xE1, 0x35), QColor(0xE0, 0x40, 0x40), QColor(0x40, 0x80, 0xE0),
            QColor(0xF0, 0x80, 0xC0), QColor(0x70, 0x40, 0x20), QColor(0x30, 0x30, 0x30)};
        std::vector<Tile> tiles;
        for (int n : {1, 3, 5, 6, 7, 9, 11, 12, 15, 17, 18, 22, 24, 35, 36, 39}) {
            for (std::size_t k = 0; k < std::size(colours); ++k) {
                Outfit o;
                o.hair = 0;  // no plain hair: the recoloured one goes on instead
                o.dress = n == 22 ? 25 : 2;
                QImage under = DressedDoll(o, pictures);
                QPainter p(&under);
                p.drawImage(0, 0, RecolouredHair(Find(pictures, ItemPictureName("hair", n, "_big_black")), colours[k],
                                      k == 5 ? 0.5 : 0.0));
                // The accessories lie over the coloured hair in their own colours.
                if (HairstyleHasAccessory(n))
                    p.drawImage(0, 0, Find(pictures, HairAccessoryPictureName(n)));
                p.end();
                tiles.push_back({Crop(under, whole_hair), QString("hair %1").arg(n)});
            }
        }
        if (!Save(folder, "sheet_hair_recoloured", Sheet(tiles, QSize(int(whole_hair.width() * 0.3), int(whole_hair.height() * 0.3)), 6), error))
            return false;
    }

    // Cards as they appear in the strip, and shown small (80 px wide).
    {
        std::vector<Tile> tiles, small;
        for (int card = 1; card <= cat.number_of_cards; ++card) {
            const QImage& c = Find(pictures, CardPictureName(cat, card));
            tiles.push_back({c, QString::fromStdString(CardPictureName(cat, card))});
            small.push_back({c.scaled(80, 116, Qt::KeepAspectRatio, Qt::SmoothTransformation), QString::number(card)});
        }
        for (const char* n : {"doll_001_small", "arrow_001_small", "arrow_002_small", "arrow_003_small", "arrow_004_small", "hand_point"})
            tiles.push_back({Find(pictures, n), n});
        if (!Save(folder, "sheet_cards", Sheet(tiles, QSize(110, 160), 16), error)
            || !Save(folder, "sheet_cards_80px", Sheet(small, QSize(80, 116), 24), error))
            return false;
    }

    // Icons.
    {
        std::vector<Tile> tiles;
        for (const auto& name : FixedPictureNames())
            if (name.group == PictureGroup::icon)
                tiles.push_back({Find(pictures, name.name), QString::fromStdString(name.name).replace("_icon", "")});
        if (!Save(folder, "sheet_icons", Sheet(tiles, QSize(128, 128), 8), error))
            return false;
    }

    // The tools' own controls as the game draws them: the colour panel, the
    // track bars, and the colour switches off and on.
    {
        std::vector<Tile> tiles;
        const QSizeF panel(300, 240), bar(260, 81);
        for (const auto& [colour, label] : {std::pair{QColor(0x05, 0x05, 0xCC), "panel, eye colour"},
                 std::pair{QColor(0xEE, 0xE1, 0x35), "panel, hair colour"}, std::pair{QColor(0xF0, 0x80, 0xC0), "panel, pink"}}) {
            ColorPanel control(QStringLiteral("ColorPanel"));
            control.SetColor(colour);
            tiles.push_back({ControlTile(control, panel), label});
        }
        for (double value : {-1.0, 0.0, 0.6}) {
            TrackBar hue(QStringLiteral("HueTrackBar"), -1, 1);
            hue.SetRainbowTrack(true);
            hue.SetValueWithoutEvents(value);
            tiles.push_back({ControlTile(hue, bar), QString("hue bar at %1").arg(value)});
        }
        for (double value : {0.0, 0.5, 1.0}) {
            TrackBar plain(QStringLiteral("BlackSkinTrackBar"), 0, 1);
            plain.SetValueWithoutEvents(value);
            tiles.push_back({ControlTile(plain, bar), QString("skin bar at %1").arg(value)});
        }
        using namespace asset_name;
        tiles.push_back({IconPair(pictures, colored_hair_off, colored_hair_on), "hair colour off, on"});
        tiles.push_back({IconPair(pictures, colored_eyes_off, colored_eyes_on), "eye colour off, on"});
        tiles.push_back({IconPair(pictures, colored_skin_off, colored_skin_on), "dark skin off, on"});
        tiles.push_back({IconPair(pictures, tools_icon_closed, tools_icon_open), "tools closed, open"});
        if (!Save(folder, "sheet_controls", Sheet(tiles, QSize(460, 360), 3), error))
            return false;
    }

    // Backgrounds and panels.
    {
        std::vector<Tile> tiles = {{Find(pictures, "background_start_001"), "background_start_001"},
            {Find(pictures, "background_001"), "background_001"}};
        if (!Save(folder, "sheet_backgrounds", Sheet(tiles, QSize(910, 512), 2), error))
            return false;
        std::vector<Tile> panels = {{Find(pictures, "about_curlywink_001"), "about"}, {Find(pictures, "exit_001"), "exit"},
            {Find(pictures, "#start_image"), "start badge"}};
        if (!Save(folder, "sheet_panels", Sheet(panels, QSize(405, 720), 3), error))
            return false;
    }

    // The doll's own pictures: bodies, eyes, tinted irises, lips frames.
    {
        QImage tinted = Find(pictures, "eyes_001").convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&tinted);
            const QImage irises = FillRgbEffect(Find(pictures, "colored_eyes_001"), QColor(0x30, 0xA0, 0x60));
            // Irises sit at their own anchor, a little left of the eyes picture's centre.
            p.drawImage(QPointF(doll::iris_picture_centre.x() - irises.width() / 2.0 - (doll::eyes_picture_centre.x() - tinted.width() / 2.0),
                            doll::iris_picture_centre.y() - irises.height() / 2.0 - (doll::eyes_picture_centre.y() - tinted.height() / 2.0)),
                irises);
        }
        std::vector<Tile> tiles = {{Find(pictures, "body_white_full_big"), "body white"}, {Find(pictures, "body_black_full_big"), "body black"},
            {Crop(DressedDoll(Outfit{}, pictures), head), "dressed"}, {Find(pictures, "eyes_001"), "eyes"},
            {tinted, "eyes tinted green"}, {Find(pictures, "#lips_frames"), "lips frames"}};
        if (!Save(folder, "sheet_doll", Sheet(tiles, QSize(400, 584), 3), error))
            return false;
    }

    // The whole doll dressed in several combinations, in the game's layer order.
    {
        const Outfit outfits[] = {
            {Skin::light, 15, 2, 0, 0, 0, 0, 0, true}, {Skin::deep, 7, 1, 0, 1, 5, 11, 0, true},
            {Skin::light, 22, 25, 0, 2, 9, 1, 1, true}, {Skin::deep, 8, 5, 10, 3, 2, 4, 4, true},
            {Skin::light, 4, 3, 1, 7, 12, 6, 0, true}, {Skin::deep, 21, 19, 0, 12, 7, 10, 6, true},
            {Skin::light, 12, 9, 8, 0, 0, 0, 3, true}, {Skin::deep, 35, 24, 0, 0, 0, 0, 0, true},
            {Skin::light, 28, 14, 16, 9, 17, 7, 5, true}, {Skin::deep, 2, 11, 0, 4, 14, 12, 7, true},
            // Every hat on the hooded costume, which frames the head higher than hair does.
            {Skin::light, 35, 24, 0, 0, 0, 0, 1, true}, {Skin::deep, 35, 24, 0, 0, 0, 0, 2, true},
            {Skin::light, 35, 24, 0, 0, 0, 0, 3, true}, {Skin::deep, 35, 24, 0, 0, 0, 0, 4, true},
            {Skin::light, 35, 24, 0, 0, 0, 0, 5, true}, {Skin::deep, 35, 24, 0, 0, 0, 0, 6, true},
            {Skin::light, 35, 24, 0, 0, 0, 0, 7, true}, {Skin::deep, 35, 24, 0, 0, 0, 0, 8, true},
        };
        std::vector<Tile> tiles;
        for (const Outfit& o : outfits)
            tiles.push_back({DressedDoll(o, pictures),
                             QString("hair %1 dress %2").arg(o.hair).arg(o.dress) +
                                 (o.hat > 0 ? QString(" hat %1").arg(o.hat) : QString())});
        if (!Save(folder, "sheet_dressed_dolls", Sheet(tiles, QSize(300, 438), 5), error))
            return false;
    }
    return true;
}

}  // namespace art
