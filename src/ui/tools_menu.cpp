// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools_menu.h"

#include "assets/asset_names.h"
#include "ui/load_picture.h"
#include "ui/tools_layer.h"
#include "ui/value_controls.h"

// Opens and closes the tools menu by flying its icons between the corner of the Tools icon and
// their homes. A click toggles the state in state_.screens, sets which icons are visible and
// starts a flight for each visible one in flights_; the timer's ticks then move them by the game
// clock until none is running. The click must set visibility before it starts the flights, because
// hidden icons are passed over.
ToolsMenu::ToolsMenu(GameState& state, ToolsLayer& tools) : state_(state), tools_(tools)
{
    for (std::size_t k = 0; k < flights_.size(); ++k) {
        flights_[k].icon = flying_icons[k];
        flights_[k].flight.duration_ms = flight_ms;
    }
    ToolsFlightTimer.setInterval(flight_tick_ms);
    connect(&ToolsFlightTimer, &QTimer::timeout, this, &ToolsMenu::ToolsFlightTimerTimer);
}

bool ToolsMenu::AnyFlying() const
{
    for (const IconFlight& f : flights_)
        if (f.flight.running)
            return true;
    return false;
}

void ToolsMenu::ToolsIconRectangleClick()
{
    // The click test has passed already (the icon's own).
    const ScreenOutcome outcome = state_.screens.ToolsToggled();
    // The sound flag also decides whether the rest runs: without it the icons, the flights and the
    // listeners are left alone.
    if (!outcome.play_click_sound)
        return;
    const bool open = state_.screens.tools_open();
    IconButton* tools_icon = tools_.ToolsIconRectangle();
    if (!open) {
        // The colour controls go with the menu, whatever stays coloured.
        for (SizedItem* control :
             {static_cast<SizedItem*>(tools_.BlackSkinTrackBar()), static_cast<SizedItem*>(tools_.FaceSepiaTrackBar()),
              static_cast<SizedItem*>(tools_.HueTrackBar()), static_cast<SizedItem*>(tools_.ColorPanelControl())})
            control->setVisible(false);
    }
    // Listeners hear of the toggle after the state has changed but before any tool icon is shown
    // or moved.
    state_.events.Tell(&PlayEvents::ToolsMenuToggled, open);
    if (open)
        for (IconId icon :
             {IconId::camera, IconId::settings, IconId::colored_hair, IconId::colored_eye, IconId::black_skin})
            tools_.Icon(icon)->BringToFront();
    LoadPicture(tools_.pictures(), tools_icon, open ? asset_name::tools_icon_open : asset_name::tools_icon_closed);

    // The same visibility is set on opening and on closing, since icons flying in must be seen
    // until they arrive. In camera mode three fly (colored_hair, settings, take_photo), otherwise
    // four (colored_hair, settings, black_skin, colored_eye).
    const bool camera_mode = state_.camera.camera_mode;
    tools_.Icon(IconId::colored_hair)->setVisible(true);
    tools_.Icon(IconId::settings)->setVisible(true);
    tools_.Icon(IconId::camera)->setVisible(false);
    tools_.Icon(IconId::switch_camera)->setVisible(false);
    tools_.Icon(IconId::take_photo)->setVisible(camera_mode);
    tools_.Icon(IconId::black_skin)->setVisible(!camera_mode);
    tools_.Icon(IconId::colored_eye)->setVisible(!camera_mode);

    const qint64 now = state_.clock->NowMs();
    const QPointF corner = tools_icon->pos();
    for (IconFlight& f : flights_) {
        IconButton* icon = tools_.Icon(f.icon);
        // A hidden icon's flight neither starts nor finishes.
        if (!icon->isVisible())
            continue;
        const IconPressRecord& home = icon->press_record;
        // A flight turned round mid-way starts from where the icon is, not from the Tools icon.
        const QPointF from = open && !f.flight.running ? corner : icon->pos();
        // Closing half-way through an opening flight sends the icon from its present place to the
        // corner; opening again before it lands sends it home from wherever it has got to.
        const QPointF to = open ? QPointF(home.home_x, home.home_y) : corner;
        f.flight.Start(from, to, now);
        // Placed at once, or an opening icon would show at its old position until the first tick,
        // 10 ms later.
        icon->setPos(from);
    }
    if (AnyFlying())
        ToolsFlightTimer.start();
    state_.sound_request.Request(SoundEffect::icon_click);
}

void ToolsMenu::ToolsFlightTimerTimer()
{
    const qint64 now = state_.clock->NowMs();
    const bool open = state_.screens.tools_open();
    for (IconFlight& f : flights_) {
        if (!f.flight.running)
            continue;
        IconButton* icon = tools_.Icon(f.icon);
        icon->setPos(f.flight.At(now));
        // The icon has already been moved for this tick, so it is hidden or left showing only
        // after its last step. Later ticks skip it, as its flight no longer runs.
        if (f.flight.Arrived(now)) {
            f.flight.running = false;
            icon->setVisible(open);
        }
    }
    if (!AnyFlying())
        ToolsFlightTimer.stop();
}
