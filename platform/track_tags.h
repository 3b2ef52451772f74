#pragma once
// A track's tags and embedded picture, read through TagLib in a module of its
// own (liblirvan_tags.so), loaded at the first read, so that the player starts
// without TagLib and a session without a desktop to tell never loads it.

#include "platform/replay_gain.h"

#include <string>
#include <vector>

struct TrackTags {
    // Text in UTF-8; empty (0 for the number) where the file has none.
    std::string title;
    std::vector<std::string> artists;
    std::string album;
    std::vector<std::string> albumArtists;
    int trackNumber = 0;
    // The embedded picture (the front cover where the file marks one, else the
    // first), its bytes and its MIME type as the file states it; empty without one.
    std::string picture;
    std::string pictureMimeType;
    // REPLAYGAIN_TRACK_GAIN and the like, keys in any letter case, as Vorbis
    // comments, APE tags, ID3v2's TXXX frames and MP4's iTunes items carry
    // them; else Opus's R128_TRACK_GAIN and R128_ALBUM_GAIN.
    ReplayGainTags replayGain;
};

// The tags of the regular file at path (file-system encoding); empty tags for
// anything else, a file TagLib does not read, or when the module cannot be
// loaded (said once on standard error). Blocks on the file's reading: call it
// off the user-interface thread. Any thread; calls may run at once.
TrackTags ReadTrackTags(const std::string& path);

// As ReadTrackTags, the ReplayGain values alone: no picture is copied out, so
// that a track's load may read them on the user-interface thread (a
// millisecond or so for a local file's tags).
ReplayGainTags ReadReplayGainTags(const std::string& path);
