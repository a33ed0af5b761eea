// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Without a sound device the game says so once in its own log line, and its
// players keep time silently. Waits on real time (bounded): the sound
// backend reports from its own thread.
#include "sound/sound_output.h"

#include <QtTest>

namespace {

QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void Keep(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (QString::fromLatin1(context.category ? context.category : "") == QLatin1String("curlywink.sound"))
        g_lines << message;
    if (g_previous)
        g_previous(type, context, message);
}

}  // namespace

class TestSoundSilent : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // No sound server to be found, whatever the machine has.
        qputenv("PULSE_SERVER", "unix:/nonexistent/curlywink-no-sound");
        qputenv("PIPEWIRE_REMOTE", "/nonexistent/curlywink-no-sound");
        g_previous = qInstallMessageHandler(Keep);
    }

    void noDeviceIsSaidOnce()
    {
        // Guards a missing device reported by nothing but the platform's own message.
        {
            SoundOutput output;
            QTRY_VERIFY_WITH_TIMEOUT(g_lines.contains(QStringLiteral("no sound device, playing silently")), 10000);
            QVERIFY(!output.HasDevice());
        }  // the audio thread has finished here: every report it made is in

        QCOMPARE(g_lines.count(QStringLiteral("no sound device, playing silently")), 1);
    }

    void cleanupTestCase() { qInstallMessageHandler(g_previous); }
};

QTEST_GUILESS_MAIN(TestSoundSilent)
#include "test_sound_silent.moc"
