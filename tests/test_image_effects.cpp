// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/effect_cache.h"
#include "effects/image_effects.h"

#include <QPainter>
#include <QtTest>

#include <cstdlib>

namespace {

// The effects return this format and the pixel checks read it. Colour channels are stored already
// multiplied by alpha, so no channel of a valid pixel exceeds its alpha: red at alpha 128 is (128,
// 0, 0, 128).
constexpr QImage::Format kPremultiplied = QImage::Format_ARGB32_Premultiplied;

// The value is stored as given, with no conversion or check, so a test can also plant a pixel
// whose channels exceed its alpha.
QImage OnePixel(QRgb premultiplied) {
    QImage image(1, 1, kPremultiplied);
    image.setPixel(0, 0, premultiplied);
    return image;
}

// Reads the stored word straight from the row, so on a premultiplied image the result is
// premultiplied too. The cast holds for 32-bit formats, and x and y must lie inside the image.
QRgb PixelOf(const QImage& image, int x = 0, int y = 0) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

// A picture with every kind of pixel: hues round the wheel, greys, and
// alpha from transparent to opaque.
QImage Swatches() {
    // The colours are set in straight ARGB32 and converted at the end. Hue runs 0 to 359 along x
    // (63 * 359 / 63), and alpha runs 0 to 255 down y (15 * 17), so the top row is fully
    // transparent.
    QImage image(64, 16, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor::fromHsv(x * 359 / 63, 40 + y * 13, 255 - y * 9, y * 17));
    return image.convertToFormat(kPremultiplied);
}

// The sum of the two square indices picks the colour. With square 6, pixel (6, 0) gives 1 + 0,
// odd, so white; pixel (6, 6) gives 1 + 1, even, so black.
QImage Checkerboard(QSize size, int square) {
    QImage image(size, kPremultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, ((x / square + y / square) % 2) ? 0xFFFFFFFF : 0xFF000000);
    return image;
}

// Vertical stripes whose green alternates between 0xC0 (192) and 0xE0 (224). Equal numbers of both
// average 208, well above the 127.5 of an even checkerboard.
QImage Stripes(QSize size, int width) {
    QImage image(size, kPremultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x / width) % 2 ? 0xFF20E040 : 0xFF40C020);
    return image;
}

// Sum of the differences between neighbours: how sharp a picture is.
qint64 EdgeEnergy(const QImage& image) {
    qint64 energy = 0;
    for (int y = 0; y + 1 < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); ++x) {
            const QRgb p = PixelOf(image, x, y);
            const QRgb right = PixelOf(image, x + 1, y);
            const QRgb below = PixelOf(image, x, y + 1);
            energy += std::abs(qGreen(p) - qGreen(right)) + std::abs(qGreen(p) - qGreen(below));
        }
    return energy;
}

// Needs a non-empty image: with no pixels this divides zero by zero.
double MeanGreen(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += qGreen(PixelOf(image, x, y));
    return sum / (image.width() * image.height());
}

// Opaque white covers 40 to 119 on both axes, with 40 clear pixels on every side for the blur to
// spread into.
QImage WhiteSquareOnTransparency() {
    QImage image(160, 160, kPremultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(40, 40, 80, 80), Qt::white);
    return image;
}

}  // namespace

// Checks the effect functions on small pictures built in code, then checks EffectCache against
// those same functions and counts how often it does its work. Qt Test runs a slot once for each
// row that its _data partner adds, and the column names there must match the QFETCH names. Every
// slot builds its own pictures and caches, so no slot depends on another having run.
class TestImageEffects : public QObject {
    Q_OBJECT

private slots:
    void fillPaintsTheColourAndKeepsAlpha_data();
    void fillPaintsTheColourAndKeepsAlpha();
    void hueTurnsColours_data();
    void hueTurnsColours();
    void hueZeroIsIdentityAndBothEndsAgree();
    void sepiaTonesGreys_data();
    void sepiaTonesGreys();
    void sepiaZeroIsIdentity();
    void transitionEndsAreExact();
    void transitionMiddleIsBlendedAndBlurred();
    void blurKeepsTransparentEdgesWhite_data();
    void blurKeepsTransparentEdgesWhite();
    void transitionFitsTargetOfAnotherSize();
    void transitionFromNothingFadesIn();
    void outgoingHairKeepsItsColourAsItFades();
    void cacheRecomputesOnlyOnChange();
    void cacheTransitionKeepsColouredPictures();
    void cacheNewColourOnTheScaledPicture();
    void cacheKeepsOnlyTheDrawnPart();
    void cacheScaledAheadIsTheSamePicture();
};

