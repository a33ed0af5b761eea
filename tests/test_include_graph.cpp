// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The folders of src/ include each other in one direction only, as
// docs/ARCHITECTURE.md draws them: every #include of another folder reaches a
// lower row, so no two folders can ever depend on each other. Each folder is
// a library of its own (its CMakeLists.txt), linking exactly the folders its
// files include: one it does not link would leave a program that links it
// short, one it links but does not include would link (and redo) a program
// again for a change that cannot reach it. A folder the program opens as a
// module is included only through its interface header and linked by
// nobody in the program; the program holds whole what the module uses.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace {

// The rows of the drawing, bottom (0) to top.
const std::map<QString, int> rows = {
    {QStringLiteral("core"), 0},   {QStringLiteral("effects"), 0}, {QStringLiteral("assets"), 1},
    {QStringLiteral("layout"), 1}, {QStringLiteral("sound"), 1},   {QStringLiteral("blur"), 1},
    {QStringLiteral("settings"), 2},
    {QStringLiteral("state"), 2},  {QStringLiteral("ui"), 3},      {QStringLiteral("doll"), 4},
    {QStringLiteral("cards"), 5},  {QStringLiteral("camera"), 5},  {QStringLiteral("app"), 6},
};

// The folders the program opens as modules, and their one header.
const std::map<QString, QString> modules = {
    {QStringLiteral("camera"), QStringLiteral("camera/camera_module.h")},
    {QStringLiteral("blur"), QStringLiteral("blur/blur_module.h")},
};

// A folder's library: curlywink_<folder>, but core's, which leaves
// curlywink_core to the tests' whole game.
QString LibraryOf(const QString& folder)
{
    return folder == QLatin1String("core") ? QStringLiteral("curlywink_core_lib")
                                           : QStringLiteral("curlywink_") + folder;
}

// The other folders that a folder's files include, and the module headers
// other than the interface that they include.
std::set<QString> IncludedFolders(const QDir& src, const QString& folder, QStringList* module_insides = nullptr)
{
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"(([a-z_]+)/[^\"]*)\""));
    std::set<QString> included;
    QDirIterator files(src.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!file.atEnd()) {
            const QRegularExpressionMatch match = include.match(QString::fromUtf8(file.readLine()));
            if (!match.hasMatch() || match.captured(2) == folder)
                continue;
            included.insert(match.captured(2));
            const auto module = modules.find(match.captured(2));
            if (module_insides && module != modules.end() && match.captured(1) != module->second)
                *module_insides
                    << QStringLiteral("%1 includes %2").arg(src.relativeFilePath(file.fileName()), match.captured(1));
        }
    }
    return included;
}

QString Joined(const std::set<QString>& folders)
{
    QStringList list(folders.begin(), folders.end());
    return list.join(QLatin1Char(' '));
}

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
                        wrong << QStringLiteral("%1:%2 %3")
                                     .arg(src.relativeFilePath(file.fileName()))
                                     .arg(line_number)
                                     .arg(line.trimmed());
                }
            }
        }
        QVERIFY2(seen > 100, "the source tree was not found");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // Each folder's CMakeLists.txt makes the folder's library and links, of
    // the game's folders, exactly those its files include.
    void everyFolderLinksWhatItIncludes()
    {
        const QDir src(QStringLiteral(CURLYWINK_TEST_SOURCE_DIR));
        std::map<QString, QString> folder_of_library;
        for (const auto& [folder, row] : rows)
            folder_of_library[LibraryOf(folder)] = folder;
        const QRegularExpression comment(QStringLiteral("#[^\\n]*"));
        const QRegularExpression call(QStringLiteral("target_link_libraries\\s*\\(\\s*([A-Za-z0-9_]+)([^)]*)\\)"));
        const QRegularExpression name(QStringLiteral("\\bcurlywink_[a-z_]+\\b"));
        QStringList wrong;
        for (const QString& folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!rows.count(folder))
                continue;  // the first test names it
            QFile file(src.filePath(folder + QStringLiteral("/CMakeLists.txt")));
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                wrong << QStringLiteral("%1/ has no CMakeLists.txt").arg(folder);
                continue;
            }
            const QString text = QString::fromUtf8(file.readAll()).remove(comment);
            const QString library = LibraryOf(folder);
            if (!text.contains(QStringLiteral("curlywink_folder_library(") + library)) {
                wrong << QStringLiteral("%1/CMakeLists.txt does not make %2").arg(folder, library);
                continue;
            }
            std::set<QString> linked;
            for (auto calls = call.globalMatch(text); calls.hasNext();) {
                const QRegularExpressionMatch link = calls.next();
                if (link.captured(1) != library)
                    continue;
                for (auto names = name.globalMatch(link.captured(2)); names.hasNext();) {
                    const QString linked_name = names.next().captured();
                    if (linked_name == QLatin1String("curlywink_core"))
                        wrong << QStringLiteral("%1 links curlywink_core, the whole game").arg(library);
                    else if (folder_of_library.count(linked_name))
                        linked.insert(folder_of_library.at(linked_name));
                }
            }
            QStringList module_insides;
            std::set<QString> included = IncludedFolders(src, folder, &module_insides);
            for (const QString& inside : module_insides)
                wrong << inside + QStringLiteral(": only the module's interface header");
            for (const auto& [module, header] : modules) {
                if (linked.erase(module))
                    wrong << QStringLiteral("%1 links %2, which the program opens as a module").arg(library, module);
                included.erase(module);
            }
            std::set<QString> missing, extra;
            std::set_difference(included.begin(), included.end(), linked.begin(), linked.end(),
                                std::inserter(missing, missing.end()));
            std::set_difference(linked.begin(), linked.end(), included.begin(), included.end(),
                                std::inserter(extra, extra.end()));
            if (!missing.empty())
                wrong << QStringLiteral("%1 includes but does not link: %2").arg(library, Joined(missing));
            if (!extra.empty())
                wrong << QStringLiteral("%1 links but does not include: %2").arg(library, Joined(extra));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // The program links whole every folder a module uses (but header-only
    // ones): what the program does not call itself would be missing, and
    // the module would not open.
    void programHoldsWhatTheModulesUse()
    {
        const QDir src(QStringLiteral(CURLYWINK_TEST_SOURCE_DIR));
        QFile file(src.filePath(QStringLiteral("app/CMakeLists.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch whole =
            QRegularExpression(QStringLiteral("foreach\\s*\\(\\s*folder([^)]*)\\)\\s*set_property\\s*\\(\\s*TARGET "
                                              "curlywink PROPERTY LINK_LIBRARY_OVERRIDE_\\$\\{folder\\} WHOLE_ARCHIVE"))
                .match(text);
        QVERIFY2(whole.hasMatch(), "app/CMakeLists.txt links no folder whole into the program");
        const QStringList listed =
            whole.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        QStringList wrong;
        for (const auto& [module, header] : modules)
            for (const QString& used : IncludedFolders(src, module)) {
                const bool headers_only = QDir(src.filePath(used)).entryList({QStringLiteral("*.cpp")}).isEmpty();
                if (!headers_only && !listed.contains(LibraryOf(used)))
                    wrong << QStringLiteral("%1 uses %2, which the program does not link whole").arg(module, used);
            }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestIncludeGraph)
#include "test_include_graph.moc"
