// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/privacy_form.h"

#include <QAbstractScrollArea>
#include <QFileInfo>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {

// Shows a page stored on this machine in a modal window over the game. ShowPage checks the file,
// hands it to the browser and takes size and place from PrivacyWindowGeometry; the resize event
// then lays out the page and the button. What the page asks for passes through loadResource, which
// answers for local files alone. Showing and hiding both queue RedrawGameWindow for a later turn
// of the event loop.
constexpr QRgb window_colour = 0xFFFFF0F3;
// The window as designed: the page at (8, 8), 625 × 425 in 640 × 480, following every edge.
constexpr int page_margin = 8;
// Comes to 7, and the bottom margin to 47: room for the 8 pixel gap, the 33 pixel button and 6
// pixels under it.
constexpr int page_right_margin = 640 - 8 - 625;
constexpr int page_bottom_margin = 480 - 8 - 425;

}  // namespace

QVariant LocalPageBrowser::loadResource(int type, const QUrl& name)
{
    // Relative names resolve against the page, which is a local file.
    const QUrl url = source().resolved(name);
    if (!url.isLocalFile()) {
        refused << name.toString();
        return {};
    }
    return QTextBrowser::loadResource(type, url);
}

QRect PrivacyWindowGeometry(QSize game_window, QRect screen)
{
    // Under the default rounding mode a width of 645 gives 580.5 and so 580, while 655 gives 589.5
    // and so 590.
    const int width = int(std::nearbyint(0.9 * game_window.width()));
    const int height = int(std::nearbyint(0.9 * game_window.height()));
    return QRect(screen.x() + (screen.width() - width) / 2, screen.y() + (screen.height() - height) / 2, width, height);
}

PrivacyForm::PrivacyForm(QWidget* game_window) : QDialog(game_window), game_window_(game_window)
{
    setWindowTitle(QStringLiteral("\"Curlywink\" Privacy Policy"));
    setModal(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(window_colour));
    setPalette(palette);
    setAutoFillBackground(true);

    WebBrowser = new LocalPageBrowser(this);
    WebBrowser->setOpenLinks(false);
    WebBrowser->setOpenExternalLinks(false);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setFixedSize(ok_button_width, ok_button_height);
    OkButton->setDefault(true);
    // accept hides the dialog without deleting it, so the form stays alive for the next ShowPage.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 480);
}

bool PrivacyForm::ShowPage(const QString& html_file_name)
{
    if (html_file_name.isEmpty() || !QFileInfo(html_file_name).isFile())
        return false;
    WebBrowser->setSource(QUrl::fromLocalFile(QFileInfo(html_file_name).absoluteFilePath()));
    const QScreen* screen = game_window_ ? game_window_->screen() : this->screen();
    const QSize game = game_window_ ? game_window_->size() : size();
    // With no screen known, the game's own size at (0, 0) stands in: 800 × 600 gives 720 × 540 at
    // (40, 30).
    const QRect at = PrivacyWindowGeometry(game, screen ? screen->geometry() : QRect(QPoint(), game));
    resize(at.size());
    move(at.topLeft());
    show();
    raise();
    activateWindow();
    return true;
}

void PrivacyForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    WebBrowser->setGeometry(page_margin, page_margin, width() - page_margin - page_right_margin,
                            height() - page_margin - page_bottom_margin);
    OkButton->move((width() - OkButton->width()) / 2, WebBrowser->y() + WebBrowser->height() + 8);
}

void PrivacyForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // After the window system has put this window up, not before.
    QTimer::singleShot(0, this, &PrivacyForm::RedrawGameWindow);
}

void PrivacyForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    QTimer::singleShot(0, this, &PrivacyForm::RedrawGameWindow);
}

void PrivacyForm::RedrawGameWindow()
{
    if (!game_window_)
        return;
    // A scroll area paints its contents on its viewport, a separate widget that update on the
    // outer one does not repaint.
    if (auto* view = qobject_cast<QAbstractScrollArea*>(game_window_))
        view->viewport()->update();
    game_window_->update();
}