void TestImageEffects::fillPaintsTheColourAndKeepsAlpha_data() {
    QTest::addColumn<QRgb>("pixel");  // premultiplied
    QTest::addColumn<QColor>("colour");
    // The game's start eye colour carries alpha 1: the fill must not use it.
    const QColor eye = QColor::fromRgba(0x010505CC);
    QTest::newRow("opaque") << qRgba(200, 30, 90, 255) << eye;
    // Blue should come out as 204 * 128 / 255 = 102.4, stored as 102.
    QTest::newRow("half") << qRgba(100, 15, 45, 128) << eye;
    // The smallest visible alpha: white at alpha 1 is stored as 1 in each channel.
    QTest::newRow("faint") << qRgba(1, 0, 1, 1) << QColor(255, 255, 255);
    QTest::newRow("transparent") << qRgba(0, 0, 0, 0) << QColor(255, 0, 0);
    // Channels of 255 at alpha 64 are not valid premultiplied data. The result must come from
    // alpha and the fill colour alone: green is 200 * 64 / 255 = 50.2, stored as 50.
    QTest::newRow("non-premultiplied garbage") << qRgba(255, 255, 255, 64) << QColor(0, 200, 0);
}

void TestImageEffects::fillPaintsTheColourAndKeepsAlpha() {
    QFETCH(QRgb, pixel);
    QFETCH(QColor, colour);
    const QImage result = FillRgbEffect(OnePixel(pixel), colour);
    QCOMPARE(result.format(), kPremultiplied);
    const QRgb out = PixelOf(result);
    const int a = qAlpha(pixel);
    QCOMPARE(qAlpha(out), a);
    // A premultiplied channel should be colour * alpha / 255. Half a unit of leeway accepts the
    // nearest whole number and nothing further off.
    QVERIFY(std::abs(qRed(out) - colour.red() * a / 255.0) <= 0.5);
    QVERIFY(std::abs(qGreen(out) - colour.green() * a / 255.0) <= 0.5);
    QVERIFY(std::abs(qBlue(out) - colour.blue() * a / 255.0) <= 0.5);
}

// The hue setting counts half turns: 1.0 is 180 degrees and 1.0 / 3 is 60, which takes red to
// yellow. Negative values turn the other way.
void TestImageEffects::hueTurnsColours_data() {
    QTest::addColumn<QRgb>("pixel");  // premultiplied
    QTest::addColumn<double>("hue");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("red, a sixth of a turn, is yellow") << qRgb(255, 0, 0) << 1.0 / 3 << qRgb(255, 255, 0);
    QTest::newRow("red backwards is magenta") << qRgb(255, 0, 0) << -1.0 / 3 << qRgb(255, 0, 255);
    QTest::newRow("blue a third back is green") << qRgb(0, 0, 255) << -2.0 / 3 << qRgb(0, 255, 0);
    QTest::newRow("red half a turn is cyan") << qRgb(255, 0, 0) << 1.0 << qRgb(0, 255, 255);
    // Half a turn keeps the largest and smallest channel values and mirrors the middle one between
    // them: 255 + 0 - 128 = 127.
    QTest::newRow("orange half a turn") << qRgb(255, 128, 0) << -1.0 << qRgb(0, 127, 255);
    QTest::newRow("dull green to dull blue") << qRgb(60, 180, 60) << 2.0 / 3 << qRgb(60, 60, 180);
    QTest::newRow("grey has no hue") << qRgb(90, 90, 90) << 0.5 << qRgb(90, 90, 90);
    // The turn must work at partial alpha as well: full red at alpha 128 is stored as 128, and
    // yellow comes out as 128 in both red and green.
    QTest::newRow("half-transparent red") << qRgba(128, 0, 0, 128) << 1.0 / 3 << qRgba(128, 128, 0, 128);
    QTest::newRow("beyond the range clamps") << qRgb(255, 0, 0) << 7.0 << qRgb(0, 255, 255);
}

