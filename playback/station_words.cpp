// What a station says of itself, asked at each tick, and the row it names.

#include "playback/playback_model.h"
#include "playback/transport_state.h"
#include "platform/station_url.h"
#include "playlists/station_rows.h"
#include "playlists/tables.h"

#include <utility>

using namespace lirvan;

void PlaybackModel::BeginTrack(const std::string& path)
{
    m_loadedPath = path;
    m_station = IsStationUrl(path);
    m_words = {};
}

void PlaybackModel::PollStationWords()
{
    // A file says nothing: it costs no call.
    if (!m_station) return;
    StationWords words = m_engine.AudioGetStationWords(stream);
    // A name lost while the station is reached again is still its name.
    if (words.name.empty()) words.name = m_words.name;
    if (words == m_words) return;
    const std::string earlierName = std::exchange(m_words, std::move(words)).name;
    // The row heard takes the station's new name, unless a list titled it.
    if (m_words.name != earlierName && HasCurrentTrack()) {
        s_simple& row = TrackTable[currentTrack];
        const bool untitled = row.name == StationNameOf(row.path) || row.name == earlierName;
        if (row.path == m_loadedPath && untitled) {
            row.name = m_words.name;
            emit TrackRenamed(currentTrack);
        }
    }
    emit StationWordsChanged(m_words);
}
