#include "platform/engine/icy_metadata.h"

#include "platform/text_encoding.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// U+00A0 and the C1 controls (U+0080..U+009F) in UTF-8: a lead byte 0xC2.
constexpr unsigned char kC2 = 0xC2;

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the character that starts at `i` of well-formed UTF-8.
std::size_t CharacterAt(std::string_view text, std::size_t i)
{
    std::size_t length = 1;
    while (i + length < text.size() && IsContinuation(text[i + length])) ++length;
    return length;
}

// Also the byte-order mark (U+FEFF): invisible in a title, and read again at
// the text's start it would be taken for the mark of UTF-8 and dropped.
bool IsControl(std::string_view c)
{
    if (c == "\xEF\xBB\xBF") return true;
    const auto lead = static_cast<unsigned char>(c[0]);
    if (c.size() == 1) return lead < 0x20 || lead == 0x7F;
    return c.size() == 2 && lead == kC2 && static_cast<unsigned char>(c[1]) <= 0x9F;
}

bool IsSpace(std::string_view c) { return c == " " || c == "\xC2\xA0"; }

} // namespace

std::string StationText(std::string_view bytes)
{
    // Stations of a Russian library send their words in its code pages too.
    const std::string utf8 = TextAsUtf8(bytes);
    std::string text;
    std::size_t trimmed = 0; // the text's length without the spaces at its end
    for (std::size_t i = 0; i < utf8.size();) {
        const std::string_view c = std::string_view(utf8).substr(i, CharacterAt(utf8, i));
        i += c.size();
        if (IsControl(c) || (text.empty() && IsSpace(c))) continue;
        // Cut first, so that the cut never leaves a space at the end.
        if (text.size() + c.size() > kStationTextMax) break;
        text += c;
        if (!IsSpace(c)) trimmed = text.size();
    }
    text.resize(trimmed);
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