void TestImageEffects::hueTurnsColours() {
    QFETCH(QRgb, pixel);
    QFETCH(double, hue);
    QFETCH(QRgb, expected);
    QCOMPARE(PixelOf(HueAdjustEffect(OnePixel(pixel), hue)), expected);
}

void TestImageEffects::hueZeroIsIdentityAndBothEndsAgree() {
    const QImage swatches = Swatches();
    // Exact equality means a zero setting may not lose even one unit to rounding on a trip through
    // another colour model.
    QCOMPARE(HueAdjustEffect(swatches, 0.0), swatches);
    const QImage forward = HueAdjustEffect(swatches, 1.0);
    QCOMPARE(forward, HueAdjustEffect(swatches, -1.0));
    // Without this, an effect that returned its input unchanged would pass the comparison of the
    // two ends.
    QVERIFY(forward != swatches);
    // Alpha is untouched and the result is valid premultiplied.
    for (int y = 0; y < swatches.height(); ++y)
        for (int x = 0; x < swatches.width(); ++x) {
            const QRgb out = PixelOf(forward, x, y);
            QCOMPARE(qAlpha(out), qAlpha(PixelOf(swatches, x, y)));
            QVERIFY(qMax(qRed(out), qMax(qGreen(out), qBlue(out))) <= qAlpha(out));
        }
}

// At full tone a grey v becomes about 1.351v, 1.203v and 0.937v, so 128 gives 173, 154 and 120.
// For white, red and green would reach 344 and 307 and stop at 255, while blue is 239.
void TestImageEffects::sepiaTonesGreys_data() {
    QTest::addColumn<QRgb>("pixel");  // premultiplied
    QTest::addColumn<double>("amount");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("mid grey, full tone") << qRgb(128, 128, 128) << 1.0 << qRgb(173, 154, 120);
    QTest::newRow("white stays light, capped") << qRgb(255, 255, 255) << 1.0 << qRgb(255, 255, 239);
    // The tone applies to the stored premultiplied values: 64 gives 86, 77 and 60, and alpha stays
    // 128.
    QTest::newRow("half-transparent grey, capped at alpha")
        << qRgba(64, 64, 64, 128) << 1.0 << qRgba(86, 77, 60, 128);
    // A partial amount mixes the original with the full tone: red is halfway between 128 and 173,
    // 150.5, stored as 151.
    QTest::newRow("half way") << qRgb(128, 128, 128) << 0.5 << qRgb(151, 141, 124);
    // An amount of 3.0 must stop at the full tone. Carried on in a straight line, red would be 128
    // + 3 * 45 = 263.
    QTest::newRow("beyond one clamps") << qRgb(128, 128, 128) << 3.0 << qRgb(173, 154, 120);
}

void TestImageEffects::sepiaTonesGreys() {
    QFETCH(QRgb, pixel);
    QFETCH(double, amount);
    QFETCH(QRgb, expected);
    QCOMPARE(PixelOf(SepiaEffect(OnePixel(pixel), amount)), expected);
}

void TestImageEffects::sepiaZeroIsIdentity() {
    const QImage swatches = Swatches();
    QCOMPARE(SepiaEffect(swatches, 0.0), swatches);
    // The tone of a single colour must agree with the full effect, as in the mid grey row above.
    QCOMPARE(SepiaTone(qRgb(128, 128, 128)), qRgb(173, 154, 120));
}

