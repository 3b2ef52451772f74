/*
 * Gives the factor a track plays at from its ReplayGain tags: a file's own tags, or a CUE track's
 * sheet values, or else its image's tags.
 */
#include "playlists/track_gain.h"

#include "platform/track_tags.h"
#include "playlists/album_tracks.h"

float TrackGainOf(ReplayGainMode mode, const std::string& path)
{
    if (mode == ReplayGainMode::kOff) return 1.0f;
    return ReplayGainFactor(mode, ReadReplayGainTags(path));
}

float AlbumTrackGainOf(ReplayGainMode mode, const AlbumTrack& track)
{
    if (mode == ReplayGainMode::kOff) return 1.0f;
    if (track.replayGain != ReplayGainTags{}) return ReplayGainFactor(mode, track.replayGain);
    const ReplayGainTags image = ReadReplayGainTags(track.image);
    // The image's gain fills only the last two fields, as the album's gain; its track gain stands
    // in when it has no album gain.
    const ReplayGainTags album{std::nullopt, std::nullopt,
                               image.albumGain ? image.albumGain : image.trackGain,
                               image.albumGain ? image.albumPeak : image.trackPeak};
    return ReplayGainFactor(mode, album);
}
