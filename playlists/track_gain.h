#pragma once
// The gain a track of the list plays at, from its tags or its CUE sheet
// (platform/replay_gain.h decides it). User-interface thread: a track's load
// reads its tags here, a millisecond or so for a local file.

#include "platform/replay_gain.h"

#include <string>

struct AlbumTrack;

// A file's gain in `mode`: 1 when off, untagged, or not a file that can be read.
float TrackGainOf(ReplayGainMode mode, const std::string& path);

// A track of an album image: the sheet's REM REPLAYGAIN values; a sheet with
// none takes the image's own tags, whose gain and peak are of the whole image,
// the album.
float AlbumTrackGainOf(ReplayGainMode mode, const AlbumTrack& track);