void TestImageEffects::transitionEndsAreExact() {
    const QImage from = Checkerboard(QSize(120, 90), 6);
    const QImage to = Stripes(QSize(120, 90), 5);
    // Progress is a percentage. At or beyond either end the result must equal that picture
    // exactly, with no trace of blending or blur, so a transition starts and finishes without a
    // jump.
    QCOMPARE(BlurTransitionEffect(from, to, 0.0), from);
    QCOMPARE(BlurTransitionEffect(from, to, -10.0), from);
    QCOMPARE(BlurTransitionEffect(from, to, 100.0), to);
    QCOMPARE(BlurTransitionEffect(from, to, 130.0), to);
    QCOMPARE(BlurTransitionSpread(0.0, QSize(600, 880)), 0.0);
    QCOMPARE(BlurTransitionSpread(50.0, QSize(600, 880)), 12.0);
    // The end is checked against a small bound because QCOMPARE compares doubles relatively, which
    // leaves no room for a rounding residue next to 0.0.
    QVERIFY(BlurTransitionSpread(100.0, QSize(600, 880)) < 1e-9);
}

void TestImageEffects::transitionMiddleIsBlendedAndBlurred() {
    const QSize size(300, 240);
    const QImage from = Checkerboard(size, 4);
    const QImage to = Stripes(size, 6);  // greener than the checkerboard
    const double from_mean = MeanGreen(from);
    const double to_mean = MeanGreen(to);
    double previous_mean = from_mean;
    // The mean should move from 127.5 towards 208 in step with progress, giving about 147.6, 167.8
    // and 187.9. Blurring spreads the light about without adding or removing much, hence the
    // leeway of 2.
    for (double progress : {25.0, 50.0, 75.0}) {
        const double p = progress / 100.0;
        const QImage step = BlurTransitionEffect(from, to, progress);
        QCOMPARE(step.size(), size);
        QVERIFY2(std::abs(MeanGreen(step) - (from_mean + (to_mean - from_mean) * p)) < 2.0,
                 qPrintable(QString::number(progress)));
        QVERIFY(MeanGreen(step) > previous_mean);
        previous_mean = MeanGreen(step);
        // A sharp blend keeps about this much of both pictures' edges.
        const double sharp_blend = (1.0 - p) * EdgeEnergy(from) + p * EdgeEnergy(to);
        // A plain cross-fade would stay near the sharp figure, so falling below a quarter of it
        // shows that blur was applied as well.
        QVERIFY2(EdgeEnergy(step) < sharp_blend / 4, qPrintable(QString::number(progress)));
    }
    // Blurred most in the middle.
    QVERIFY(EdgeEnergy(BlurTransitionEffect(from, to, 50.0)) < EdgeEnergy(BlurTransitionEffect(from, to, 10.0)));
}

// The spreads cover the working sizes given in the row names. The largest, 12.0, is also the peak
// that transitionEndsAreExact expects for a 600 by 880 picture.
void TestImageEffects::blurKeepsTransparentEdgesWhite_data() {
    QTest::addColumn<double>("spread");
    QTest::newRow("narrow, full size") << 2.0;
    QTest::newRow("half size copy") << 3.5;
    QTest::newRow("quarter size copy") << 7.0;
    QTest::newRow("eighth size copy") << 12.0;
}

