#pragma once
// CUE sheets that album images carry inside themselves, as rippers write them:
// a FLAC file's CUESHEET comment or its cue-sheet metadata block, a WavPack or
// Monkey's Audio file's "Cuesheet" APE tag. Read from the file's own bytes, no
// tag library needed: a folder of albums is looked through at the speed of its
// directory listing.

#include <cstddef>
#include <string>
#include <string_view>

// The sheet that the bytes of an image's metadata hold, as CUE text (UTF-8 as
// the tag holds it; a FLAC cue-sheet block written out as TRACK and INDEX
// lines); empty when they hold none. `head` is the file's start (a FLAC's
// metadata blocks), `tail` its end (an APE tag and an ID3v1 tag after it).
// Never reads outside what it is given.
std::string EmbeddedCueSheetOf(std::string_view head, std::string_view tail);

// The sheet inside the regular file at path: a FLAC, WavPack or Monkey's Audio
// file by its name; empty for any other file, one without a sheet, or one
// that cannot be read. Reads a FLAC's comments and cue-sheet block (its
// pictures are skipped), or the APE tag at the file's end.
std::string ReadEmbeddedCueSheet(const std::string& path);

// An APE tag larger than this is not read: a sheet with a cover is far less.
inline constexpr std::size_t kEmbeddedSheetBytes = 16 << 20;
