// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QString>
#include <QTextBrowser>

class QPushButton;

// Shows the privacy page beside the program and nothing else: only files on
// this machine are read, links are not followed.
class LocalPageBrowser : public QTextBrowser {
    Q_OBJECT

public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
    // Every address the page asked for that was not a local file.
    QStringList refused;
};

// The window 90 % of the game window's size (halves to even), centred on the game window's screen.
QRect PrivacyWindowGeometry(QSize game_window, QRect screen);

// The privacy policy window: modal over the game while it is up, the game's
// timers going on. Made hidden the first time it is wanted, then reused.
class PrivacyForm : public QDialog {
    Q_OBJECT

public:
    explicit PrivacyForm(QWidget* game_window);

    // Shows the page; a missing page does nothing. Returns whether it showed.
    bool ShowPage(const QString& html_file_name);

    LocalPageBrowser* WebBrowser = nullptr;
    QPushButton* OkButton = nullptr;

    static constexpr int ok_button_width = 113;
    static constexpr int ok_button_height = 33;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The whole game window drawn again once this window is up or gone: some
    // window managers left the game blank pink under it until it was moved.
    void RedrawGameWindow();

    QWidget* game_window_;
};
