// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/main_form_services.h"
#include "layout/scene_layout.h"
#include "state/game_state.h"
#include "ui/game_view.h"
#include "ui/window_keys.h"

#include <QGraphicsView>

class CameraSlot;
class CardInteraction;
class CardStrip;
class ColourSwitches;
class DeferredPictures;
class Dialogs;
class DollLayers;
class DollPictureKeeper;
class HandPointHint;
class PackPictures;
class SceneBackground;
class SoundSystem;
class StartScreen;
class ToolsLayer;
class Warnings;

// The game's window and the composition root: it builds the scene, owns the
// game's subsystems and routes the window's events to them. The rules
// themselves live in the subsystems.
class CurlywinkMainForm : public QGraphicsView, private PlayEvents {
    Q_OBJECT

public:
    explicit CurlywinkMainForm(MainFormServices services = {}, QWidget* parent = nullptr);
    ~CurlywinkMainForm() override;

    // Start-up: the start values, the first show, the engine's start.
    void Form3DCreate();
    void Form3DShow();
    void InitializeGameEngine();
    // Lays the scene out for the window's size.
    void Form3DResize();
    // Saves the outfit as the window closes.
    void Form3DClose();
    // The session is ending (a signal or a logout): the same save, then the game ends without asking.
    void SaveOutfitAndQuit();

    bool game_engine_initialized() const { return game_engine_initialized_; }
    Screen screen_up() const { return state_.screens.screen(); }
protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Tests look inside through one probe.
    friend class GameProbe;

    // What happens in play that the window itself answers.
    void GameStarted() override;
    void WindowCloseRequested() override { close(); }
    void CameraModeChanged(bool on) override;

    void BuildScene();
    void PlaceStartScreen();

    GameServices services_;
    GameState state_;
    GameFolders folders_;
    MemoryBudget memory_budget_;
    // Also what attaches the resize handler: no layout before the engine runs.
    bool game_engine_initialized_ = false;
    SceneLayoutState layout_state_;
    GameScene scene_;
    // The subsystems, built with the scene.
    std::unique_ptr<Warnings> warnings_;
    std::unique_ptr<PackPictures> pictures_;
    std::unique_ptr<SceneBackground> background_;
    std::unique_ptr<ToolsLayer> tools_;
    std::unique_ptr<DollLayers> doll_;
    std::unique_ptr<StartScreen> start_screen_;
    std::unique_ptr<DeferredPictures> deferred_pictures_;
    std::unique_ptr<CardStrip> strip_;
    std::unique_ptr<HandPointHint> hint_;
    std::unique_ptr<CardInteraction> card_interaction_;
    std::unique_ptr<ColourSwitches> colour_switches_;
    std::unique_ptr<SoundSystem> sound_;
    std::unique_ptr<CameraSlot> camera_;
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<DollPictureKeeper> picture_keeper_;

    FullScreenSwitch full_screen_{*this};
};
