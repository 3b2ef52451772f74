#pragma once
// The formats the player plays, by file-name extension and MIME type, and the
// lists of other players it reads. The one table that folder expansion, the
// desktop entry, MPRIS and the list reader take their formats from; the file
// chooser's filters are the window's own and keep to their seven.

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct FileFormat {
    std::string_view extension; // lower case, without the dot
    std::string_view mimeType;  // the desktop's name for files of that extension
};

// Every audio format the engine plays, one row per extension.
std::span<const FileFormat> AudioFormats();
// M3U, M3U8 and PLS: lists of tracks that open as the tracks they name.
std::span<const FileFormat> TrackListFormats();

// Whether a and b are equal but for the case of their ASCII letters: how the
// player compares extensions and URL schemes, whatever the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Whether the name ends in "." and extension (lower case), in any letter case.
bool HasExtension(std::string_view name, std::string_view extension);
// Whether the name ends in "." and an extension of the table, in any letter case.
bool IsAudioFileName(std::string_view name);
bool IsTrackListName(std::string_view name);
// Whether the name ends in ".cue", in any letter case: a CUE sheet, which
// opens as the tracks of the album image it tells of.
bool IsCueSheetName(std::string_view name);
// Whether the name ends in "." and an extension of the table's MIDI rows, in
// any letter case.
bool IsMidiFileName(std::string_view name);

// The MIME types of the audio formats, then of the lists, then of CUE sheets,
// each once, in the tables' order: what the player offers to open.
std::vector<std::string> OpenedMimeTypes();
