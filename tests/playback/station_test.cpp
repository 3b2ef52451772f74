// An internet station on the window: a stream with no length that does not end,
// named by what it tells of itself.

#include "player_fixture.h"
#include "playback/transport_state.h"
#include "playlists/tables.h"

using namespace lirvan;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::string kStation = "http://radio.example:8000/live.mp3";

class StationTest : public PlayerTest {
protected:
    // The station and a file after it, the station playing; the engine knows no length.
    void OpenStationAndFile()
    {
        h.engine.length = 0;
        h.model.OpenTracks({kStation, MakeFiles({"after.mp3"}).front()});
        ASSERT_EQ(LastCreated(), kStation);
    }
};

TEST_F(StationTest, SliderStaysAtZeroAndAMoveOfItNeverSeeks)
{
    OpenStationAndFile();
    h.engine.position = 30 * kBytesPerSecond;
    Tick();
    EXPECT_EQ(Slider(IDC_POSITION), 0);

    MoveSlider(IDC_POSITION, 50); // the user drags it
    EXPECT_EQ(Slider(IDC_POSITION), 0);
    h.Click(IDC_PAUSE); // no tick puts it back while paused
    MoveSlider(IDC_POSITION, 80);
    EXPECT_EQ(Slider(IDC_POSITION), 0);
    h.Click(IDC_PLAY);
    Tick();
    EXPECT_EQ(Slider(IDC_POSITION), 0);
    EXPECT_THAT(h.engine.CallsOf("AudioSetPosition"), IsEmpty());
    EXPECT_EQ(Status(), QStringLiteral("Играю"));
}

TEST_F(StationTest, RowAndTitleTakeTheStationsNameOnceItTellsIt)
{
    OpenStationAndFile();
    EXPECT_EQ(Title(), QStringLiteral("live.mp3")) << "the last part of its address until it tells";
    EXPECT_EQ(h.Items(IDC_TRACK_LIST), (QStringList{"live.mp3", "after"}));

    h.engine.stationWords = {"Радио Тест", ""};
    Tick();
    EXPECT_EQ(Title(), QStringLiteral("Радио Тест"));
    EXPECT_EQ(h.Items(IDC_TRACK_LIST), (QStringList{"Радио Тест", "after"}));
    EXPECT_EQ(h.SelectedRow(IDC_TRACK_LIST), 0);
    EXPECT_EQ(h.model.Words().name, "Радио Тест");

    // A name lost while it is reached again leaves the row; a new one renames it.
    h.engine.stationWords = {"", "Артист - Песня"};
    Tick();
    EXPECT_EQ(Title(), QStringLiteral("Радио Тест"));
    h.engine.stationWords = {"Радио Два", ""};
    Tick();
    EXPECT_EQ(Title(), QStringLiteral("Радио Два"));

    // A file says nothing, whatever the engine would answer.
    DoubleClickTrack(1);
    Tick();
    EXPECT_EQ(Title(), QStringLiteral("after"));
    EXPECT_TRUE(h.model.Words().name.empty());
}

TEST_F(StationTest, ListsTitleStaysTheRowsName)
{
    h.model.OpenTracks({kStation}, {"Моя станция"});
    h.engine.stationWords = {"Радио Тест", ""};
    Tick();
    EXPECT_EQ(Title(), QStringLiteral("Моя станция"));
    EXPECT_EQ(h.Items(IDC_TRACK_LIST), QStringList{"Моя станция"});
}

// A station never ends: one whose stream does could not be reached, and
// stops as a track that cannot be played does, without going on to the next.
TEST_F(StationTest, UnreachableStationStopsAndTheNextDoubleClickPlays)
{
    OpenStationAndFile();
    h.engine.ended = true;
    Tick();
    EXPECT_EQ(Status(), QStringLiteral("Остановлено"));
    EXPECT_FALSE(h.Dlg().PlaybackTimerRunning());
    EXPECT_EQ(currentTrack, 0);
    EXPECT_THAT(Created(), ElementsAre(kStation));

    h.engine.ended = false;
    DoubleClickTrack(0);
    EXPECT_EQ(Status(), QStringLiteral("Играю"));
    EXPECT_THAT(Created(), ElementsAre(kStation, kStation));
    EXPECT_TRUE(h.Dlg().PlaybackTimerRunning());
}

} // namespace