// Guards against a dark rim: averaging straight colours would mix the black of clear pixels into
// the white, while averaging premultiplied values lowers colour and alpha together.
void TestImageEffects::blurKeepsTransparentEdgesWhite() {
    QFETCH(double, spread);
    const QImage square = WhiteSquareOnTransparency();
    const QImage blurred = BlurPremultiplied(square, spread);
    QCOMPARE(blurred.size(), square.size());
    int soft_pixels = 0;
    for (int y = 0; y < blurred.height(); ++y)
        for (int x = 0; x < blurred.width(); ++x) {
            const QRgb p = PixelOf(blurred, x, y);
            // White at any opacity: every channel equals alpha.
            QVERIFY2(std::abs(qRed(p) - qAlpha(p)) <= 1 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p),
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            if (qAlpha(p) > 20 && qAlpha(p) < 235) ++soft_pixels;
        }
    // The outline of the square is about 4 * 80 = 320 pixels long, so the count asks for more than
    // one soft pixel per pixel of outline.
    QVERIFY(soft_pixels > 4 * 80);  // the edge really is soft all round
    // The transition of the square into itself stays white too.
    const QImage step = BlurTransitionEffect(square, square, 50.0);
    // This is the first column inside the square, halfway down. Blending the square with itself
    // would leave alpha 255 here, so a middling alpha can come only from the blur.
    const QRgb edge = PixelOf(step, 40, 80);
    QVERIFY(qAlpha(edge) > 20 && qAlpha(edge) < 235);
    QVERIFY(std::abs(qRed(edge) - qAlpha(edge)) <= 1);
}

void TestImageEffects::transitionFitsTargetOfAnotherSize() {
    QImage from(100, 100, kPremultiplied);
    from.fill(Qt::transparent);
    QImage to(50, 25, QImage::Format_RGB32);  // another format, size and shape
    to.fill(QColor(255, 0, 0));
    // The 50 by 25 target is doubled to 100 by 50 and centred, so it fills rows 25 to 74. Rows 10
    // and 90 lie in the clear bands, which would be red if the picture were stretched to the full
    // square.
    const QImage end = BlurTransitionEffect(from, to, 100.0);
    QCOMPARE(end.size(), from.size());
    QCOMPARE(end.format(), kPremultiplied);
    QCOMPARE(PixelOf(end, 50, 50), qRgb(255, 0, 0));  // fitted whole, centred
    QCOMPARE(PixelOf(end, 0, 26), qRgb(255, 0, 0));
    QCOMPARE(qAlpha(PixelOf(end, 50, 10)), 0);
    QCOMPARE(qAlpha(PixelOf(end, 50, 90)), 0);
}

void TestImageEffects::transitionFromNothingFadesIn() {
    QImage to(80, 80, kPremultiplied);
    to.fill(Qt::white);
    // A null starting picture counts as full transparency, and the result takes its size from the
    // target.
    QCOMPARE(BlurTransitionEffect(QImage(), to, 100.0), to);
    const QImage middle = BlurTransitionEffect(QImage(), to, 50.0);
    QCOMPARE(middle.size(), to.size());
    // Halfway in, opaque white should have alpha near 255 / 2 = 127.5. The centre is used because
    // it is farthest from the borders.
    QVERIFY(std::abs(qAlpha(PixelOf(middle, 40, 40)) - 128) <= 2);
    // With no picture at either end there is no size to draw at, so the result is null too.
    QVERIFY(BlurTransitionEffect(QImage(), QImage(), 50.0).isNull());
    QVERIFY(FillRgbEffect(QImage(), Qt::red).isNull());
}

