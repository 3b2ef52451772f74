// What a station sends of itself, as the engine reads it: a metadata block's
// song and a header's value are well-formed UTF-8 without control characters,
// within their bound, and read again stay as they are; the bytes a new connection repeats are never more than
// the old stream held. The input's first byte splits it into the old stream's
// tail and the new connection's first bytes.

#include "fuzz_input.h"
#include "platform/engine/icy_metadata.h"
#include "platform/engine/station_overlap.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

void RequireStationText(const std::string& text)
{
    Require(IsValidUtf8(text), "the text is UTF-8");
    Require(text.size() <= kStationTextMax, "the text is within its bound");
    Require(std::none_of(text.begin(), text.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
            "no control characters");
    Require(text.find("\xC2\x80") == std::string::npos && text.find("\xC2\x9F") == std::string::npos,
            "no C1 control characters");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto song = IcyStreamTitle(input)) RequireStationText(*song);
    RequireStationText(IcyHeaderValue(input, "icy-name"));
    RequireStationText(StationText(input));
    const std::string text = StationText(input);
    Require(StationText(text) == text, "the text, read again, stays as it is");

    if (input.empty()) return 0;
    const std::size_t split = std::size_t(static_cast<unsigned char>(input[0])) * input.size() / 256;
    const std::string_view tail = input.substr(1, split);
    const std::string_view fresh = input.substr(std::min(input.size(), split + 1));
    const std::size_t repeated = RepeatedBytes(tail, fresh);
    Require(repeated <= tail.size(), "no more repeats than the old stream held");
    Require(repeated == 0 || repeated >= kLeastOverlap, "a repeat is long enough to prove itself");
    const std::size_t shown = std::min(repeated, fresh.size());
    Require(tail.substr(tail.size() - repeated, shown) == fresh.substr(0, shown),
            "the repeat is the same bytes");
    return 0;
}
