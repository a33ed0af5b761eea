// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/play_fixture.h"

#include "camera/face_detector.h"
#include "support/game_probe.h"

#include "cards/card_strip.h"
#include "doll/doll_layers.h"
#include "ui/picture_rectangle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

class PlentyOfMemory final : public PhysicalMemory {
public:
    // The cast comes before the shift: 8 << 30 does not fit in a 32-bit int.
    quint64 TotalBytes() const override { return quint64(8) << 30; }
};

// The form is given its address, so it lives at file scope and outlasts the fixtures.
const PlentyOfMemory plenty_of_memory;

}  // namespace

PlayFixture::PlayFixture(const QString& ini, CameraDevice* camera, FaceFinder* faces, const QString& program_folder,
                         CameraLoader* camera_module)
{
    if (!ini.isEmpty()) {
        // QFile creates no folders, so this one has to exist before the file is opened.
        QDir(config_.path()).mkpath(QStringLiteral("Tavenkor"));
        QFile file(config_.filePath(QStringLiteral("Tavenkor/Curlywink.ini")));
        if (file.open(QIODevice::WriteOnly | QIODevice::Text))
            file.write(ini.toUtf8());
    }
    MainFormServices services;
    services.clock = &clock;
    services.memory = &plenty_of_memory;
    services.camera = camera;
    services.camera_module = camera_module;
    // Static because the form keeps running after this constructor returns.
    static NoFaceFinder no_faces;
    services.faces = faces ? faces : &no_faces;
    // The program folder's "../share/curlywink" is the build's generated pack.
    services.folder_roots = FolderRoots{
        config_.path(),
        program_folder.isEmpty() ? QFileInfo(QStringLiteral(CURLYWINK_TEST_SHARE_DIR "/../../bin")).absoluteFilePath()
                                 : program_folder,
        pictures_folder()};
    form_ = std::make_unique<CurlywinkMainForm>(services);
    form_->show();
    // Nothing runs by itself: the start picture's pulse and the lips' frames are not under test.
    probe().start_screen().StartImageTimer.stop();
}

// Members go in reverse order of declaration: the form first, then the settings folder, then the
// clock, which the form was given by address.
PlayFixture::~PlayFixture() = default;

void PlayFixture::EnterGame()
{
    // The handler is called directly, so no press or release passes through the view here.
    probe().start_screen().StartImageClick();
    probe().doll().lips_animation().stop();
}

QPoint PlayFixture::CardPoint(int slot) const
{
    const PictureRectangle* face = probe().strip().card_face(slot);
    return form_->mapFromScene(face->mapToScene(face->boundingRect().center()));
}

void PlayFixture::Tap(int slot, qint64 hold_ms)
{
    // Taken once before the press, so the release lands on the same spot even if the press moves
    // the card.
    const QPoint at = CardPoint(slot);
    QTest::mousePress(form_->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    clock.Advance(hold_ms);
    QTest::mouseRelease(form_->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    probe().doll().lips_animation().stop();
}

// The arrows sit in the strip's end slots: slot 0 turns back, the last slot forward.
void PlayFixture::TurnPage(bool forward)
{
    Tap(forward ? probe().strip().slot_count() - 1 : 0);
    RunPageTurn();
}

void PlayFixture::RunPageTurn()
{
    CardStrip& strip = probe().strip();
    // At most 100 ticks of 40 ms, which is 4 seconds on the test's clock.
    for (int tick = 0; tick < 100 && strip.PageTurnRunning(); ++tick) {
        clock.Advance(40);
        strip.LoadBitmapsIntoCardsAnimationTimerTimer();
    }
}

void PlayFixture::TurnTo(int page, bool forward)
{
    // Gives up silently after 18 turns, so a caller that depends on the page has to check it. No
    // tap is made when the page is already right.
    for (int turn = 0; turn < 18 && probe().strip().current_card_page != page; ++turn)
        TurnPage(forward);
}

void PlayFixture::EnterGameWithoutHint()
{
    EnterGame();
    if (probe().hint().Running())
        probe().hint().End();
    // Past the press debounce that starts with the engine.
    clock.Advance(600);
}

QPoint PlayFixture::ControlPoint(const QGraphicsItem* control, QPointF at) const
{
    return form_->mapFromScene(control->mapToScene(at));
}

QPoint PlayFixture::IconPoint(IconId icon) const
{
    const IconButton* button = probe().icon(icon);
    return ControlPoint(button, button->boundingRect().center());
}

void PlayFixture::TapIcon(IconId icon, qint64 hold_ms)
{
    const QPoint at = IconPoint(icon);
    QTest::mousePress(form_->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    clock.Advance(hold_ms);
    QTest::mouseRelease(form_->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    clock.Advance(600);
}

void PlayFixture::RunToolsFlights()
{
    ToolsMenu& menu = probe().tools_menu();
    CardStrip& strip = probe().strip();
    // Both handlers run on each tick, since icons and cards fly over the same stretch of time. The
    // limit is 1 second of clock time.
    for (int tick = 0; tick < 100 && (menu.AnyFlying() || strip.CardsFlying()); ++tick) {
        clock.Advance(10);
        menu.ToolsFlightTimerTimer();
        strip.CardFlyTimerTimer();
    }
}

void PlayFixture::ToggleTools()
{
    TapIcon(IconId::tools);
    RunToolsFlights();
}

void PlayFixture::FinishTransition()
{
    DollProbe doll = probe().doll();
    for (int tick = 0; tick < 100 && doll.TransitionRunning(); ++tick) {
        clock.Advance(20);
        doll.TransitionEffectTimerTimer();
    }
}

QImage PlayFixture::PackPicture(const std::string& name)
{
    QImage picture;
    probe().pictures().LoadBitmapFromResourceFile(picture, name);
    return picture;
}

bool PlayFixture::FaceShows(int slot, const std::string& name)
{
    return SamePicture(probe().strip().card_face(slot)->bitmap(), PackPicture(name));
}

bool SamePicture(const QImage& a, const QImage& b)
{
    // Two null pictures count as different, so a missing pack picture cannot pass as a match.
    if (a.isNull() || b.isNull())
        return false;
    // Premultiplying turns fully transparent pixels to zero, so their hidden colour makes no
    // difference.
    return a.convertToFormat(QImage::Format_ARGB32_Premultiplied) == b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
