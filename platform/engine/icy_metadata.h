#pragma once
// What an internet station says of itself in ICY's words: its name in the
// answer's headers ("icy-name: ..."), and the song now sent in the metadata
// blocks put into its stream ("StreamTitle='...';"). Plain functions on the
// bytes as they came, so that a fuzzer reaches them; nothing here reads the
// network.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A metadata block is at most 255 × 16 bytes (its length is one byte that
// counts 16-byte pieces); anything longer is no block of a sane station.
inline constexpr std::size_t kIcyMaxBlock = 255 * 16;
// Longer words are cut, at a character's end: no title needs more.
inline constexpr std::size_t kStationTextMax = 1024;

// The song named by a metadata block: what lies between "StreamTitle='" and
// the next "';" (a title may hold a lone apostrophe), or the block's end;
// as StationText makes it. Only the first kIcyMaxBlock bytes are looked at.
// Nullopt when the block names none (a block with an empty title names an
// empty one: the song is no longer told).
std::optional<std::string> IcyStreamTitle(std::string_view block);

// The value of header `name` (ASCII, any case) in headers given as FFmpeg
// keeps them, "name: value" lines; as StationText makes it; empty when absent.
std::string IcyHeaderValue(std::string_view headers, std::string_view name);

// A station's text as UTF-8, read as the player reads sheets and lists
// (TextAsUtf8: UTF-8 as it is, else the Cyrillic code page it reads as);
// control characters and byte-order marks dropped, spaces at either end trimmed, at most
// kStationTextMax bytes, cut at a character's end.
std::string StationText(std::string_view bytes);
