#pragma once
// The bytes of CUE sheets and of other players' lists, in whatever encoding the
// program that wrote them used, turned into UTF-8. Plain functions; nothing here
// reads a file.

#include <string>
#include <string_view>

// Whether text is well-formed UTF-8: no stray or missing continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The text of bytes as UTF-8, always well-formed, its byte-order mark dropped:
// - a UTF-16 byte-order mark (LE or BE) decodes the rest as UTF-16, a broken
//   surrogate or an odd last byte becoming U+FFFD;
// - after a UTF-8 byte-order mark, or without any, text that is well-formed
//   UTF-8 is taken byte for byte;
// - anything else is Russian text in one of Windows-1251, KOI8-R and CP866,
//   judged on 64 KiB from its first byte outside ASCII: Windows-1251 when it
//   holds fewer than three such bytes; else the one that uchardet names where
//   its reading is ordinary text (capitals among more small letters); else the
//   one whose reading is most like Russian (letter frequencies, capitals only
//   at a word's start, no soft or hard sign where Russian has none),
//   Windows-1251 where they tie.
std::string TextAsUtf8(std::string_view bytes);
