// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The yes/no screens in the real window: the exit question, the settings
// screen and its undo, the about panel and the privacy window.
#include "assets/asset_names.h"
#include "camera/camera_resolutions.h"
#include "support/fake_camera.h"
#include "support/game_probe.h"
#include "support/play_fixture.h"
#include "ui/dialogs.h"
#include "ui/icon_button.h"
#include "ui/privacy_form.h"
#include "ui/scene_layer.h"
#include "ui/settings_screen.h"
#include "ui/text_label.h"
#include "ui/value_controls.h"

#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts the paints that draw the whole of a widget.
struct WholePaints : QObject {
    explicit WholePaints(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(event)->region().boundingRect() == widget_->rect())
            ++count;
        return false;
    }
    QWidget* widget_;
    int count = 0;
};

const CameraCaptureSetting hd{1280, 720, 15, 30};
const CameraCaptureSetting vga{640, 480, 15, 30};

bool Shows(PlayFixture& f, const PictureRectangle* control, const char* picture)
{
    return control->isVisible() && SamePicture(control->bitmap(), f.PackPicture(picture));
}

void OpenSettings(PlayFixture& f)
{
    f.EnterGameWithoutHint();
    f.ToggleTools();
    f.TapIcon(IconId::settings);
}

// What the player sees of play that a dialog must leave as it was.
struct PlayView {
    ItemSelection selection;
    bool strip_up;
    bool lips_up;
    bool tools_icon_up;
};

PlayView ViewOf(PlayFixture& f)
{
    return {f.probe().selection(), f.probe().strip().card_layer(3)->isVisible(),
            f.probe().doll().layer(DollLayerId::lips)->isVisible(), f.probe().icon(IconId::tools)->isVisible()};
}

TrackBar& Bar(PlayFixture& f, ToolsControl control)
{
    return *f.probe().tools().SettingsTrackBar(control);
}

