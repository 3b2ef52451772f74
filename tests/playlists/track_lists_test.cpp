// Reading the lists of other players: M3U, M3U8 and PLS entries into paths.

#include "playlists/track_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(TrackListEntries, M3uEntriesInOrderWithTheirFolderAndUrls)
{
    const std::string list = "#EXTM3U\r\n"
                             "#EXTINF:123,Исполнитель - Песня\r\n"
                             "Песня.mp3\r\n"
                             "\r\n"
                             "  sub\\Другая.flac  \r\n"
                             "/abs/a.ogg\n"
                             "file:///abs/%D0%AF%20b.opus\n"
                             "file://localhost/abs/c.wav\n"
                             "file://elsewhere/abs/d.wav\n"
                             "http://radio.example/stream.mp3\n"
                             "C:\\Music\\e.mp3\n"
                             "last.m4a";
    EXPECT_THAT(TrackListEntries("/lists/Подборка.m3u8", list),
                ElementsAre("/lists/Песня.mp3", "/lists/sub/Другая.flac", "/abs/a.ogg", "/abs/Я b.opus",
                            "/abs/c.wav", "http://radio.example/stream.mp3", "/lists/e.mp3",
                            "/lists/last.m4a"));
    EXPECT_THAT(TrackListEntries("/lists/a.m3u",
                                 "\xEF\xBB\xBF"
                                 "a.mp3\n"),
                ElementsAre("/lists/a.mp3"));
    EXPECT_THAT(TrackListEntries("/lists/a.m3u", ""), IsEmpty());
}

// A list made on Windows and copied here with its music: each track on a
// drive is the file of its name beside the list.
TEST(TrackListEntries, TracksOnAWindowsDriveAreLookedForBesideTheList)
{
    const std::string list = "C:\\Music\\Альбом\\01 a.mp3\r\n"
                             "d:/b.flac\r\n"
                             "E:c.ogg\r\n"
                             "file:///F:/Music/d%20d.wav\r\n"
                             "C:\\Music\\\r\n"
                             "/C:x/e.mp3\r\n";
    EXPECT_THAT(
        TrackListEntries("/lists/w.m3u8", list),
        ElementsAre("/lists/01 a.mp3", "/lists/b.flac", "/lists/c.ogg", "/lists/d d.wav", "/C:x/e.mp3"));
    EXPECT_THAT(TrackListEntries("/lists/w.pls", "[playlist]\nFile1=C:\\Music\\a.mp3\n"),
                ElementsAre("/lists/a.mp3"));
}

TEST(TrackListEntries, M3uThatIsNotUtf8IsWindows1251)
{
    // "Песня.mp3" and "Ёлка.mp3" in Windows-1251.
    const std::string cp1251 = "\xCF\xE5\xF1\xED\xFF.mp3\r\n\xA8\xEB\xEA\xE0.mp3\r\n";
    EXPECT_THAT(TrackListEntries("/m/a.M3U", cp1251), ElementsAre("/m/Песня.mp3", "/m/Ёлка.mp3"));
    // UTF-8 stays as it is; an .m3u8 is always UTF-8, taken byte for byte.
    EXPECT_THAT(TrackListEntries("/m/a.m3u", "Песня.mp3\n"), ElementsAre("/m/Песня.mp3"));
    EXPECT_THAT(TrackListEntries("/m/a.m3u8", "\xCF.mp3\n"), ElementsAre("/m/\xCF.mp3"));
}

TEST(TrackListEntries, PlsTakesItsFileLinesInTheirNumbersOrder)
{
    const std::string pls = "[playlist]\r\n"
                            "File2=b.mp3\r\n"
                            "Title2=B\r\n"
                            "file1=file:///m/a%20a.mp3\r\n"
                            "Length1=-1\r\n"
                            "File3=http://radio.example/\r\n"
                            "Filex=x.mp3\r\n"
                            "NumberOfEntries=3\r\n"
                            "Version=2\r\n";
    EXPECT_THAT(TrackListEntries("/lists/r.pls", pls),
                ElementsAre("/m/a a.mp3", "/lists/b.mp3", "http://radio.example/"));
}

TEST(TrackListEntries, M3uInKoi8RReadsAsRussian)
{
    // "Песня.mp3" and "Ёлка.mp3" in KOI8-R.
    const std::string koi8r = "\xF0\xC5\xD3\xCE\xD1.mp3\r\n\xB3\xCC\xCB\xC1.mp3\r\n";
    EXPECT_THAT(TrackListEntries("/m/a.m3u", koi8r), ElementsAre("/m/Песня.mp3", "/m/Ёлка.mp3"));
}

// A station's address is no path: it is taken as written, with the list's
// title for it; only http and https with a host are stations, other schemes stay out.
TEST(TrackListItems, StationsAreTakenAsWrittenWithTheirTitles)
{
    const std::string m3u = "#EXTM3U\r\n"
                            "#EXTINF:-1 tvg-name=\"a,b\" group-title=\"Радио\",Станция, одна\r\n"
                            "#EXTGRP:Музыка\r\n"
                            "HTTPS://radio.example/live?x=1\r\n"
                            "http://radio.example:8000/\r\n"
                            "#EXTINF:10,Файл\r\n"
                            "a.mp3\r\n"
                            "ftp://radio.example/live.mp3\r\n"
                            "rtsp://radio.example/live\r\n"
                            "http:///no-host\r\n";
    EXPECT_THAT(TrackListItems("/l/r.m3u8", m3u),
                ElementsAre(ListEntry{"HTTPS://radio.example/live?x=1", "Станция, одна"},
                            ListEntry{"http://radio.example:8000/", ""}, ListEntry{"/l/a.mp3", "Файл"}));
    const std::string pls =
        "[playlist]\nTitle2=Вторая\nFile2=http://b.example/s\nFile1=https://a.example/s\n"
        "Title1=Первая\nTitle1=Первая станция\nFile3=mms://c.example/s\nNumberOfEntries=3\n";
    EXPECT_THAT(TrackListItems("/l/r.pls", pls),
                ElementsAre(ListEntry{"https://a.example/s", "Первая станция"},
                            ListEntry{"http://b.example/s", "Вторая"}));
}