void TestImageEffects::outgoingHairKeepsItsColourAsItFades() {
    // Guards a fade that darkens the outgoing picture (straight colours mixed
    // toward transparent black): where only one picture is, at every step and
    // on its blurred edge, the colour stays its own, only its opacity changes.
    // Drawn as the hair viewer draws it: through the cache, at another size.
    const QColor gold(0xE6, 0xB4, 0x4E), pink(0xF4, 0x9C, 0xC4);
    QImage from(200, 200, QImage::Format_ARGB32);  // as decoded from the pack
    from.fill(Qt::transparent);
    QImage to = from;
    {
        // The painters live in their own block so that both have finished before the images are
        // handed to the cache. Painting also detaches the two images, which share pixels after the
        // copy above.
        QPainter p(&from);
        p.fillRect(40, 40, 120, 120, gold);
        QPainter q(&to);
        q.fillRect(60, 20, 80, 60, pink);
    }
    EffectCache cache;
    // Drawing at 150 scales everything by 0.75: the gold square covers 30 to 119 on both axes, and
    // the pink covers x 45 to 104 and y 15 to 59. The three points tested below lie outside the
    // pink.
    cache.SetDrawSize(QSize(150, 150));
    cache.SetBlurTransitionEffect(true, to);
    for (double progress : {10.0, 30.0, 50.0, 70.0, 90.0}) {
        cache.SetBlurTransitionProgress(progress);
        const QImage step = cache.Output(from);
        QCOMPARE(step.format(), kPremultiplied);
        for (QPoint at : {QPoint(75, 105), QPoint(33, 33), QPoint(29, 75)}) {  // inside, a corner, the soft edge
            // Converting to straight ARGB32 divides the alpha back out, so the colour can be
            // compared with gold at whatever opacity the fade has reached.
            const QColor c = QColor::fromRgba(step.convertToFormat(QImage::Format_ARGB32).pixel(at));
            if (c.alpha() < 24)
                continue;  // too faint to carry a colour in 8 bits
            // The leeway of 6 goes with the alpha limit of 24: half a unit of rounding in a
            // premultiplied channel grows to 0.5 * 255 / 24, about 5.3, once alpha is divided out.
            QVERIFY2(std::abs(c.red() - gold.red()) <= 6 && std::abs(c.green() - gold.green()) <= 6 &&
                         std::abs(c.blue() - gold.blue()) <= 6,
                     qPrintable(QStringLiteral("%1 at %2,%3: %4").arg(progress).arg(at.x()).arg(at.y()).arg(c.name())));
        }
    }
}

