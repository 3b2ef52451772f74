// Rows of internet stations: their names, and their lines in the player's own playlists.

#include "playlists/station_rows.h"
#include "playlists/tables.h"
#include "tests/playlists/playlist_fixtures.h"

#include <gtest/gtest.h>

using namespace lirvan;

TEST(StationNameOf, TheLastPartOfTheAddressNeverItsPassword)
{
    EXPECT_EQ(StationNameOf("http://radio.example:8000/live.mp3"), "live.mp3");
    EXPECT_EQ(StationNameOf("https://radio.example/jazz/high/?token=1#top"), "high");
    EXPECT_EQ(StationNameOf("http://user:secret@radio.example:8000/"), "radio.example:8000");
    EXPECT_EQ(StationNameOf("http://user:secret@radio.example"), "radio.example");
    EXPECT_EQ(StationNameOf("http://radio.example/%D0%A0%D0%B0%D0%B4%D0%B8%D0%BE"), "Радио");
    // Escapes that would give no text, or a control character, stay as written.
    EXPECT_EQ(StationNameOf("http://radio.example/%FF%FE"), "%FF%FE");
    EXPECT_EQ(StationNameOf("http://radio.example/a%0Ab"), "a%0Ab");
}

TEST(StationRows, ASavedStationReadsBackAsAStation)
{
    PlayerHarness h;
    const std::string file = AddPlaylist(h.folder, "Радио", {"/m/a.mp3"});
    h.Open();
    const std::string station = "http://radio.example:8000/live.mp3";
    h.model.AddTracks({station, "https://radio.example/jazz"}, {"Станция"});
    ASSERT_EQ(h.Items(IDC_TRACK_LIST), (QStringList{"a", "Станция", "jazz"}));
    h.Click(IDC_SAVE);
    EXPECT_EQ(ReadBytes(file), CrLf({"/m/a.mp3", "/m/a.mp3", station, "https://radio.example/jazz"}));

    // Read back: the address whole, named by it (the list's title was not kept), played as it is.
    h.UserSelectRow(IDC_PLAYLIST_LIST, 0);
    EXPECT_EQ(h.Items(IDC_TRACK_LIST), (QStringList{"a", "a", "live.mp3", "jazz"}));
    EXPECT_EQ(TrackTable[2].path, station);
    h.UserSelectRow(IDC_TRACK_LIST, 2);
    h.DoubleClickRow(IDC_TRACK_LIST, 2);
    EXPECT_EQ(h.engine.CallsOf("AudioStreamCreateFile").back(), "AudioStreamCreateFile " + station);
    EXPECT_TRUE(h.model.StationLoaded());
}
