/*
 * Holds static format tables for audio, track lists and CUE sheets, and answers extension and MIME
 * questions from them by matching ASCII suffixes without regard to case. Each Is...Name check
 * builds on HasExtension through HasExtensionOf. IsMidiFileName instead filters the audio rows by
 * the shared MIDI MIME type, so any row given that type counts as MIDI. OpenedMimeTypes joins the
 * three tables and drops repeated types.
 */
#include "platform/audio_formats.h"

#include <algorithm>
#include <array>

namespace {

// The mid and midi rows both use this value, and IsMidiFileName compares against it exactly.
constexpr std::string_view kMidiMimeType = "audio/midi";

// Some extensions share one MIME type (aiff and aif, mpeg and mpg, mid and midi); OpenedMimeTypes
// lists each type only once.
constexpr std::array kAudioFormats = {
    FileFormat{"mp3", "audio/mpeg"},
    FileFormat{"mp2", "audio/mp2"},
    FileFormat{"mid", kMidiMimeType},
    FileFormat{"midi", kMidiMimeType},
    FileFormat{"wav", "audio/x-wav"},
    FileFormat{"aiff", "audio/x-aiff"},
    FileFormat{"aif", "audio/x-aiff"},
    FileFormat{"flac", "audio/flac"},
    FileFormat{"oga", "audio/ogg"},
    FileFormat{"ogg", "audio/x-vorbis+ogg"},
    FileFormat{"opus", "audio/x-opus+ogg"},
    FileFormat{"m4a", "audio/mp4"},
    FileFormat{"aac", "audio/aac"},
    FileFormat{"wma", "audio/x-ms-wma"},
    FileFormat{"asf", "video/x-ms-asf"},
    FileFormat{"mka", "audio/x-matroska"},
    FileFormat{"webm", "audio/webm"},
    FileFormat{"wv", "audio/x-wavpack"},
    FileFormat{"avi", "video/x-msvideo"},
    FileFormat{"mpeg", "video/mpeg"},
    FileFormat{"mpg", "video/mpeg"},
    // Album images: Monkey's Audio and TTA as CD rippers keep whole albums.
    FileFormat{"ape", "audio/x-ape"},
    FileFormat{"tta", "audio/x-tta"},
};

constexpr std::array kTrackListFormats = {
    FileFormat{"m3u", "audio/x-mpegurl"},
    FileFormat{"m3u8", "application/vnd.apple.mpegurl"},
    FileFormat{"pls", "audio/x-scpls"},
};

constexpr std::array kCueSheetFormats = {
    FileFormat{"cue", "application/x-cue"},
};

bool HasExtensionOf(std::string_view name, std::span<const FileFormat> formats)
{
    return std::any_of(formats.begin(), formats.end(),
                       [&](const FileFormat& format) { return HasExtension(name, format.extension); });
}

} // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // Only A–Z are folded, so bytes of UTF-8 sequences compare exactly as they are.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool HasExtension(std::string_view name, std::string_view extension)
{
    // At least one character must come before the dot, which also keeps dot - 1 a valid index;
    // ".mp3" (4 bytes against 3 + 1) is rejected here.
    if (name.size() <= extension.size() + 1) return false;
    // For "a.MP3" and "mp3": dot = 5 - 3 - 1 = 1, name[1] is '.', name[0] is 'a', and "MP3"
    // matches "mp3" regardless of case.
    const std::size_t dot = name.size() - extension.size() - 1;
    // A name that is only the extension (".mp3", "folder/.mp3") has none.
    if (name[dot] != '.' || name[dot - 1] == '/') return false;
    return EqualsIgnoringCase(name.substr(dot + 1), extension);
}

std::span<const FileFormat> AudioFormats() { return kAudioFormats; }

std::span<const FileFormat> TrackListFormats() { return kTrackListFormats; }

bool IsAudioFileName(std::string_view name) { return HasExtensionOf(name, kAudioFormats); }

bool IsTrackListName(std::string_view name) { return HasExtensionOf(name, kTrackListFormats); }

bool IsCueSheetName(std::string_view name) { return HasExtensionOf(name, kCueSheetFormats); }

bool IsMidiFileName(std::string_view name)
{
    return std::any_of(kAudioFormats.begin(), kAudioFormats.end(), [&](const FileFormat& format) {
        return format.mimeType == kMidiMimeType && HasExtension(name, format.extension);
    });
}

std::vector<std::string> OpenedMimeTypes()
{
    std::vector<std::string> types;
    // Audio, then lists, then sheets: the result keeps the tables' order, and a repeated type
    // stays at its first place.
    for (std::span<const FileFormat> formats :
         {AudioFormats(), TrackListFormats(), std::span<const FileFormat>(kCueSheetFormats)}) {
        for (const FileFormat& format : formats) {
            if (std::find(types.begin(), types.end(), format.mimeType) == types.end()) {
                types.emplace_back(format.mimeType);
            }
        }
    }
    return types;
}
