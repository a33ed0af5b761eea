// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/curlywink_main_form.h"
#include "support/game_probe.h"
#include "support/manual_clock.h"

#include <QPoint>
#include <QTemporaryDir>

#include <memory>
#include <string>

class CameraDevice;
class CameraLoader;
class FaceFinder;
class PictureRectangle;

// The real window with the generated pack, a temporary settings folder and a
// clock the test moves. Time never passes by itself: the test calls the timer
// handlers after moving the clock, and pointer events go to the view.
class PlayFixture {
public:
    // `ini` is written as the saved settings file before the window starts.
    // `camera` stands in for the machine's camera (none by default), `faces`
    // for the face detector (one that finds none by default). `program_folder`
    // is where the game looks for "../share/curlywink" (the build's by default).
    // `camera_module` is where camera mode comes from (the camera folder linked into the test by default).
    explicit PlayFixture(const QString& ini = {}, CameraDevice* camera = nullptr, FaceFinder* faces = nullptr,
                         const QString& program_folder = {}, CameraLoader* camera_module = nullptr);
    ~PlayFixture();

    CurlywinkMainForm& form() { return *form_; }
    GameProbe probe() const { return GameProbe(*form_); }
    // The run's own Pictures folder (not made yet): a saved picture never reaches the real one.
    QString pictures_folder() const { return config_.filePath(QStringLiteral("Pictures")); }
    ManualClock clock;

    // The start picture's tap: the doll is dressed and the strip comes up.
    void EnterGame();
    // The view point over the middle of a slot's card face.
    QPoint CardPoint(int slot) const;
    // Press and release on a card, held for `hold_ms`.
    void Tap(int slot, qint64 hold_ms = 0);
    // A tap on an arrow, then page-turn ticks 40 ms apart until the turn is over.
    void TurnPage(bool forward);
    // Page-turn ticks 40 ms apart until the running turn is over.
    void RunPageTurn();
    void TurnTo(int page, bool forward = true);
    // Play with the hint over, so the Tools icon takes the pointer.
    void EnterGameWithoutHint();
    // The view point over the middle of an icon, or of any scene control.
    QPoint IconPoint(IconId icon) const;
    QPoint ControlPoint(const QGraphicsItem* control, QPointF at) const;
    // Press and release on an icon, held for `hold_ms`; the clock moves on
    // past the press debounce afterwards, so the next press is taken.
    void TapIcon(IconId icon, qint64 hold_ms = 0);
    // Flight ticks 10 ms apart until the tool icons and the cards have landed.
    void RunToolsFlights();
    // Opens or closes the tools menu with a tap and lets the flights land.
    void ToggleTools();
    // Ends a running hairstyle transition by time.
    void FinishTransition();
    // A pack picture, as the game reads it (null if missing).
    QImage PackPicture(const std::string& name);
    // The face of the slot shows exactly this pack picture.
    bool FaceShows(int slot, const std::string& name);

private:
    QTemporaryDir config_;
    std::unique_ptr<CurlywinkMainForm> form_;
};

// Same pixels (formats may differ).
bool SamePicture(const QImage& a, const QImage& b);
