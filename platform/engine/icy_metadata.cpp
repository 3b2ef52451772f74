#include "platform/engine/icy_metadata.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// The code points of well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF); nullopt for anything else.
std::optional<std::u32string> DecodeUtf8(std::string_view text)
{
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t c = lead;
        char32_t least = 0;
        if (lead >= 0x80) {
            if (lead >= 0xC2 && lead <= 0xDF) {
                length = 2, c = lead & 0x1F, least = 0x80;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                length = 3, c = lead & 0x0F, least = 0x800;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                length = 4, c = lead & 0x07, least = 0x10000;
            } else {
                return std::nullopt;
            }
            if (text.size() - i < length) return std::nullopt;
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) return std::nullopt;
                c = (c << 6) | (next & 0x3F);
            }
            if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        }
        points.push_back(c);
        i += length;
    }
    return points;
}

// Windows-1251 through the C library's converter, which knows the code page
// already; its one unassigned byte (0x98) is dropped.
std::u32string DecodeWindows1251(std::string_view text)
{
    std::u32string points;
    const iconv_t converter = iconv_open("UTF-32LE", "WINDOWS-1251");
    if (converter == iconv_t(-1)) {
        for (const char c : text)
            if (static_cast<unsigned char>(c) < 0x80) points.push_back(char32_t(c));
        return points;
    }
    for (const char c : text) {
        char in = c;
        char* inPointer = &in;
        std::size_t inLeft = 1;
        unsigned char out[4];
        char* outPointer = reinterpret_cast<char*>(out);
        std::size_t outLeft = sizeof out;
        if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == std::size_t(-1)) continue;
        points.push_back(char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 |
                         char32_t(out[3]) << 24);
    }
    iconv_close(converter);
    return points;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool IsSpace(char32_t c) { return c == ' ' || c == 0xA0; }

} // namespace

std::string StationText(std::string_view bytes)
{
    const std::optional<std::u32string> utf8 = DecodeUtf8(bytes);
    std::u32string points = utf8 ? *utf8 : DecodeWindows1251(bytes);
    std::erase_if(points, IsControl);
    // Cut first, so that the cut never leaves a space at the end.
    std::string text;
    std::size_t kept = 0;
    for (; kept < points.size(); ++kept) {
        std::string one;
        AppendUtf8(one, points[kept]);
        if (text.size() + one.size() > kStationTextMax) break;
        text += one;
    }
    points.resize(kept);
    const auto first = std::find_if_not(points.begin(), points.end(), IsSpace);
    const auto last = std::find_if_not(points.rbegin(), std::make_reverse_iterator(first), IsSpace).base();
    text.clear();
    for (auto c = first; c != last; ++c) AppendUtf8(text, *c);
    return text;
}

std::optional<std::string> IcyStreamTitle(std::string_view block)
{
    block = block.substr(0, kIcyMaxBlock);
    constexpr std::string_view kKey = "StreamTitle='";
    const std::size_t start = block.find(kKey);
    if (start == std::string_view::npos) return std::nullopt;
    std::string_view title = block.substr(start + kKey.size());
    title = title.substr(0, title.find("';"));
    // A block is padded to its length with NULs; without "';" the title ends there.
    title = title.substr(0, title.find('\0'));
    if (!title.empty() && title.back() == '\'') title.remove_suffix(1);
    return StationText(title);
}

std::string IcyHeaderValue(std::string_view headers, std::string_view name)
{
    const auto sameLetters = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                       std::tolower(static_cast<unsigned char>(y));
               });
    };
    while (!headers.empty()) {
        const std::size_t end = headers.find('\n');
        std::string_view line = headers.substr(0, end);
        headers = end == std::string_view::npos ? std::string_view{} : headers.substr(end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || !sameLetters(line.substr(0, colon), name)) continue;
        return StationText(line.substr(colon + 1));
    }
    return {};
}
