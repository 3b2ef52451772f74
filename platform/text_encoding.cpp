#include "platform/text_encoding.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>

namespace {

using HighHalf = std::array<char16_t, 128>; // the characters of bytes 0x80..0xFF

// Windows-1251; 0x98 names no character.
constexpr HighHalf kWindows1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// KOI8-R: box drawing, then ё and Ё among more of it, then the small letters and
// the capitals, each in the order of their Latin sounds.
constexpr HighHalf kKoi8R = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C, 0x2580, 0x2584,
    0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248, 0x2264, 0x2265,
    0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, 0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555,
    0x2556, 0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E, 0x255F, 0x2560, 0x2561, 0x0401,
    0x2562, 0x2563, 0x2564, 0x2565, 0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9, 0x044E,
    0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433, 0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C,
    0x043D, 0x043E, 0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432, 0x044C, 0x044B, 0x0437,
    0x0448, 0x044D, 0x0449, 0x0447, 0x044A, 0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x042F, 0x0420, 0x0421, 0x0422,
    0x0423, 0x0416, 0x0412, 0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
};

// CP866 (DOS): А..п, box drawing, р..я, then Ё ё and a few others.
constexpr HighHalf kCp866 = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
    0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

struct CodePage {
    std::string_view detectorName; // as uchardet names it
    const HighHalf& high;
};

// In this order where their readings tie: Windows-1251 is what most rippers wrote.
const std::array<CodePage, 3> kCyrillicCodePages = {{
    {"WINDOWS-1251", kWindows1251},
    {"KOI8-R", kKoi8R},
    {"IBM866", kCp866},
}};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;
// A code page is judged on this much text: a whole list of titles, while a
// larger list would take uchardet a tenth of a second a megabyte.
constexpr std::size_t kJudgedBytes = 64 << 10;
constexpr std::size_t kJudgedContext = 64; // bytes before the first that is not ASCII
// A letter or two tell no code page from another: they are read as most lists are written.
constexpr std::ptrdiff_t kFewestJudged = 3;

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8FromCodePage(std::string_view bytes, const HighHalf& high)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80) {
            out += byte;
        } else {
            AppendUtf8(out, high[b - 0x80]);
        }
    }
    return out;
}

std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian)
{
    const auto unitAt = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    const auto isHigh = [](char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto isLow = [](char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        if (isHigh(unit) && i + 3 < bytes.size() && isLow(unitAt(i + 2))) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
            i += 2;
        } else {
            AppendUtf8(out, isHigh(unit) || isLow(unit) ? kReplacement : unit);
        }
    }
    if (i < bytes.size()) AppendUtf8(out, kReplacement);
    return out;
}

// How often each letter comes in Russian text, per 10,000 letters, а..я then ё.
constexpr std::array<int, 33> kLetterFrequency = {
    801, 159, 454, 170, 298, 845, 94,  165, 735, 121, 349, 440, 321, 670, 1097, 281, 473,
    547, 626, 262, 26,  97,  48,  144, 73,  36,  4,   190, 174, 32,  64,  201,  4,
};
constexpr int kHardSign = 26;
constexpr int kYery = 27;
constexpr int kSoftSign = 28;
constexpr int kYo = 32;
constexpr std::array<int, 10> kVowels = {0, 5, 8, 14, 19, kYery, 29, 30, 31, kYo};

// What each sign of a reading adds to its score, in natural logarithms of likelihood.
// A letter of Russian adds the logarithm of its frequency; these weigh the rest.
// Quotes, dashes, "№" and a no-break space are common in Windows-1251 titles.
const double kPunctuation = std::log(0.002);
// Box drawing and letters of other languages: what a wrong code page makes of letters.
const double kForeign = std::log(0.00001);
// "СлОво": a capital after a small letter.
constexpr double kCapitalInWord = -4;
// Ь, Ъ and Ы start no Russian word, and the signs follow no vowel.
constexpr double kImpossibleSign = -6;

// What a letter adds: the logarithm of its frequency, worked out once.
double LetterWeight(int letter)
{
    static const std::array<double, kLetterFrequency.size()> weights = [] {
        std::array<double, kLetterFrequency.size()> logs{};
        for (std::size_t i = 0; i < logs.size(); ++i) logs[i] = std::log(kLetterFrequency[i] / 10000.0);
        return logs;
    }();
    return weights[static_cast<std::size_t>(letter)];
}

bool IsPunctuation(char32_t c)
{
    switch (c) {
    case 0x00A0:
    case 0x00AB:
    case 0x00BB:
    case 0x2013:
    case 0x2014:
    case 0x2019:
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2026:
    case 0x2116: return true;
    default: return false;
    }
}

