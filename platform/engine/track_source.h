#pragma once
// What a stream plays: a whole file, or a stretch of it (a track of an album
// image). Two are the same when they name the same file and the same stretch,
// so that a stream opened ahead is handed back only for the very track.

#include "platform/engine/image_range.h"

#include <string>

struct TrackSource {
    std::string path;
    ImageRange range; // {0, 0}: the whole file

    bool operator==(const TrackSource&) const = default;
};
