// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/picture_source.h"
#include "core/play_events.h"
#include "core/settings_ports.h"
#include "state/game_state.h"
#include "ui/icon_button.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class PictureRectangle;
class PrivacyForm;
class SettingsScreen;
class ToolsLayer;
class QWidget;

// The game's yes/no screens: the settings screen, the about panel and the
// exit question, each a light backdrop, a picture panel and the Yes and No
// icons of the tools layer. The screen machine says where an answer or a
// close request leads; this does what it says to the controls. A card press
// or tap closes the panels.
class Dialogs : public QObject, public PlayEvents, public IconAction {
    Q_OBJECT

public:
    Dialogs(GameState& state, ToolsLayer& tools, PictureSource& pictures, SoundSettings& sound, CameraSettings& camera,
            QWidget* game_window);
    ~Dialogs() override;

    PictureRectangle* SettingsRectangle = nullptr;  // the backdrop
    PictureRectangle* AboutRectangle = nullptr;     // the picture panel
    SettingsScreen& settings() const { return *settings_; }
    // Made the first time it is wanted: its page view would cost the game's
    // start about 10 ms before the first frame.
    PrivacyForm& privacy();

    void SetPrivacyPage(const QString& html_file_name) { privacy_policy_html_file_name = html_file_name; }
    QString privacy_policy_html_file_name;

    // The backdrop covers the tools layer, the panel goes where the about panel's rule puts it.
    void PlaceDialogControls();
    // The window was asked to close (its close button, Escape): whether it may.
    bool Form3DCloseQuery();

    void IconClicked(IconId icon) override;
    void SettingsIconRectangleClick();
    void AboutIconRectangleClick();
    void PrivacyIconRectangleClick();
    void YesIconRectangleMouseUp();
    void NoIconRectangleMouseUp();
    void OpenExitQuestion();

    // Stops a running camera before leaving, then asks the window to close again.
    QTimer ExitCameraTimer;
    void ExitCameraTimerTimer();
    int exit_camera_ticks = 0;

    void CardPressStarted() override;
    // The settings screen's volume bars follow the sound.
    void VolumesNow(double music_volume, double effects_volume) override;
    void ItemPicked() override;

private:
    // The settings screen's bars, their pictures and the resolution label.
    void HideSettingsScreenControls();
    void CloseDialog(DialogClose form);
    void ReturnFromExitQuestion(CameraRestore restore);
    void SetExitCursors(bool question_up);

    GameState& state_;
    ToolsLayer& tools_;
    PictureSource& pictures_;
    CameraSettings& camera_;
    std::unique_ptr<SettingsScreen> settings_;
    QWidget* game_window_;
    PrivacyForm* privacy_ = nullptr;  // a child of the game window
    bool camera_stopped_for_exit_ = false;
};
