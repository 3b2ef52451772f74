#pragma once
// Embedded cover pictures as files the desktop can show: each is written once
// to $XDG_CACHE_HOME/lirvan1/covers/ (~/.cache/lirvan1/covers/ by default) as
// <SHA-256 of its bytes in hex>.<jpg|png|gif|bmp|webp>, atomically, so that a
// name handed out always names a whole picture.
//
// The folder is bounded: each time a picture is written, the covers used
// longest ago are removed until the rest hold at most kCoverCacheBytes (the one
// just written always stays). A cover's use is its file's modification time,
// set anew each time it is handed out.

#include <cstdint>
#include <string>

// Room for the covers of several hundred albums at a few hundred kilobytes each.
inline constexpr std::uintmax_t kCoverCacheBytes = 64 * 1024 * 1024;

// The cache file of picture (its bytes and its MIME type; a type not given is
// told from the bytes), written if it is not there yet and marked as used;
// empty when the kind of picture is unknown or the file cannot be written.
// Blocks on the write and on the pruning after it: any thread but the user
// interface's.
std::string CachedCover(const std::string& picture, const std::string& mimeType);
