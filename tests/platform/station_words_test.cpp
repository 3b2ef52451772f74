// What a station's bytes say: the song in a metadata block, the name in the
// headers, their text in whichever encoding a station sends, and which bytes of
// a new connection repeat the old one's.

#include "platform/engine/icy_metadata.h"
#include "platform/engine/station_overlap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

TEST(StationWords, SongIsTheStreamTitleOfAMetadataBlock)
{
    using namespace std::string_literals;
    EXPECT_EQ(IcyStreamTitle("StreamTitle='Кино - Группа крови';StreamUrl='';\0\0\0"s),
              "Кино - Группа крови");
    // An apostrophe inside a title does not end it; a block cut short ends it.
    EXPECT_EQ(IcyStreamTitle("StreamTitle='Rock'n'Roll';"), "Rock'n'Roll");
    EXPECT_EQ(IcyStreamTitle("StreamTitle='Cut short\0\0"s), "Cut short");
    EXPECT_EQ(IcyStreamTitle("StreamTitle='';"), "");
    EXPECT_EQ(IcyStreamTitle("StreamUrl='http://example.org';"), std::nullopt);
    // Windows-1251, control characters and padding spaces.
    EXPECT_EQ(IcyStreamTitle("StreamTitle='\xC4\xC4\xD2 \xB9"
                             "1\t\x01';"),
              "ДДТ №1");
    EXPECT_EQ(IcyStreamTitle("StreamTitle=' A\r\nB ';"), "AB");
    // A byte-order mark is no part of a title, so the text read again stays.
    const std::string marked = StationText("\xFF\xFE\xFF\xFEi\x9B");
    EXPECT_EQ(StationText(marked), marked);
    // KOI8-R, read as sheets and lists are.
    EXPECT_EQ(IcyStreamTitle("StreamTitle='\xEB\xC9\xCE\xCF - \xE7\xD2\xD5\xD0\xD0\xC1 "
                             "\xCB\xD2\xCF\xD7\xC9';"),
              "Кино - Группа крови");
    // Nothing past a block's greatest size is read, and a title is bounded.
    EXPECT_EQ(IcyStreamTitle(std::string(kIcyMaxBlock, ' ') + "StreamTitle='x';"), std::nullopt);
    EXPECT_EQ(IcyStreamTitle("StreamTitle='" + std::string(kIcyMaxBlock, 'a') + "';")->size(),
              kStationTextMax);
    // Text cut at the bound keeps whole characters.
    std::string letters;
    for (std::size_t i = 0; i < kStationTextMax; ++i) letters += "Ж";
    EXPECT_EQ(StationText("a" + letters).size(), kStationTextMax - 1);
}

TEST(StationWords, NameIsTheIcyNameHeader)
{
    const std::string headers =
        "icy-br: 128\nICY-Name: \xD0\xA1\xD1\x82\xD0\xB0\xD0\xBD\xD1\x86\xD0\xB8\xD1\x8F\n"
        "icy-metaint: 16000\n";
    EXPECT_EQ(IcyHeaderValue(headers, "icy-name"), "Станция");
    EXPECT_EQ(IcyHeaderValue(headers, "icy-genre"), "");
    EXPECT_EQ(IcyHeaderValue("icy-name:\xCF\xF0\xE8\xE2\xE5\xF2\n", "icy-name"), "Привет");
}

TEST(StationOverlap, ANewConnectionsRepeatOfTheOldOneIsFound)
{
    std::mt19937 random(7);
    std::string sent(200'000, '\0');
    for (char& c : sent) c = char(random());
    const std::string tail = sent.substr(0, 150'000);
    // A burst from well before the end: everything up to the tail's end repeats.
    EXPECT_EQ(RepeatedBytes(tail, sent.substr(90'000, 4096)), 60'000u);
    // A burst that starts a little before the end.
    EXPECT_EQ(RepeatedBytes(tail, sent.substr(148'000, 4096)), 2'000u);
    // Too little in common proves nothing, and nothing in common is nothing.
    EXPECT_EQ(RepeatedBytes(tail, sent.substr(149'500, 4096)), 0u);
    EXPECT_EQ(RepeatedBytes(tail, sent.substr(160'000, 4096)), 0u);
    // Sound that repeats itself is matched at its last place.
    const std::string same(8192, 'x');
    EXPECT_EQ(RepeatedBytes(tail + same, same.substr(0, 4096)), 4096u);
}
