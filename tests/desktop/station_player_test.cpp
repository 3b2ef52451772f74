// A station as a listener meets it in the whole player: `lirvan1 URL` on a
// desktop's PipeWire and session bus, a real Icecast 2 station on the
// loopback, read through MPRIS with playerctl as a sound menu reads it.

#include "fake_platform.h"
#include "private_bus.h"
#include "tests/support/icecast_world.h"
#include "tests/support/pipewire_world.h"

#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Longer than the engine's bound on a station that never answers (10 s).
constexpr int kStationBoundMs = 20000;

class StationPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.Start()) << "PipeWire did not start";
        ASSERT_TRUE(station.Start("Станция"));
        // The desktop's environment as the world set it: its runtime folder and bus.
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), QString::fromStdString(folder.Path()));
        env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(folder.Path() + "data"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    void TearDown() override
    {
        player.terminate();
        player.waitForFinished(kClientTimeoutMs);
    }
    void Launch(const QStringList& arguments)
    {
        player.setProcessEnvironment(env);
        player.start(QStringLiteral(LIRVAN_PLAYER), arguments);
    }
    std::string Playerctl(const QStringList& arguments)
    {
        return RunClient(env, QStringLiteral("playerctl"),
                         QStringList{QStringLiteral("--player=lirvan1")} + arguments);
    }
    std::string Meta(const char* key)
    {
        return Playerctl({QStringLiteral("metadata"), QString::fromUtf8(key)});
    }

    TempExeFolder folder;
    PipeWireWorld world{folder.Path()};
    IcecastWorld station{folder.Path()};
    QProcessEnvironment env;
    QProcess player;
};

TEST_F(StationPlayer, NamesTheSongHeardAndPlaysOnAfterAPause)
{
    ASSERT_TRUE(station.SetSong("Исполнитель - Первая песня"));
    Launch({QString::fromStdString(station.Url())});
    ASSERT_TRUE(WaitFor([&] { return Meta("xesam:title") == "Первая песня"; }, kStationBoundMs))
        << Meta("xesam:title");
    EXPECT_EQ(Meta("xesam:artist"), "Исполнитель");
    EXPECT_EQ(Playerctl({QStringLiteral("status")}), "Playing");
    EXPECT_EQ(Meta("mpris:length"), "") << "a station has no length";

    // A song without an artist leaves none of the last one's behind.
    ASSERT_TRUE(station.SetSong("Позывные"));
    EXPECT_TRUE(WaitFor([&] { return Meta("xesam:title") == "Позывные"; }, kStationBoundMs));
    EXPECT_EQ(Meta("xesam:artist"), "");

    Playerctl({QStringLiteral("pause")});
    EXPECT_TRUE(WaitFor([&] { return Playerctl({QStringLiteral("status")}) == "Paused"; }));
    QThread::msleep(2000);
    Playerctl({QStringLiteral("play")});
    EXPECT_TRUE(WaitFor([&] { return Playerctl({QStringLiteral("status")}) == "Playing"; }));
    ASSERT_TRUE(station.SetSong("Исполнитель - Вторая песня"));
    EXPECT_TRUE(WaitFor([&] { return Meta("xesam:title") == "Вторая песня"; }, kStationBoundMs))
        << "the station is heard again after the pause";
}

// A station that takes the connection and never answers, and one that
// refuses it: the player answers throughout and stops once it gives up.
TEST_F(StationPlayer, AStationThatNeverAnswersStopsWithThePlayerAnswering)
{
    const SilentServer silent;
    Launch({QStringLiteral("http://127.0.0.1:%1/live.mp3").arg(silent.Port())});
    ASSERT_TRUE(WaitFor([&] { return Playerctl({QStringLiteral("status")}) == "Playing"; }));
    // Each call is answered within the client's time while the station is tried.
    EXPECT_TRUE(WaitFor([&] { return Playerctl({QStringLiteral("status")}) == "Stopped"; }, kStationBoundMs));

    Playerctl({QStringLiteral("open"),
               QStringLiteral("http://127.0.0.1:%1/live.mp3").arg(IcecastWorld::FreePort())});
    EXPECT_TRUE(WaitFor([&] { return Playerctl({QStringLiteral("status")}) == "Stopped"; }, kStationBoundMs));
    Playerctl({QStringLiteral("open"), QString::fromStdString(station.Url())});
    EXPECT_TRUE(WaitFor([&] { return Meta("xesam:title") == "Станция"; }, kStationBoundMs))
        << "a live station plays after the dead ones: " << Meta("xesam:title");
}

} // namespace