void TestImageEffects::cacheRecomputesOnlyOnChange() {
    EffectCache cache;
    QImage picture = Swatches();
    QVERIFY(!cache.AnyEffectEnabled());
    QCOMPARE(cache.Output(picture), picture);  // no effect: the picture itself

    cache.SetHueAdjustEffect(true, 0.25);
    const QImage first = cache.Output(picture);
    QCOMPARE(first, HueAdjustEffect(picture, 0.25));
    // Later checks count from this figure, so they measure the work added by each change and not
    // the total.
    const int after_first = cache.recomputations();
    // Frames of a still doll: same picture, a copy of it, the same setting again.
    cache.Output(picture);
    // A QImage copy shares its pixels and cacheKey with the source until one of them is written
    // to, so the cache must take it for the same picture.
    const QImage shared_copy = picture;
    cache.Output(shared_copy);
    cache.SetHueAdjustEffect(true, 0.25);
    cache.Output(picture);
    QCOMPARE(cache.recomputations(), after_first);

    cache.SetHueAdjustEffect(true, -0.5);
    QCOMPARE(cache.Output(picture), HueAdjustEffect(picture, -0.5));
    QCOMPARE(cache.recomputations(), after_first + 1);

    // Writing a pixel detaches the image from its copies and changes its cacheKey, so the same
    // variable now holds a different picture.
    picture.setPixel(0, 0, 0xFF00FF00);  // a new picture under the same name
    cache.Output(picture);
    QCOMPARE(cache.recomputations(), after_first + 2);

    cache.SetDrawSize(QSize(32, 8));
    QCOMPARE(cache.Output(picture).size(), QSize(32, 8));
    cache.Output(picture);
    QCOMPARE(cache.recomputations(), after_first + 3);

    // Two settings change before the next Output, yet they cost one recomputation, because the
    // work is done when the output is asked for and not in the setters.
    cache.SetHueAdjustEffect(false);
    cache.SetFillRgbEffect(true, QColor(10, 20, 30));
    const QImage filled = cache.Output(picture);
    QCOMPARE(qAlpha(PixelOf(filled, 31, 7)), qAlpha(PixelOf(picture.scaled(32, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 31, 7)));
    QCOMPARE(cache.recomputations(), after_first + 4);
}

// The colour effect belongs to the two pictures and not to the blend, so it should run once for
// each of them, however many steps the transition takes.
void TestImageEffects::cacheTransitionKeepsColouredPictures() {
    EffectCache cache;
    const QImage from = Checkerboard(QSize(200, 160), 8);
    const QImage to = Stripes(QSize(200, 160), 6);
    cache.SetSepiaEffect(true, 1.0);
    cache.SetBlurTransitionEffect(true, to);
    QCOMPARE(cache.Output(from), SepiaEffect(from, 1.0));  // progress 0
    const int colour_runs = cache.colour_recomputations();
    QCOMPARE(colour_runs, 2);  // the picture and the target, once each
    QCOMPARE(cache.transition_preparations(), 0);  // the tap's frame shows the picture as it is

    int outputs = cache.recomputations();
    for (double progress : {10.0, 20.0, 50.0, 80.0}) {
        cache.SetBlurTransitionProgress(progress);
        const QImage step = cache.Output(from);
        // Fixes the order of work: both pictures are toned first and then blended.
        QCOMPARE(step, BlurTransitionEffect(SepiaEffect(from, 1.0), SepiaEffect(to, 1.0), progress));
        cache.Output(from);  // a second frame on the same tick
        // Two frames at the same progress raise the count by one, so the second is served from the
        // kept result.
        QCOMPARE(cache.recomputations(), ++outputs);
    }
    QCOMPARE(cache.colour_recomputations(), colour_runs);
    // The preparation happens at the first step past zero and serves all four steps.
    QCOMPARE(cache.transition_preparations(), 1);
    cache.SetBlurTransitionProgress(100.0);
    QCOMPARE(cache.Output(from), SepiaEffect(to, 1.0));

    // The transition ends: the viewer gets the target as its picture.
    cache.SetBlurTransitionEffect(false);
    // The same toned pixels as at progress 100, so swapping the target in as the picture causes no
    // visible change.
    QCOMPARE(cache.Output(to), SepiaEffect(to, 1.0));
}

// Guards the kept scaled picture: a new colour reuses it, but a new picture or
// a new drawn size is scaled afresh, never drawn from the old one.
void TestImageEffects::cacheNewColourOnTheScaledPicture() {
    EffectCache cache;
    const QImage board = Checkerboard(QSize(200, 160), 8);
    const QImage stripes = Stripes(QSize(200, 160), 6);
    // Builds the reference in the order the cache must follow, scaling first and colouring second.
    // That order is what lets one scaled picture serve several colours.
    const auto expected = [](const QImage& source, QSize size, QColor colour) {
        return FillRgbEffect(source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                 .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                             colour)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    cache.SetDrawSize(QSize(100, 80));
    for (QColor colour : {QColor(200, 30, 30), QColor(30, 200, 30), QColor(30, 30, 200)}) {
        cache.SetFillRgbEffect(true, colour);
        QCOMPARE(cache.Output(board), expected(board, QSize(100, 80), colour));
    }
    QCOMPARE(cache.Output(stripes), expected(stripes, QSize(100, 80), QColor(30, 30, 200)));
    cache.SetDrawSize(QSize(50, 40));
    QCOMPARE(cache.Output(stripes), expected(stripes, QSize(50, 40), QColor(30, 30, 200)));
    // With the fill off the plain scaled picture must come back, which shows that no colour was
    // written into the kept copy.
    cache.SetFillRgbEffect(false);
    QCOMPARE(cache.Output(stripes),
             stripes.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                 .scaled(QSize(50, 40), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// A picture scaled ahead (the start picture, while the window shows itself)
// is pixel for pixel the one the cache would scale itself, taken once, and
// only for the size and the picture it was made for.
void TestImageEffects::cacheScaledAheadIsTheSamePicture() {
    const QImage board = Checkerboard(QSize(364, 205), 7);
    const QImage stripes = Stripes(QSize(364, 205), 5);
    const QSize size(256, 144);
    // This cache gets nothing ahead of time, so its output is the reference for every case.
    EffectCache plain;
    plain.SetDrawSize(size);
    const QImage expected = plain.Output(board);
    struct Case {
        const char* what;
        QImage ahead_of;
        QSize ahead_size;
        // The expected scalings_ahead count: 1 if the prepared picture is used, 0 if it does not
        // match what is drawn.
        int taken;
    };
    for (const Case& c : {Case{"that picture at that size", board, size, 1},
                          Case{"another size", board, QSize(128, 72), 0},
                          Case{"another picture", stripes, size, 0}}) {
        EffectCache cache;
        cache.SetDrawSize(size);
        cache.ScaleAhead(c.ahead_of, c.ahead_size);
        QVERIFY2(cache.Output(board) == expected, c.what);
        // The count is 1 in every case, whether the prepared picture was used or one was made on
        // the spot.
        QCOMPARE(cache.scalings(), 1);
        QCOMPARE(cache.scalings_ahead(), c.taken);
        // Taken once: a new size is scaled on the spot.
        cache.SetDrawSize(c.ahead_size);
        (void)cache.Output(c.ahead_of);
        // In the two mismatched cases, this second request asks for exactly the picture and size
        // that were prepared. The count staying at 0 shows that the preparation was dropped at the
        // first mismatch and not held for later.
        QCOMPARE(cache.scalings_ahead(), c.taken);
    }
}

// The guiless main creates a QCoreApplication, so no display is needed. That is enough for QImage
// and for filling rectangles on one with QPainter.
QTEST_GUILESS_MAIN(TestImageEffects)
#include "test_image_effects.moc"

// A doll layer draws only its visible part: the cache keeps that part of the
// scaled picture alone, with every colour effect, pixel for pixel the part of
// the whole one; a part inside it makes nothing again, one reaching out does.
void TestImageEffects::cacheKeepsOnlyTheDrawnPart() {
    const QImage picture = Swatches();
    const QSize size(40, 12);
    for (const bool coloured : {false, true}) {
        EffectCache whole;
        EffectCache part;
        // Both caches get the same settings, so the drawn part is the one difference between them.
        for (EffectCache* cache : {&whole, &part}) {
            cache->SetDrawSize(size);
            cache->SetSepiaEffect(coloured, 0.6);
            cache->SetFillRgbEffect(coloured, QColor(10, 200, 30));
        }
        const QImage expected = whole.Output(picture);
        const QRect drawn(7, 2, 21, 8);
        part.SetDrawnPart(drawn);
        const QImage kept = part.Output(picture);
        QCOMPARE(kept.size(), drawn.size());
        // The output is now smaller than the drawn size, so the origin tells the caller where its
        // top left pixel belongs in the whole picture.
        QCOMPARE(part.OutputOrigin(), drawn.topLeft());
        QCOMPARE(kept, expected.copy(drawn));
        QCOMPARE(whole.OutputOrigin(), QPoint());

        const int scalings = part.scalings();
        // The new part spans x 9 to 24 and y 3 to 8, inside the kept x 7 to 27 and y 2 to 9. The
        // same cacheKey shows that the kept picture is returned uncropped, so a caller must place
        // it by OutputOrigin and not by the part it asked for.
        part.SetDrawnPart(drawn.adjusted(2, 1, -3, -1));
        QCOMPARE(part.Output(picture).cacheKey(), kept.cacheKey());
        QCOMPARE(part.scalings(), scalings);
        // One column further left than what is kept, which is enough to need a fresh scaling of
        // exactly the new part.
        part.SetDrawnPart(drawn.adjusted(-1, 0, 0, 0));
        QCOMPARE(part.Output(picture), expected.copy(drawn.adjusted(-1, 0, 0, 0)));
        QCOMPARE(part.scalings(), scalings + 1);
        // A null rectangle lifts the limit: the whole picture comes back and the origin returns to
        // (0, 0).
        part.SetDrawnPart(QRect());
        QCOMPARE(part.Output(picture), expected);
        QCOMPARE(part.OutputOrigin(), QPoint());
    }
}
