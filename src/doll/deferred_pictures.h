// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

class DollLayers;
class PackPictures;
class QWidget;
class ToolsLayer;

// The pictures the start screen does not show (the doll's body and eyes, the
// kiss's frames, the tools' icons) kept off its first frame: they are decoded
// on the picture workers right after the first frame, which would otherwise
// share the cores with them, and put in place then, or at once when the game
// needs them sooner (the first tap).
class DeferredPictures : public QObject {
    Q_OBJECT

public:
    DeferredPictures(PackPictures& pictures, DollLayers& doll, ToolsLayer& tools);

    // Decodes them and puts them in place once `view` has painted.
    void Begin(QWidget& view);
    // Puts them in place now, once; later calls do nothing.
    void Finish();
    bool Finished() const { return finished_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PackPictures& pictures_;
    DollLayers& doll_;
    ToolsLayer& tools_;
    QPointer<QWidget> view_;
    bool begun_ = false;
    bool finished_ = false;
};
