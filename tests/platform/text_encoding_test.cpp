// Sheets and lists in every encoding a Russian library holds, read into UTF-8.

#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The sheet of an album of two tracks, "Дым" and "Лёд", in UTF-8.
const std::string kTwoTitles = "FILE \"Альбом.wav\" WAVE\r\n"
                               "  TRACK 01 AUDIO\r\n"
                               "    TITLE \"Дым\"\r\n"
                               "    INDEX 01 00:00:00\r\n"
                               "  TRACK 02 AUDIO\r\n"
                               "    TITLE \"Лёд\"\r\n"
                               "    INDEX 01 03:15:20\r\n";

// A sheet of a few lines in UTF-8, then as Windows-1251, KOI8-R and CP866 write it.
const std::string kFewLines = "PERFORMER \"Кино\"\n"
                              "TITLE \"Группа крови\"\n"
                              "FILE \"Кино - Группа крови.flac\" WAVE\n"
                              "  TRACK 01 AUDIO\n"
                              "    TITLE \"Группа крови\"\n"
                              "    INDEX 01 00:00:00\n";
const std::string kFewLinesWindows1251 =
    "PERFORMER \"\xCA\xE8\xED\xEE\"\n"
    "TITLE \"\xC3\xF0\xF3\xEF\xEF\xE0 \xEA\xF0\xEE\xE2\xE8\"\n"
    "FILE \"\xCA\xE8\xED\xEE - \xC3\xF0\xF3\xEF\xEF\xE0 \xEA\xF0\xEE\xE2\xE8.flac\" WAVE\n"
    "  TRACK 01 AUDIO\n"
    "    TITLE \"\xC3\xF0\xF3\xEF\xEF\xE0 \xEA\xF0\xEE\xE2\xE8\"\n"
    "    INDEX 01 00:00:00\n";
const std::string kFewLinesKoi8R =
    "PERFORMER \"\xEB\xC9\xCE\xCF\"\n"
    "TITLE \"\xE7\xD2\xD5\xD0\xD0\xC1 \xCB\xD2\xCF\xD7\xC9\"\n"
    "FILE \"\xEB\xC9\xCE\xCF - \xE7\xD2\xD5\xD0\xD0\xC1 \xCB\xD2\xCF\xD7\xC9.flac\" WAVE\n"
    "  TRACK 01 AUDIO\n"
    "    TITLE \"\xE7\xD2\xD5\xD0\xD0\xC1 \xCB\xD2\xCF\xD7\xC9\"\n"
    "    INDEX 01 00:00:00\n";
const std::string kFewLinesCp866 =
    "PERFORMER \"\x8A\xA8\xAD\xAE\"\n"
    "TITLE \"\x83\xE0\xE3\xAF\xAF\xA0 \xAA\xE0\xAE\xA2\xA8\"\n"
    "FILE \"\x8A\xA8\xAD\xAE - \x83\xE0\xE3\xAF\xAF\xA0 \xAA\xE0\xAE\xA2\xA8.flac\" WAVE\n"
    "  TRACK 01 AUDIO\n"
    "    TITLE \"\x83\xE0\xE3\xAF\xAF\xA0 \xAA\xE0\xAE\xA2\xA8\"\n"
    "    INDEX 01 00:00:00\n";

} // namespace

TEST(TextAsUtf8, Utf8IsTakenByteForByteItsMarkDropped)
{
    EXPECT_EQ(TextAsUtf8(kTwoTitles), kTwoTitles);
    EXPECT_EQ(TextAsUtf8("\xEF\xBB\xBF" + kTwoTitles), kTwoTitles);
    EXPECT_EQ(TextAsUtf8(""), "");
    EXPECT_EQ(TextAsUtf8("\xEF\xBB\xBF"), "");
}

TEST(TextAsUtf8, Utf16AfterItsMarkEitherWay)
{
    // "Дым 🎵": Д ы м, a space and a surrogate pair.
    const std::string little("\xFF\xFE\x14\x04\x4B\x04\x3C\x04\x20\x00\x3C\xD8\xB5\xDF", 14);
    const std::string big("\xFE\xFF\x04\x14\x04\x4B\x04\x3C\x00\x20\xD8\x3C\xDF\xB5", 14);
    EXPECT_EQ(TextAsUtf8(little), "Дым 🎵");
    EXPECT_EQ(TextAsUtf8(big), "Дым 🎵");
    // A lone surrogate and an odd last byte become U+FFFD: the result stays UTF-8.
    EXPECT_EQ(TextAsUtf8(std::string("\xFF\xFE\x3C\xD8\x41\x00\x42", 7)), "\uFFFDA\uFFFD");
}

TEST(TextAsUtf8, TheTwoTitleWindows1251SheetReadsRight)
{
    const std::string windows1251 = "FILE \"\xC0\xEB\xFC\xE1\xEE\xEC.wav\" WAVE\r\n"
                                    "  TRACK 01 AUDIO\r\n"
                                    "    TITLE \"\xC4\xFB\xEC\"\r\n"
                                    "    INDEX 01 00:00:00\r\n"
                                    "  TRACK 02 AUDIO\r\n"
                                    "    TITLE \"\xCB\xB8\xE4\"\r\n"
                                    "    INDEX 01 03:15:20\r\n";
    EXPECT_EQ(TextAsUtf8(windows1251), kTwoTitles);
}

TEST(TextAsUtf8, EachCyrillicCodePageReadsAsRussian)
{
    EXPECT_EQ(TextAsUtf8(kFewLinesWindows1251), kFewLines);
    EXPECT_EQ(TextAsUtf8(kFewLinesKoi8R), kFewLines);
    EXPECT_EQ(TextAsUtf8(kFewLinesCp866), kFewLines);
    // A UTF-8 mark before bytes that are not UTF-8 is not believed.
    EXPECT_EQ(TextAsUtf8("\xEF\xBB\xBF" + kFewLinesKoi8R), kFewLines);
}

TEST(TextAsUtf8, TextLongAndLateInBeingRussianIsJudgedWhereItIs)
{
    std::string ascii;
    while (ascii.size() < 100'000) ascii += "REM COMMENT \"ExactAudioCopy v1.6\"\n";
    std::string lots;
    while (lots.size() < 200'000) lots += kFewLinesCp866;
    const std::string text = TextAsUtf8(ascii + lots);
    EXPECT_EQ(text.substr(0, ascii.size()), ascii);
    EXPECT_EQ(text.substr(ascii.size(), kFewLines.size()), kFewLines);
    EXPECT_TRUE(text.ends_with(kFewLines));
}

TEST(TextAsUtf8, ALetterOrTwoAreWindows1251)
{
    // "Б" and "Ж" read as small letters in KOI8-R, but tell nothing.
    EXPECT_EQ(TextAsUtf8("#EXTM3U\r\n\xC1.mp3\r\n\xC6.mp3\r\n"), "#EXTM3U\r\nБ.mp3\r\nЖ.mp3\r\n");
}

TEST(TextAsUtf8, TitlesInCapitalsAreNotTakenForSmallLettersOfKoi8R)
{
    // Windows-1251 capitals are KOI8-R's small letters: uchardet names KOI8-R here.
    EXPECT_EQ(TextAsUtf8("TITLE \"\xC4\xC4\xD2 - \xD7\xD2\xCE \xD2\xC0\xCA\xCE\xC5 \xCE\xD1\xC5\xCD\xDC\"\n"),
              "TITLE \"ДДТ - ЧТО ТАКОЕ ОСЕНЬ\"\n");
}
