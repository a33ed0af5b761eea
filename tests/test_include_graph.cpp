// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The folders of src/ include each other in one direction only, as
// docs/ARCHITECTURE.md draws them: every #include of another folder reaches a
// lower row, so no two folders can ever depend on each other.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <map>

namespace {

// The rows of the drawing, bottom (0) to top.
const std::map<QString, int> rows = {
    {QStringLiteral("core"), 0},   {QStringLiteral("effects"), 0}, {QStringLiteral("assets"), 1},
    {QStringLiteral("layout"), 1}, {QStringLiteral("sound"), 1},   {QStringLiteral("settings"), 2},
    {QStringLiteral("state"), 2},  {QStringLiteral("ui"), 3},      {QStringLiteral("doll"), 4},
    {QStringLiteral("cards"), 5},  {QStringLiteral("camera"), 5},  {QStringLiteral("app"), 6},
};

}  // namespace

class TestIncludeGraph : public QObject {
    Q_OBJECT

private slots:
    // Guards the one direction: a folder that includes a folder of its own
    // row or above (or one the drawing lacks) fails, naming the line.
    void everyIncludeGoesDown()
    {
        const QDir src(QStringLiteral(CURLYWINK_TEST_SOURCE_DIR));
        // An include of a file in a folder of src/: the folder's name before the first slash.
        const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([a-z_]+)/"));
        QStringList wrong;
        int seen = 0;
        for (const QString& folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!rows.count(folder)) {
                wrong << QStringLiteral("%1/ is not in the drawing").arg(folder);
                continue;
            }
            QDirIterator files(src.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
                int line_number = 0;
                while (!file.atEnd()) {
                    const QString line = QString::fromUtf8(file.readLine());
                    ++line_number;
                    const QRegularExpressionMatch match = include.match(line);
                    if (!match.hasMatch())
                        continue;
                    const QString target = match.captured(1);
                    ++seen;
                    if (target == folder)
                        continue;
                    const auto row = rows.find(target);
                    if (row == rows.end() || row->second >= rows.at(folder))
                        wrong << QStringLiteral("%1:%2 %3").arg(src.relativeFilePath(file.fileName())).arg(line_number)
                                     .arg(line.trimmed());
                }
            }
        }
        QVERIFY2(seen > 100, "the source tree was not found");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestIncludeGraph)
#include "test_include_graph.moc"
