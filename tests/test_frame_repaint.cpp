// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// What a frame draws: a doll layer is bounded by its visible pixels, so a new
// mask repaints only what it covers, and the window repainted piece by piece
// still looks exactly as drawn whole; the start screen's first frame waits for
// no picture it does not show, and nothing is decoded twice for it.
#include "assets/asset_names.h"
#include "doll/deferred_pictures.h"
#include "effects/image_effects.h"
#include "support/game_fixture.h"
#include "support/game_probe.h"
#include "support/play_fixture.h"
#include "ui/game_view.h"
#include "ui/picture_rectangle.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScreen>
#include <QTest>

namespace {

QImage Transparent(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

// What the window shows as it was repainted, and the same window drawn whole.
std::pair<QImage, QImage> ShownAndWhole(CurlywinkMainForm& form)
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QImage shown = form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = form.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return {shown, whole};
}

// The window is on the screen and its view has painted; what the paint queued has run.
void FirstFrame(CurlywinkMainForm& form)
{
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.viewport()->repaint();
    QCoreApplication::sendPostedEvents();
}

}  // namespace

class TestFrameRepaint : public QObject {
    Q_OBJECT

private slots:
    // Guards the bounds a doll layer repaints by: every visible pixel inside, nothing else.
    void visiblePixelBounds_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("null") << QImage() << QRect();
        QTest::newRow("all transparent") << Transparent(30, 20) << QRect();
        QImage opaque(30, 20, QImage::Format_RGB32);
        opaque.fill(Qt::red);
        QTest::newRow("no alpha") << opaque << QRect(0, 0, 30, 20);
        QImage one = Transparent(30, 20);
        one.setPixel(7, 11, qRgba(0, 0, 1, 1));  // the faintest pixel still shows
        QTest::newRow("one faint pixel") << one << QRect(7, 11, 1, 1);
        QImage corners = Transparent(30, 20);
        corners.setPixel(29, 0, qRgba(9, 9, 9, 255));
        corners.setPixel(0, 19, qRgba(9, 9, 9, 255));
        QTest::newRow("opposite corners") << corners << QRect(0, 0, 30, 20);
        // Later rows widen what earlier rows found.
        QImage widening = Transparent(30, 20);
        widening.setPixel(10, 2, qRgba(9, 9, 9, 255));
        widening.setPixel(4, 9, qRgba(9, 9, 9, 255));
        widening.setPixel(22, 15, qRgba(9, 9, 9, 255));
        QTest::newRow("widening rows") << widening << QRect(QPoint(4, 2), QPoint(22, 15));
        QImage unpremultiplied(30, 20, QImage::Format_ARGB32);
        unpremultiplied.fill(Qt::transparent);
        unpremultiplied.setPixel(3, 4, qRgba(200, 0, 0, 40));
        QTest::newRow("not premultiplied") << unpremultiplied << QRect(3, 4, 1, 1);
    }
    void visiblePixelBounds()
    {
        QFETCH(QImage, picture);
        QFETCH(QRect, bounds);
        QCOMPARE(VisiblePixelBounds(picture), bounds);
    }

    // Guards a layer that covers the whole doll repainting the whole doll for a small picture.
    void layerBoundsFollowItsVisiblePixels()
    {
        QGraphicsScene scene;
        auto* layer = new PictureRectangle(QStringLiteral("MaskRectangle"));
        scene.addItem(layer);
        layer->SetSize(200, 300);
        QImage mask = Transparent(100, 150);
        for (int y = 20; y < 40; ++y)
            for (int x = 10; x < 20; ++x)
                mask.setPixel(x, y, qRgba(50, 50, 50, 255));
        layer->SetBitmap(mask);
        QCOMPARE(layer->boundingRect(), QRectF(0, 0, 200, 300));  // until asked for

        layer->SetTightBounds(true);
        const QRectF drawn(20, 40, 20, 40);  // the visible block at twice its size
        QVERIFY(layer->boundingRect().contains(drawn));
        QVERIFY2(layer->boundingRect().width() < 40 && layer->boundingRect().height() < 60,
                 "the bounds hold more than the visible pixels and their scaling margin");

        // The bounds follow a new picture, its size and its absence.
        layer->SetSize(400, 600);
        QVERIFY(layer->boundingRect().contains(QRectF(40, 80, 40, 80)));
        layer->ClearBitmap();
        QVERIFY(layer->boundingRect().isEmpty());
        layer->SetBitmap(Transparent(100, 150));
        QVERIFY(layer->boundingRect().isEmpty());
        QImage full(100, 150, QImage::Format_RGB32);
        full.fill(Qt::blue);
        layer->SetBitmap(full);
        QVERIFY(layer->boundingRect().contains(QRectF(0, 0, 400, 600)));
    }

    // Guards the piecewise repaint: after each tap the window shows exactly what a whole redraw shows.
    void piecewiseRepaintMatchesTheWholeWindow_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("forward");
        QTest::newRow("masks") << 6 << true;
        QTest::newRow("make-ups") << 8 << true;
        QTest::newRow("earrings") << 10 << true;
        QTest::newRow("dresses") << 15 << false;
        QTest::newRow("hats") << 18 << false;
    }
    void piecewiseRepaintMatchesTheWholeWindow()
    {
        QFETCH(int, page);
        QFETCH(bool, forward);
        PlayFixture f;
        f.form().resize(1000, 620);
        f.EnterGameWithoutHint();
        f.TurnTo(page, forward);
        ShownAndWhole(f.form());
        for (int slot : {1, 4, 7, 4}) {
            f.Tap(slot);
            f.clock.Advance(600);
            const auto [shown, whole] = ShownAndWhole(f.form());
            QVERIFY(!shown.isNull());
            QCOMPARE(shown.size(), whole.size());
            QVERIFY2(shown == whole, qPrintable(QStringLiteral("slot %1 left stale pixels").arg(slot)));
        }
    }

    // The scene's colour is filled only around an opaque background plane
    // (a camera's picture), yet the window looks exactly as with the fill
    // beneath it, at any position, size and view scale.
    void opaquePlaneLeavesTheSameWindow_data()
    {
        QTest::addColumn<QRectF>("plane");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("opaque");
        QTest::newRow("covering the view") << QRectF(0, 0, 320, 200) << 1.0 << true;
        QTest::newRow("inside, on half pixels") << QRectF(10.5, 20.5, 200.5, 100.5) << 1.0 << true;
        QTest::newRow("beyond an edge, scaled") << QRectF(-30.3, 7.7, 301.4, 150.2) << 1.37 << true;
        QTest::newRow("a picture with alpha") << QRectF(10.5, 20.5, 200.5, 100.5) << 1.0 << false;
    }
    void opaquePlaneLeavesTheSameWindow()
    {
        QFETCH(QRectF, plane);
        QFETCH(double, scale);
        QFETCH(bool, opaque);
        QImage picture(64, 32, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(20, 90, 200));
        // What the window shows: pixels nothing paints keep the magenta beneath.
        const auto shown = [&](QGraphicsScene& scene, PictureRectangle& item) {
            scene.setBackgroundBrush(QColor(255, 240, 243));
            item.SetSize(plane.width(), plane.height());
            item.SetPosition(plane.x(), plane.y());
            item.SetBitmap(picture);
            scene.addItem(&item);
            QGraphicsView view(&scene);
            SetUpGameView(view);
            view.setSceneRect(0, 0, 320, 200);
            view.setTransform(QTransform::fromScale(scale, scale));
            view.setFixedSize(320, 200);
            view.show();
            if (view.viewport()->size() != QSize(320, 200))
                return QImage();
            QImage window(320, 200, QImage::Format_RGB32);
            window.fill(Qt::magenta);
            view.viewport()->render(&window, {}, {}, QWidget::DrawChildren);
            scene.removeItem(&item);
            return window;
        };
        GameGraphicsScene game_scene;
        PictureRectangle game_plane(QStringLiteral("plane"));
        game_scene.SetBackdrop(&game_plane);
        QGraphicsScene plain_scene;
        PictureRectangle plain_plane(QStringLiteral("plane"));
        const QImage with_backdrop = shown(game_scene, game_plane);
        const QImage filled = shown(plain_scene, plain_plane);
        QVERIFY(!filled.isNull());
        QVERIFY(with_backdrop == filled);
        for (int y = 0; y < filled.height(); ++y)
            for (int x = 0; x < filled.width(); ++x)
                QVERIFY2(filled.pixel(x, y) != QColor(Qt::magenta).rgb(), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }

    // Guards the start screen's first frame waiting for pictures it does not show.
    void startScreenFirstFrameNeedsNoBodyPicture()
    {
        GameFixture game;
        game.WritePack(GameFixture::StartPack());
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        form.show();
        probe.start_screen().StartImageTimer.stop();
        DollProbe doll = probe.doll();
        QVERIFY(!probe.deferred_pictures().Finished());
        QVERIFY(doll.white_body_bitmap().isNull());
        QVERIFY(doll.layer(DollLayerId::black_skin)->bitmap().isNull());
        QVERIFY(doll.layer(DollLayerId::eyes)->bitmap().isNull());
        // Its background at most: the window began decoding it on a worker.
        const int decoded_for_the_start_screen = probe.pictures().decoded_on_demand();
        QVERIFY(decoded_for_the_start_screen <= 1);

        // Right after the first frame they are in place, decoded ahead, none twice.
        FirstFrame(form);
        QVERIFY(probe.deferred_pictures().Finished());
        QCOMPARE(doll.white_body_bitmap(), GameFixture::StartPackPicture(asset_name::body_white));
        QCOMPARE(doll.layer(DollLayerId::black_skin)->bitmap(), GameFixture::StartPackPicture(asset_name::body_black));
        QCOMPARE(doll.layer(DollLayerId::eyes)->bitmap(), GameFixture::StartPackPicture(asset_name::eyes));
        QCOMPARE(doll.layer(DollLayerId::coloured_eyes)->bitmap(), GameFixture::StartPackPicture(asset_name::colored_eyes));
        QVERIFY(!probe.icon(IconId::tools)->bitmap().isNull());
        QCOMPARE(probe.pictures().decoded_on_demand(), decoded_for_the_start_screen);
        QCOMPARE(probe.pictures().decoded_on_demand() + probe.pictures().decoded_ahead(),
                 int(probe.pictures().decoded_pictures().size()));  // each one kept, none decoded twice
        QVERIFY(!probe.warning().visible());
    }

    // Guards the start's first frame against decoding its background on the
    // game's thread: a worker has it from the moment the window is built.
    void startBackgroundDecodesWhileTheWindowIsBuilt()
    {
        GameFixture game;
        game.WritePack(GameFixture::StartPack());
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        probe.pictures().FinishDecodingAhead();
        QCOMPARE(probe.pictures().decoded_ahead(), 1);
        QVERIFY(probe.pictures().decoded_pictures().Contains(asset_name::background_start));
        form.show();
        QCOMPARE(probe.pictures().decoded_on_demand(), 0);
        QCOMPARE(probe.background()->bitmap(), GameFixture::StartPackPicture(asset_name::background_start));
        // Scaled to its pixels while the window showed itself, not in the first paint.
        FirstFrame(form);
        QCOMPARE(probe.background()->effects().scalings(), 1);
        QCOMPARE(probe.background()->effects().scalings_ahead(), 1);
    }

    // Guards a tap that comes before the first frame: the doll is dressed with its body all the same.
    void firstTapBeforeTheFirstFrame()
    {
        GameFixture game;
        game.WritePack(GameFixture::StartPack());
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        form.show();
        probe.start_screen().StartImageClick();
        QVERIFY(probe.deferred_pictures().Finished());
        QCOMPARE(probe.doll().layer(DollLayerId::face)->bitmap(), GameFixture::StartPackPicture(asset_name::body_white));
        QCOMPARE(probe.doll().layer(DollLayerId::eyes)->bitmap(), GameFixture::StartPackPicture(asset_name::eyes));
        QVERIFY(!probe.icon(IconId::tools)->bitmap().isNull());
        // The first frame after it puts nothing in place a second time.
        const qint64 face = probe.doll().layer(DollLayerId::face)->bitmap().cacheKey();
        FirstFrame(form);
        QCOMPARE(probe.doll().layer(DollLayerId::face)->bitmap().cacheKey(), face);
    }

    // Guards a pack without the body: the callout says so after the first frame and the tap still works.
    void missingBodyPictureIsReported()
    {
        GameFixture game;
        std::vector<AssetPackEntry> pack = GameFixture::StartPack();
        std::erase_if(pack, [](const AssetPackEntry& e) { return e.name == asset_name::body_white; });
        game.WritePack(pack);
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        form.show();
        QVERIFY(!probe.warning().visible());
        FirstFrame(form);
        QVERIFY(probe.warning().visible());
        QCOMPARE(probe.warning().text(), QStringLiteral("Error: body_white_full_big not found."));
        probe.start_screen().StartImageClick();
        QVERIFY(probe.doll().layer(DollLayerId::face)->bitmap().isNull());
        QVERIFY(!probe.doll().layer(DollLayerId::black_skin)->bitmap().isNull());
    }
};

QTEST_MAIN(TestFrameRepaint)
#include "test_frame_repaint.moc"