QString WritePage(const QString& folder, const QByteArray& html)
{
    QDir().mkpath(folder);
    const QString name = QDir(folder).filePath(QStringLiteral("Curlywink_privacy_policy.html"));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
        qFatal("cannot write %s", qPrintable(name));
    return name;
}

}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    // Guards leaving during play: Escape asks first (a second Escape changes
    // nothing), No returns to play exactly as it was without saving, Yes saves and closes.
    void exitQuestionDuringPlay()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        f.probe().selection().selected_mask_card = f.probe().catalogue().masks_start_index + 3;
        const PlayView before = ViewOf(f);
        const QString settings_file = f.probe().folders().settings_file_name;
        Dialogs& d = f.probe().dialogs();

        QTest::keyClick(&f.form(), Qt::Key_Escape);
        QVERIFY(f.form().isVisible());
        QCOMPARE(f.probe().screen(), Screen::exit_question);
        QVERIFY(Shows(f, d.AboutRectangle, asset_name::exit_panel));
        QVERIFY(d.SettingsRectangle->isVisible());
        QVERIFY(f.probe().icon(IconId::yes)->isVisible() && f.probe().icon(IconId::no)->isVisible());
        QVERIFY(!f.probe().strip().card_layer(3)->isVisible());
        QTest::keyClick(&f.form(), Qt::Key_Escape);
        QCOMPARE(f.probe().state().screens.exit_question_count(), 1);
        QVERIFY(f.form().isVisible());

        f.TapIcon(IconId::no);
        QCOMPARE(f.probe().screen(), Screen::playing);
        QVERIFY(!d.SettingsRectangle->isVisible() && !d.AboutRectangle->isVisible());
        f.RunToolsFlights();
        const PlayView after = ViewOf(f);
        QCOMPARE(after.selection.selected_mask_card, before.selection.selected_mask_card);
        QCOMPARE(after.strip_up, before.strip_up);
        QCOMPARE(after.lips_up, before.lips_up);
        QCOMPARE(after.tools_icon_up, before.tools_icon_up);
        QVERIFY(!QFile::exists(settings_file));

        // The close button asks the same question; Yes leaves with the outfit saved.
        f.form().close();
        QVERIFY(f.form().isVisible());
        QCOMPARE(f.probe().screen(), Screen::exit_question);
        QVERIFY(!QFile::exists(settings_file));
        f.TapIcon(IconId::yes);
        QVERIFY(!f.form().isVisible());
        QFile saved(settings_file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("selected_mask=3"));
    }

    // Guards the icons' sizes: the exit question opens 5 % larger and a later layout brings them to 1.0
    // (never below what a finger can hit).
    void exitQuestionIconFactors()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        QTest::keyClick(&f.form(), Qt::Key_Escape);
        const Dialogs& d = f.probe().dialogs();
        const IconButton* yes = f.probe().icon(IconId::yes);
        QCOMPARE(yes->Height(), TappableIconHeight(d.AboutRectangle->Height() * 0.08 * 1.05));
        // Centred on the exit picture's free place.
        QCOMPARE(yes->Y() + yes->Height() / 2, d.AboutRectangle->Y() + 0.65 * d.AboutRectangle->Height());
        f.form().resize(1100, 700);
        QCOMPARE(yes->Height(), TappableIconHeight(d.AboutRectangle->Height() * 0.08 * 1.0));
        QCOMPARE(yes->Y() + yes->Height() / 2, d.AboutRectangle->Y() + 0.65 * d.AboutRectangle->Height());
    }

    // Guards No over a panel: the question that came over the settings screen
    // or the about panel goes back to the settings screen, with a fresh undo snapshot.
    void noOverAPanelReopensSettings_data()
    {
        QTest::addColumn<bool>("from_about");
        QTest::newRow("settings screen") << false;
        QTest::newRow("about panel") << true;
    }
    void noOverAPanelReopensSettings()
    {
        QFETCH(bool, from_about);
        PlayFixture f;
        OpenSettings(f);
        QCOMPARE(f.probe().screen(), Screen::settings);
        Bar(f, ToolsControl::background_music_volume_track_bar).SetValue(0.4);
        if (from_about)
            f.TapIcon(IconId::about);
        QTest::keyClick(&f.form(), Qt::Key_Escape);
        QCOMPARE(f.probe().screen(), Screen::exit_question);
        f.TapIcon(IconId::no);
        QCOMPARE(f.probe().screen(), Screen::settings);
        QVERIFY(!f.probe().dialogs().AboutRectangle->isVisible());
        QVERIFY(f.probe().dialogs().SettingsRectangle->isVisible());
        QVERIFY(Bar(f, ToolsControl::background_music_volume_track_bar).isVisible());
        QVERIFY(f.probe().icon(IconId::no)->isVisible());
        QCOMPARE(f.probe().dialogs().settings().music_volume_at_settings_open, 0.4);
        // Undo now goes back only to the new opening.
        Bar(f, ToolsControl::background_music_volume_track_bar).SetValue(0.9);
        f.TapIcon(IconId::no);
        QCOMPARE(f.probe().screen(), Screen::playing);
        QCOMPARE(f.probe().sound_engine().music_volume, 0.4);
    }

    // Guards the settings screen's answers: Yes keeps the volumes, No puts
    // them back; the bars drive the sound engine (effects at release, music while dragging).
    void settingsYesKeepsNoRestores()
    {
        PlayFixture f;
        OpenSettings(f);
        SoundEngine& sound = f.probe().sound_engine();
        QVERIFY(!Bar(f, ToolsControl::sound_effects_volume_track_bar).Tracking());
        QVERIFY(Bar(f, ToolsControl::background_music_volume_track_bar).Tracking());
        Bar(f, ToolsControl::background_music_volume_track_bar).SetValue(0.25);
        Bar(f, ToolsControl::sound_effects_volume_track_bar).SetValue(0.5);
        f.clock.Advance(600);  // the sample is the lips' kiss, which starts the press debounce
        QCOMPARE(sound.music_volume, 0.25);
        QCOMPARE(sound.effects_volume, 0.5);
        f.TapIcon(IconId::yes);
        QCOMPARE(f.probe().screen(), Screen::playing);
        QCOMPARE(sound.music_volume, 0.25);
        QCOMPARE(sound.effects_volume, 0.5);
        QVERIFY(!Bar(f, ToolsControl::background_music_volume_track_bar).isVisible());

        f.TapIcon(IconId::settings);
        QCOMPARE(f.probe().screen(), Screen::settings);
        Bar(f, ToolsControl::background_music_volume_track_bar).SetValue(1.0);
        Bar(f, ToolsControl::sound_effects_volume_track_bar).SetValue(0.0);
        f.clock.Advance(600);
        f.TapIcon(IconId::no);
        QCOMPARE(sound.music_volume, 0.25);
        QCOMPARE(sound.effects_volume, 0.5);
        QCOMPARE(Bar(f, ToolsControl::background_music_volume_track_bar).Value(), 0.25);
        QCOMPARE(Bar(f, ToolsControl::sound_effects_volume_track_bar).Value(), 0.5);
    }

    // Guards the effects bar's sample: a new effects volume is tried on the
    // lips' click (the kiss and its sound); the music's bar plays nothing.
    void effectsBarTriesItsVolumeOnTheLips()
    {
        PlayFixture f;
        OpenSettings(f);
        f.probe().state().sound_request.Clear();
        f.clock.Advance(600);
        Bar(f, ToolsControl::sound_effects_volume_track_bar).SetValue(0.5);
        QCOMPARE(f.probe().state().sound_request.effect, std::optional(SoundEffect::pick));
        QVERIFY(f.probe().doll().lips_animation().isActive());
        QCOMPARE(f.probe().state().press.press_debounce_stopwatch.ElapsedMilliseconds(), 0);
        f.probe().state().sound_request.Clear();
        Bar(f, ToolsControl::background_music_volume_track_bar).SetValue(0.5);
        QVERIFY(!f.probe().state().sound_request.Pending());
    }

    // Guards the mute switch while the strip is busy (a new hairstyle fading in): its click changes nothing.
    void muteRefusedWhileTheStripIsBusy()
    {
        PlayFixture f;
        OpenSettings(f);
        f.probe().doll().transition_timer().start();  // as a tap's fade-in would
        f.TapIcon(IconId::sound_mute);
        QVERIFY(!f.probe().sound_engine().sound_muted);
        f.probe().doll().transition_timer().stop();
        f.TapIcon(IconId::sound_mute);
        QVERIFY(f.probe().sound_engine().sound_muted);
    }

    // Guards the undo against the mute switch: muting on the screen overwrote the
    // volumes it undoes to, so No came back to the volumes at the mute, not at the opening.
    // Muted at the opening, No leaves it muted with both remembered volumes at 0.
    void settingsUndoAndTheMuteSwitch()
    {
        PlayFixture f;
        OpenSettings(f);
        SoundEngine& sound = f.probe().sound_engine();
        Bar(f, ToolsControl::background_music_volume_track_bar).SetValue(0.3);
        f.TapIcon(IconId::sound_mute);
        QVERIFY(sound.sound_muted);
        f.TapIcon(IconId::no);
        QVERIFY(!sound.sound_muted);
        QCOMPARE(sound.music_volume, 1.0);
        QCOMPARE(sound.effects_volume, 1.0);

        f.TapIcon(IconId::settings);
        f.TapIcon(IconId::sound_mute);
        f.TapIcon(IconId::yes);
        QVERIFY(sound.sound_muted);
        f.TapIcon(IconId::settings);
        f.TapIcon(IconId::sound_mute);
        QVERIFY(!sound.sound_muted);
        f.TapIcon(IconId::no);
        QVERIFY(sound.sound_muted);
        QCOMPARE(sound.music_volume, 0.0);
        QCOMPARE(sound.music_volume_before_mute, 0.0);
        QCOMPARE(sound.effects_volume_before_mute, 0.0);
        QVERIFY(Shows(f, f.probe().icon(IconId::sound_mute), asset_name::sound_off)
                || SamePicture(f.probe().icon(IconId::sound_mute)->bitmap(), f.PackPicture(asset_name::sound_off)));
    }

    // Guards the game without a camera: the bar rests, the label says so and neither answer touches the camera.
    void settingsWithoutACamera()
    {
        FakeCamera camera;
        PlayFixture f({}, &camera);
        OpenSettings(f);
        TrackBar& bar = Bar(f, ToolsControl::camera_resolutions_track_bar);
        QVERIFY(!bar.isEnabled());
        QCOMPARE(f.probe().tools().CameraResolutionsLabel()->Text(), QStringLiteral("Camera not available"));
        QVERIFY(f.probe().tools().CameraResolutionsLabel()->isVisible());
        f.TapIcon(IconId::yes);
        f.TapIcon(IconId::settings);
        f.TapIcon(IconId::no);
        QVERIFY(camera.calls.isEmpty());
    }

    // Guards the camera's undo: a new resolution goes into force on Yes; No puts
    // the camera back only when the thumb or the facing moved, and then the
    // player's earlier choice comes back too, so the next layout does not put
    // 640 x 480 over the restored setting.
    void settingsCameraUndo()
    {
        FakeCamera camera;
        camera.Offer({hd, vga});
        camera.SetCurrentSetting(vga);
        PlayFixture f({}, &camera);
        CameraModeState& mode = f.probe().state().camera;
        OpenSettings(f);
        TrackBar& bar = Bar(f, ToolsControl::camera_resolutions_track_bar);
        QVERIFY(bar.isEnabled());
        QCOMPARE(f.probe().tools().CameraResolutionsLabel()->Text(),
                 QStringLiteral("Camera width = 640, height = 480"));
        // The best resolution sits at the right end.
        QCOMPARE(bar.Value(), 0.0);
        bar.SetValue(1);
        QCOMPARE(f.probe().tools().CameraResolutionsLabel()->Text(),
                 QStringLiteral("Camera width = 1280, height = 720"));
        camera.calls.clear();
        f.TapIcon(IconId::yes);
        QCOMPARE(camera.CurrentSetting(), hd);
        QCOMPARE(mode.use_default_resolution, 0);

        // A facing switch on the screen without the bar is not undone.
        f.TapIcon(IconId::settings);
        camera.calls.clear();
        mode.front_camera = 0;
        camera.SetFacing(CameraFacing::back);
        f.TapIcon(IconId::no);
        QCOMPARE(camera.calls, QStringList{QStringLiteral("facing back")});
        mode.front_camera = 1;
        camera.SetFacing(CameraFacing::front);
        camera.SetCurrentSetting(hd);

        // The switch (which asks for the default resolution again) and the bar: No undoes both.
        f.TapIcon(IconId::settings);
        mode.front_camera = 0;
        mode.use_default_resolution = 1;
        camera.SetFacing(CameraFacing::back);
        bar.SetValue(0);
        f.TapIcon(IconId::no);
        QCOMPARE(mode.front_camera, 1);
        QCOMPARE(camera.Facing(), CameraFacing::front);
        QCOMPARE(camera.CurrentSetting(), hd);
        QCOMPARE(mode.use_default_resolution, 0);
        QVERIFY(SamePicture(f.probe().icon(IconId::switch_camera)->bitmap(), f.PackPicture(asset_name::camera_front)));
    }

    // Guards the switch-camera icon on the settings screen: the bar and its label are
    // read again for the other camera, so the thumb stands on its setting in force and
    // a thumb move indexes its own list, not the old camera's.
    void settingsFollowTheSwitchedCamera()
    {
        const CameraCaptureSetting full{1920, 1080, 30, 30};
        FakeCamera camera;
        camera.Offer(CameraFacing::front, {vga, hd});
        camera.Offer(CameraFacing::back, {full, hd, vga});
        PlayFixture f({}, &camera);
        f.EnterGameWithoutHint();
        f.probe().camera().CameraIconRectangleClick();
        f.clock.Advance(600);
        f.ToggleTools();
        f.TapIcon(IconId::settings);
        QCOMPARE(f.probe().screen(), Screen::settings);
        TrackBar& bar = Bar(f, ToolsControl::camera_resolutions_track_bar);
        QCOMPARE(bar.Max(), 1.0);
        QCOMPARE(bar.Value(), 1.0);
        f.TapIcon(IconId::switch_camera);
        QCOMPARE(camera.Facing(), CameraFacing::back);
        QCOMPARE(bar.Max(), 2.0);
        QCOMPARE(bar.Value(), 0.0);
        QCOMPARE(f.probe().tools().CameraResolutionsLabel()->Text(), QStringLiteral("Camera width = 640, height = 480"));
        bar.SetValue(2);
        QCOMPARE(f.probe().tools().CameraResolutionsLabel()->Text(),
                 QStringLiteral("Camera width = 1920, height = 1080"));
    }

    // Guards the undo on a running camera: the setting of the opening goes in while the
    // camera is stopped, and the camera runs again after it, never before.
    void settingsUndoSetsTheCameraBeforeItRuns()
    {
        FakeCamera camera;
        camera.Offer({hd, vga});
        PlayFixture f({}, &camera);
        f.EnterGameWithoutHint();
        f.probe().camera().CameraIconRectangleClick();
        QVERIFY(camera.IsActive());
        f.ToggleTools();
        f.TapIcon(IconId::settings);
        // The back camera and another resolution: No puts the front one back.
        f.TapIcon(IconId::switch_camera);
        QCOMPARE(camera.Facing(), CameraFacing::back);
        Bar(f, ToolsControl::camera_resolutions_track_bar).SetValue(1);
        camera.calls.clear();
        f.TapIcon(IconId::no);
        QCOMPARE(camera.Facing(), CameraFacing::front);
        QVERIFY(camera.IsActive());
        QCOMPARE(camera.CurrentSetting(), vga);
        const QStringList calls = camera.calls.filter(QRegularExpression(QStringLiteral("^(start|setting)")));
        QCOMPARE(calls, (QStringList{QStringLiteral("setting 640x480@15-30"), QStringLiteral("start")}));
    }

    // Guards the lips when a dialog closes: they come back only where the outfit
    // shows them, never over the costume or a make-up that paints its own.
    void lipsAfterADialog_data()
    {
        QTest::addColumn<bool>("costume");
        QTest::addColumn<int>("answer");  // 0 Yes on settings, 1 No on settings, 2 No on the exit question
        for (bool costume : {true, false})
            for (int answer : {0, 1, 2})
                QTest::addRow("%s, answer %d", costume ? "costume" : "make-up with lips", answer) << costume << answer;
    }
    void lipsAfterADialog()
    {
        QFETCH(bool, costume);
        QFETCH(int, answer);
        PlayFixture f;
        OpenSettings(f);
        ItemSelection& s = f.probe().selection();
        if (costume)
            s.selected_dress_card = f.probe().catalogue().dresses_start_index + CardCatalogue::costume_dress_number;
        else
            s.selected_makeup_card = f.probe().catalogue().makeups_start_index + 2;
        f.probe().doll().HideLipsAndHairForSpecialCases();
        QVERIFY(!f.probe().doll().layer(DollLayerId::lips)->isVisible());
        if (answer == 2)
            QTest::keyClick(&f.form(), Qt::Key_Escape);
        f.TapIcon(answer == 0 ? IconId::yes : IconId::no);
        if (answer == 2)
            f.TapIcon(IconId::no);
        QVERIFY(!f.probe().doll().layer(DollLayerId::lips)->isVisible());
    }

    // Guards the about panel: its own sound and no click, No never shown, Yes back to play.
    void aboutPanel()
    {
        PlayFixture f;
        OpenSettings(f);
        f.probe().state().sound_request.Clear();
        f.TapIcon(IconId::about);
        QCOMPARE(f.probe().screen(), Screen::about);
        QCOMPARE(f.probe().state().sound_request.effect, std::optional(SoundEffect::about_panel));
        const Dialogs& d = f.probe().dialogs();
        QVERIFY(Shows(f, d.AboutRectangle, asset_name::about_panel));
        QVERIFY(!f.probe().icon(IconId::no)->isVisible());
        QVERIFY(f.probe().icon(IconId::privacy)->isVisible());
        QVERIFY(!Bar(f, ToolsControl::sound_effects_volume_track_bar).isVisible());
        const IconButton* yes = f.probe().icon(IconId::yes);
        QCOMPARE(yes->Height(), TappableIconHeight(d.AboutRectangle->Height() * 0.08));
        QCOMPARE(yes->Y() + yes->Height() / 2, d.AboutRectangle->Y() + 0.75 * d.AboutRectangle->Height());
        f.TapIcon(IconId::yes);
        QCOMPARE(f.probe().screen(), Screen::playing);
        QVERIFY(!d.AboutRectangle->isVisible() && !d.SettingsRectangle->isVisible());
    }

    // Guards a card press or tap: it closes the panels.
    void cardEventsClosePanels()
    {
        PlayFixture f;
        OpenSettings(f);
        f.TapIcon(IconId::about);
        Dialogs& d = f.probe().dialogs();
        f.probe().state().events.Tell(&PlayEvents::CardPressStarted);
        QVERIFY(!d.AboutRectangle->isVisible() && !d.SettingsRectangle->isVisible());
        f.TapIcon(IconId::settings);
        f.TapIcon(IconId::about);
        f.probe().state().events.Tell(&PlayEvents::ItemPicked);
        QVERIFY(!d.AboutRectangle->isVisible() && !f.probe().icon(IconId::yes)->isVisible());
    }

    // Guards the privacy page: a missing page does nothing; a page in a folder
    // whose name needs escaping in an address opens; a remote picture is never
    // fetched and a script never shows; Escape closes only the window.
    void privacyWindow()
    {
        PlayFixture f;
        OpenSettings(f);
        f.TapIcon(IconId::about);
        Dialogs& d = f.probe().dialogs();
        PrivacyForm& form = d.privacy();
        QVERIFY(!form.isVisible());
        d.SetPrivacyPage(QStringLiteral("/nonexistent/Curlywink_privacy_policy.html"));
        f.TapIcon(IconId::privacy);
        QVERIFY(!form.isVisible());

        QTemporaryDir dir;
        const QString page = WritePage(dir.filePath(QStringLiteral("a #b %20c")),
                                       "<html><body><p>We keep nothing.</p><img src=\"http://example.invalid/t.png\">"
                                       "<script>document.write('SCRIPT RAN')</script>"
                                       "<a href=\"https://example.invalid/\">more</a></body></html>");
        d.SetPrivacyPage(page);
        f.TapIcon(IconId::privacy);
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowTitle(), QStringLiteral("\"Curlywink\" Privacy Policy"));
        const QString text = form.WebBrowser->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("We keep nothing.")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("SCRIPT")) && !text.contains(QStringLiteral("document.write")));
        QVERIFY(!form.WebBrowser->refused.isEmpty());
        for (const QString& refused : form.WebBrowser->refused)
            QCOMPARE(refused, QStringLiteral("http://example.invalid/t.png"));
        QVERIFY(!form.WebBrowser->openLinks() && !form.WebBrowser->openExternalLinks());
        QCOMPARE(form.OkButton->size(), QSize(113, 33));
        QCOMPARE(form.OkButton->x(), (form.width() - 113) / 2);
        QCOMPARE(form.OkButton->y(), form.WebBrowser->y() + form.WebBrowser->height() + 8);
        QCOMPARE(form.size(), PrivacyWindowGeometry(f.form().size(), f.form().screen()->geometry()).size());

        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(f.probe().screen(), Screen::about);
        QVERIFY(f.form().isVisible());
    }

    // Guards the game under the privacy window: it stayed a blank pink window
    // until the privacy window was moved. Showing and closing the privacy
    // window each draw the whole game window again.
    void privacyWindowRedrawsTheGame()
    {
        PlayFixture f;
        OpenSettings(f);
        f.TapIcon(IconId::about);
        Dialogs& d = f.probe().dialogs();
        QTemporaryDir dir;
        d.SetPrivacyPage(WritePage(dir.filePath(QStringLiteral("page")), "<html><body>We keep nothing.</body></html>"));
        QWidget* game = f.form().viewport();
        WholePaints paints(game);
        QCoreApplication::processEvents();
        paints.count = 0;
        f.TapIcon(IconId::privacy);
        QVERIFY(d.privacy().isVisible());
        QTRY_VERIFY(paints.count > 0);
        paints.count = 0;
        d.privacy().accept();
        QTRY_VERIFY(paints.count > 0);
    }

    // Guards the privacy window's size and place: 90 % of the game window
    // (halves to even), centred on the game window's screen, wherever that screen is.
    void privacyWindowGeometry_data()
    {
        QTest::addColumn<QSize>("game");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("primary") << QSize(1280, 720) << QRect(0, 0, 1920, 1080) << QRect(384, 216, 1152, 648);
        QTest::newRow("half down") << QSize(1285, 725) << QRect(0, 0, 1920, 1080) << QRect(382, 214, 1156, 652);
        QTest::newRow("half up") << QSize(1275, 735) << QRect(0, 0, 1920, 1080) << QRect(386, 209, 1148, 662);
        QTest::newRow("second screen") << QSize(1000, 600) << QRect(1920, 0, 1280, 1024)
                                       << QRect(1920 + 190, 242, 900, 540);
    }
    void privacyWindowGeometry()
    {
        QFETCH(QSize, game);
        QFETCH(QRect, screen);
        QFETCH(QRect, expected);
        QCOMPARE(PrivacyWindowGeometry(game, screen), expected);
    }

    // Guards the session's end: a logout saves the outfit and never waits for the question.
    void sessionEndSavesWithoutAsking()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        f.probe().selection().selected_mask_card = f.probe().catalogue().masks_start_index + 2;
        f.form().SaveOutfitAndQuit();
        QCOMPARE(f.probe().screen(), Screen::playing);
        QVERIFY(!f.probe().dialogs().SettingsRectangle->isVisible());
        QFile saved(f.probe().folders().settings_file_name);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("selected_mask=2"));
    }

    // Guards leaving while the camera runs: the question opens and the camera
    // stops; No starts it again; Yes closes once the camera is off.
    void closingWithTheCameraRunning()
    {
        FakeCamera camera;
        camera.Offer({vga});
        PlayFixture f({}, &camera);
        f.EnterGameWithoutHint();
        f.probe().state().camera.camera_mode = true;
        camera.Start();
        Dialogs& d = f.probe().dialogs();
        f.form().close();
        QVERIFY(f.form().isVisible());
        QCOMPARE(f.probe().screen(), Screen::exit_question);
        QVERIFY(d.ExitCameraTimer.isActive());
        for (int tick = 0; tick < 4; ++tick)
            d.ExitCameraTimerTimer();
        QVERIFY(!camera.IsActive());
        QVERIFY(!d.ExitCameraTimer.isActive());
        QVERIFY(f.form().isVisible());
        f.TapIcon(IconId::no);
        QVERIFY(camera.IsActive());
        QVERIFY(SamePicture(f.probe().icon(IconId::camera)->bitmap(), f.PackPicture(asset_name::camera_icon_on)));

        f.form().close();
        for (int tick = 0; tick < 4; ++tick)
            d.ExitCameraTimerTimer();
        f.TapIcon(IconId::yes);
        QVERIFY(!f.form().isVisible());
        QVERIFY(!camera.IsActive());
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
