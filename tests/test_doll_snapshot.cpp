// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The flat copy of the doll painted into the background: which layers, in
// which order, and that each lands where its snapshot says.
#include "doll/doll_snapshot.h"

#include <QPainter>
#include <QTest>

namespace {

using P = DollLayerId;

// Records what was asked for; paints the hairstyle as a red square.
class RecordingSource final : public DollSnapshotSource {
public:
    std::vector<DollLayerId> asked;
    DollLayerShot Snapshot(DollLayerId part) override
    {
        asked.push_back(part);
        if (part != P::hair)
            return {};
        QImage red(10, 10, QImage::Format_ARGB32_Premultiplied);
        red.fill(Qt::red);
        return {red, QPoint(5, 7)};
    }
};

}  // namespace

Q_DECLARE_METATYPE(DollSnapshotScene)
Q_DECLARE_METATYPE(std::vector<DollLayerId>)

class TestDollSnapshot : public QObject {
    Q_OBJECT

private slots:
    // Guards the painting order: in camera mode the camera gives the face, so
    // the doll's own face, eyes, body, dress and lips stay out; make-up and hat never come.
    void order_data()
    {
        QTest::addColumn<DollSnapshotScene>("scene");
        QTest::addColumn<std::vector<DollLayerId>>("order");
        DollSnapshotScene plain;
        QTest::newRow("outside camera mode, nothing extra")
            << plain << std::vector<DollLayerId>{P::eyes, P::face, P::dress, P::hair, P::lips};
        DollSnapshotScene everything{false, true, true, true, true, true, true, true};
        QTest::newRow("outside camera mode, everything on")
            << everything
            << std::vector<DollLayerId>{P::eyes,          P::face,           P::black_skin,    P::dress,
                                     P::necklace,      P::hair,           P::hair,          P::coloured_hair,
                                     P::hair_accessory, P::coloured_eyes, P::lips,          P::earrings,
                                     P::mask};
        DollSnapshotScene camera_necklace_colour{
            .camera_mode = true, .necklace_visible = true, .coloured_hair_on = true, .coloured_hair_shown = true};
        QTest::newRow("camera mode, coloured hair and a necklace")
            << camera_necklace_colour
            << std::vector<DollLayerId>{P::necklace, P::hair, P::hair, P::coloured_hair, P::hair_accessory};
        DollSnapshotScene camera_plain{.camera_mode = true};
        QTest::newRow("camera mode, the hairstyle alone") << camera_plain << std::vector<DollLayerId>{P::hair};
        DollSnapshotScene camera_overlay{.camera_mode = true, .coloured_hair_shown = true};
        QTest::newRow("camera mode, the coloured hair's layer without its fill")
            << camera_overlay << std::vector<DollLayerId>{P::hair, P::coloured_hair, P::hair_accessory};
    }
    void order()
    {
        QFETCH(DollSnapshotScene, scene);
        QFETCH(std::vector<DollLayerId>, order);
        QCOMPARE(DollSnapshotOrder(scene), order);
        RecordingSource source;
        QImage background(40, 40, QImage::Format_RGB32);
        DrawScreenshotOnBackground(background, scene, source);
        QCOMPARE(source.asked, order);
    }

    // Guards the place: each layer lands pixel for pixel where its snapshot
    // lies, and painting twice paints the same place again, nothing more.
    void paintsEachLayerWhereItLies()
    {
        QImage background(40, 40, QImage::Format_RGB32);
        background.fill(Qt::black);
        RecordingSource source;
        DollSnapshotScene camera{.camera_mode = true};
        DrawScreenshotOnBackground(background, camera, source);
        const QImage once = background.copy();
        DrawScreenshotOnBackground(background, camera, source);
        QCOMPARE(background, once);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inside = QRect(5, 7, 10, 10).contains(x, y);
                QCOMPARE(background.pixel(x, y), inside ? qRgb(255, 0, 0) : qRgb(0, 0, 0));
            }
        QImage none;
        DrawScreenshotOnBackground(none, camera, source);
        QVERIFY(none.isNull());
    }

    // Guards the eyes box the photo is fitted to: it sits on the doll's eye
    // anchor inside the window, sized by the window's height per face pixel.
    void boxesFollowThePhotoWindow()
    {
        DollSnapshotPictures pictures;
        pictures.face_picture_height = 1000;
        pictures.eyes_picture = QSize(200, 100);
        const QRectF window(100, 50, 400, 500);
        const DollSnapshotGeometry g = DollSnapshotBoxes(window, pictures);
        QCOMPARE(g.photo_window, window);
        QCOMPARE(g.eyes_box.center(), QPointF(100 + 400 * 0.532, 50 + 500 * 0.382));
        QCOMPARE(g.eyes_box.size(), QSizeF(100, 50));
        QVERIFY(DollSnapshotBoxes(window, DollSnapshotPictures{}).eyes_box.isEmpty());
    }
};

QTEST_MAIN(TestDollSnapshot)
#include "test_doll_snapshot.moc"
