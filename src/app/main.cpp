// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/curlywink_main_form.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Curlywink"));
    QApplication::setOrganizationName(QStringLiteral("Tavenkor"));
    CurlywinkMainForm form;
    form.show();
    return app.exec();
}
