// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's thread stays Qt's main thread while the start background is
// decoded beside Qt's start. This program begins as the game's main() does:
// the decode first, then the application, made while the decode reads its pack.
#include "assets/asset_names.h"
#include "assets/start_picture_ahead.h"

#include <QApplication>
#include <QTest>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

const QString pack_file = QStringLiteral(CURLYWINK_TEST_SHARE_DIR "/") + QLatin1String(asset_name::pack_file_name);
QImage early_picture;

// Whether this process has the file open (the decode's thread has it from its first step to its last).
bool Opened(const std::filesystem::path& file)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
        if (std::filesystem::read_symlink(entry.path(), error) == file)
            return true;
    return false;
}

}  // namespace

class TestMainThread : public QObject {
    Q_OBJECT

private slots:
    // Guards the game that took no taps or keys: the decode's thread had opened
    // the pack (its first touch of Qt) before the application was made, Qt took
    // that thread for its main one, and the window system woke that thread's
    // loop (none) instead of the game's. Taps, keys and the window manager's
    // pings then waited for one of the game's own timers.
    void windowSystemWakesTheGamesOwnLoop()
    {
        QVERIFY(!early_picture.isNull());
        QVERIFY(QCoreApplication::eventDispatcher() != nullptr);
        QCOMPARE(QCoreApplication::eventDispatcher(), QThread::currentThread()->eventDispatcher());
    }
};

int main(int argc, char** argv)
{
    const std::filesystem::path pack = std::filesystem::canonical(pack_file.toStdString());
    StartPictureAhead ahead(pack_file, asset_name::background_start);
    // The pack opened by the decode before the application is made, as a loaded machine's start goes.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Opened(pack) && std::chrono::steady_clock::now() < bound)
        std::this_thread::yield();
    QApplication app(argc, argv);
    early_picture = ahead.Take();
    TestMainThread test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_main_thread.moc"
