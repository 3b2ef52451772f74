#pragma once
// The calls the transport makes on the engine when its tick finds a track
// ended and it loads the next one, for the engine's tests to make as it does
// (a playback test holds them to the transport's own).

#include "platform/audio_engine.h"
#include "playlists/album_tracks.h"

#include <functional>
#include <string>

// From the stream ended to the track at next, as the transport goes: ended
// stopped and freed, the engine opened again, next created, its length read,
// played at full volume, then after prepared to follow it ("" for none); each
// a whole file or its stretch, as the transport opens a track of an album image.
// loaded runs where the transport's load holds the new stream and has not
// played it yet. The new stream; 0 when next did not open, and nothing more
// is called then.
HSTREAM AdvanceAsTheTransport(AudioEngine& engine, HSTREAM ended, const TrackFile& next,
                              const TrackFile& after = {}, const std::function<void(HSTREAM)>& loaded = {});
