// Choosing tracks: Open, Add and double-click.

#include "playback/choosing.h"

#include "playback/chooser_walk.h"
#include "playback/playback_model.h"
#include "playlists/album_tracks.h"
#include "playlists/station_rows.h"
#include "playlists/tables.h"
#include "playlists/track_expansion.h"

#include <algorithm>

using namespace lirvan;

// Built at the first call and returned as the same object afterwards; the first filter joins the
// six single patterns that follow it.
const ChooserRequest& TrackChooserRequest()
{
    static const ChooserRequest request{
        {
            {"Все форматы", "*.mp3;*.mid;*.wav;*.wma;*.avi;*.mpeg"},
            {"MIDI", "*.mid"},
            {"MP3", "*.mp3"},
            {"WAV", "*.wav"},
            {"WMA", "*.wma"},
            {"AVI", "*.avi"},
            {"MPEG", "*.mpeg"},
        },
        "mp3",
        true,
    };
    return request;
}

std::vector<std::string> ChooseTrackFiles(FileChooser& chooser)
{
    ChooserResult chosen;
    // Any result but 1, a cancel as much as a failure, gives no paths at all.
    if (chooser.GetOpenFileName(TrackChooserRequest(), chosen) != 1) return {};
    // A list (or a sheet) chosen stands for its tracks, as through the other doors.
    return TrackPathsOf(WalkChooserResult(chosen));
}

// Records past the table's room are never written: with two records left after first and five
// paths, two are entered and three are left out. Album tracks are named first, and stations are
// then named over the same span with the list's titles.
int PlaybackModel::EnterTracks(int first, const std::vector<std::string>& paths,
                               const std::vector<std::string>& titles)
{
    const int room = std::max(kMaxTracks - first, 0);
    const int entered = std::min(static_cast<int>(paths.size()), room);
    for (int i = 0; i < entered; ++i) TrackTable[first + i].SetFromPath(paths[i]);
    NameAlbumTracks(TrackTable + first, entered);
    NameStations(std::span(TrackTable + first, static_cast<std::size_t>(entered)), titles);
    return entered;
}

std::size_t PlaybackModel::OpenTracks(const std::vector<std::string>& paths,
                                      const std::vector<std::string>& titles)
{
    if (paths.empty()) return 0;
    const int entered = EnterTracks(0, paths, titles);
    // trackSlots counts the trailing record as well, so it stays one above the track count.
    trackSlots = entered + 1;
    // The track that was current may lie beyond the new table: start at its top.
    if (currentTrack >= entered) currentTrack = 0;
    // Stop has cleared the stream before RefreshTrackList runs, so its PrepareNext tells the
    // engine an empty path; LoadTrack's own PrepareNext then names the real next track.
    std::string path = TrackTable[currentTrack].path;
    Stop();
    StartTimer();
    RefreshTrackList();
    LoadTrack(std::move(path));
    // 10 paths with 7 entered leaves 3, both emitted and returned.
    const std::size_t leftOut = paths.size() - static_cast<std::size_t>(entered);
    // Only once playback runs: the timer ticks on while the user reads about it.
    if (leftOut > 0) emit TracksLeftOut(leftOut);
    return leftOut;
}

std::size_t PlaybackModel::AddTracks(const std::vector<std::string>& paths,
                                     const std::vector<std::string>& titles)
{
    if (paths.empty()) return 0;
    const int tracks = TrackCount();
    // Nothing is stopped and currentTrack stays; the refresh lets the advance from the last old
    // track reach the first added one.
    const int entered = EnterTracks(tracks, paths, titles);
    trackSlots = tracks + entered + 1;
    RefreshTrackList();
    const std::size_t leftOut = paths.size() - static_cast<std::size_t>(entered);
    if (leftOut > 0) emit TracksLeftOut(leftOut);
    return leftOut;
}

void PlaybackModel::RefreshTrackList()
{
    emit TracksChanged();
    PrepareNext();
}

void PlaybackModel::PlayTrack(int index)
{
    // Taken before Stop, which clears m_streamLoaded; Seeked(0) follows only when the same track
    // was loaded and its new load succeeds.
    const bool restart = index == currentTrack && m_streamLoaded;
    Stop();
    currentTrack = index;
    LoadTrack(TrackTable[currentTrack].path);
    if (restart && m_streamLoaded) emit Seeked(0);
}

void PlaybackModel::Previous()
{
    if (TrackCount() == 0) return;
    const int last = TrackCount() - 1;
    // A current track out of range (-1, or past a shrunken table) goes to the last, as 0 does:
    // with 4 tracks, 0 gives 3 and 2 gives 1.
    PlayTrack(currentTrack > 0 && currentTrack <= last ? currentTrack - 1 : last);
}
