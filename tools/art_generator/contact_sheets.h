// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>

#include <map>
#include <string>

namespace art {

// One PNG per family into `folder`, from the drawn set (DrawAllPictures).
bool WriteContactSheets(const QString& folder, const std::map<std::string, QImage>& pictures, QString* error);

}  // namespace art
