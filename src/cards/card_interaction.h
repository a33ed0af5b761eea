#pragma once

#include "state/game_state.h"

#include <QObject>
#include <QPointF>

class CardStrip;
class DollLayers;
class HandPointHint;
class PictureRectangle;

// What a card press needs from the rest of the window.
class CardInteractionHost {
public:
    virtual ~CardInteractionHost() = default;
    // No icon of the tools layer takes the pointer while a card is held.
    virtual void EnableAllToolsHitTest(bool on) = 0;
    // Hides the about panel (and the settings backdrop) if it is up.
    virtual void HideAboutPanel() = 0;
    // Hides the yes/no icons and the panels before an item is picked.
    virtual void HideDialogControls() = 0;
    virtual void SetToolsIconVisible(bool visible) = 0;
    virtual void SetToolsIconHitTest(bool on) = 0;
    // The game's background picture, unless the camera picture is shown.
    virtual void ShowGameBackground() = 0;
    // Puts the photo back as the background, when one was taken in camera mode.
    virtual void RedrawPhotoBackground() = 0;
};

// Presses, drags and taps on the cards: a tap on an arrow turns the page, a
// tap on an item card puts the item on (or takes a worn accessory off), and
// pressing and moving drags the whole strip.
class CardInteraction : public QObject {
    Q_OBJECT

public:
    CardInteraction(GameState& state, PictureSource& pictures, CardStrip& strip, DollLayers& doll,
                    HandPointHint& hint, CardInteractionHost& host);

    // Gives a card face its pointer handlers.
    void Attach(PictureRectangle* face);

    void DoCardMouseDown(PictureRectangle* face, Qt::MouseButton button, QPointF at);
    void DoCardMouseMove(PictureRectangle* face, Qt::MouseButtons buttons, QPointF at);
    void DoCardMouseLeave(PictureRectangle* face);
    void DoCardMouseUp(PictureRectangle* face, Qt::MouseButton button, QPointF at);

    bool StripBusy() const;

    int pressed_card_tag = 1;
    int released_card_tag = 1;
    int picked_card = -1;
    int drag_axis = 0;

private:
    void TapArrow(int tag);
    void TapItem(int tag);
    void PickAccessory(int kind, int item);
    void PickHairOrDress(int kind, int item);
    void ForgetPress(PictureRectangle* face);

    GameState& state_;
    PictureSource& pictures_;
    CardStrip& strip_;
    DollLayers& doll_;
    HandPointHint& hint_;
    CardInteractionHost& host_;
};