// The letter of Russian that c is, 0..32 (а..я, ё), or -1.
int LetterIndex(char32_t c, bool& capital)
{
    capital = (c >= 0x0410 && c <= 0x042F) || c == 0x0401;
    if (c >= 0x0410 && c <= 0x042F) return static_cast<int>(c - 0x0410);
    if (c >= 0x0430 && c <= 0x044F) return static_cast<int>(c - 0x0430);
    if (c == 0x0401 || c == 0x0451) return kYo;
    return -1;
}

struct Reading {
    double score = 0; // the higher, the more like Russian
    int capitals = 0;
    int smalls = 0;
};

Reading ReadingIn(std::string_view bytes, const HighHalf& high)
{
    enum class Before { Other, Small, Capital };
    Reading reading;
    Before before = Before::Other;
    bool afterVowel = false;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80) {
            before = b >= 'a' && b <= 'z' ? Before::Small
                : b >= 'A' && b <= 'Z'    ? Before::Capital
                                          : Before::Other;
            afterVowel = false;
            continue;
        }
        const char32_t c = high[b - 0x80];
        bool capital = false;
        const int letter = LetterIndex(c, capital);
        if (letter < 0) {
            reading.score += IsPunctuation(c) ? kPunctuation : kForeign;
            before = Before::Other;
            afterVowel = false;
            continue;
        }
        reading.score += LetterWeight(letter);
        if (capital && before == Before::Small) reading.score += kCapitalInWord;
        const bool sign = letter == kSoftSign || letter == kHardSign;
        if ((sign || letter == kYery) && before == Before::Other) reading.score += kImpossibleSign;
        if (sign && afterVowel) reading.score += kImpossibleSign;
        (capital ? reading.capitals : reading.smalls) += 1;
        before = capital ? Before::Capital : Before::Small;
        afterVowel = std::find(kVowels.begin(), kVowels.end(), letter) != kVowels.end();
    }
    return reading;
}

// The code page uchardet names for bytes, when it is one of ours.
const CodePage* DetectorsChoice(std::string_view bytes)
{
    const std::unique_ptr<uchardet, decltype(&uchardet_delete)> detector(uchardet_new(), &uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0) return nullptr;
    uchardet_data_end(detector.get());
    const char* name = uchardet_get_charset(detector.get());
    if (name == nullptr) return nullptr;
    for (const CodePage& page : kCyrillicCodePages) {
        if (page.detectorName == name) return &page;
    }
    return nullptr;
}

const CodePage& CyrillicCodePageOf(std::string_view bytes)
{
    const auto notAscii = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    // From just before the first byte that is not ASCII: the text before it reads
    // the same in every code page.
    const auto firstHigh =
        static_cast<std::size_t>(std::find_if(bytes.begin(), bytes.end(), notAscii) - bytes.begin());
    bytes = bytes.substr(firstHigh - std::min(firstHigh, kJudgedContext), kJudgedBytes);
    if (std::count_if(bytes.begin(), bytes.end(), notAscii) < kFewestJudged)
        return kCyrillicCodePages.front();
    std::array<Reading, kCyrillicCodePages.size()> readings;
    for (std::size_t i = 0; i < readings.size(); ++i)
        readings[i] = ReadingIn(bytes, kCyrillicCodePages[i].high);
    // uchardet's letter models know ordinary text well, but on text all in one
    // case it takes Windows-1251 capitals for KOI8-R small letters; on short text
    // it mostly names some other alphabet.
    if (const CodePage* named = DetectorsChoice(bytes)) {
        const Reading& reading = readings[static_cast<std::size_t>(named - kCyrillicCodePages.data())];
        if (reading.capitals > 0 && reading.smalls > reading.capitals) return *named;
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < readings.size(); ++i) {
        if (readings[i].score > readings[best].score) best = i;
    }
    return kCyrillicCodePages[best];
}

} // namespace

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length;
        char32_t c;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string TextAsUtf8(std::string_view bytes)
{
    if (bytes.starts_with(kUtf16LeBom)) return Utf8FromUtf16(bytes.substr(kUtf16LeBom.size()), false);
    if (bytes.starts_with(kUtf16BeBom)) return Utf8FromUtf16(bytes.substr(kUtf16BeBom.size()), true);
    // A UTF-8 mark before bytes that are not UTF-8 is not believed: they are read as any others.
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Utf8FromCodePage(bytes, CyrillicCodePageOf(bytes).high);
}
