// One player per session: the real player started twice on a bus of the test's own.

#include "audio_fixtures.h"
#include "fake_platform.h"
#include "private_bus.h"

#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(SecondLaunch, HandsItsFileToThePlayerRunningAndExits)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "no dbus-daemon";
    TempExeFolder folder;
    const std::string tone = folder.Path() + "tone.wav";
    WriteToneWav(tone, 5.0, 440.0);
    QProcessEnvironment env = bus.Environment();
    // HOME and XDG_DATA_HOME point into the temporary folder, so the player's saved data stays
    // there. Offscreen and the dummy SDL driver let it run with no display or sound device.
    env.insert(QStringLiteral("HOME"), QString::fromStdString(folder.Path()));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(folder.Path() + "data"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    const auto playerctl = [&env](const QStringList& arguments) {
        return RunClient(env, QStringLiteral("playerctl"),
                         QStringList{QStringLiteral("--player=lirvan1")} + arguments);
    };

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(LIRVAN_PLAYER), {});
    // The first instance counts as up once it answers on the bus as Stopped.
    ASSERT_TRUE(WaitFor([&] { return playerctl({QStringLiteral("status")}) == "Stopped"; }));

    QProcess second;
    second.setProcessEnvironment(env);
    // A station goes along as its address (nothing answers on port 1: it only has to arrive).
    const QString station = QStringLiteral("http://127.0.0.1:1/live.mp3");
    second.start(QStringLiteral(LIRVAN_PLAYER), {QString::fromStdString(tone), station});
    // The second instance must exit on its own, normally and with code 0, once it has handed its
    // arguments over.
    ASSERT_TRUE(second.waitForFinished(kClientTimeoutMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_TRUE(WaitFor([&] {
        // The title turning to "tone" shows that the first instance loaded the file it was handed.
        return playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}) == "tone";
    }));
    EXPECT_EQ(playerctl({QStringLiteral("status")}), "Playing");
    EXPECT_EQ(RunClient(env, QStringLiteral("playerctl"), {QStringLiteral("--list-all")}), "lirvan1")
        << "one player only";
    // Next moves on to the handed station, whose xesam:url is its address.
    playerctl({QStringLiteral("next")});
    EXPECT_TRUE(WaitFor([&] {
        return playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:url")}) == station.toStdString();
    }));

    first.terminate();
    first.waitForFinished(kClientTimeoutMs);
}

} // namespace
