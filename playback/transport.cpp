// Transport: load, play, pause, stop, seek, volume.

#include "playback/level_meter.h"
#include "playback/playback_model.h"
#include "playback/transport_state.h"
#include "playlists/album_tracks.h"
#include "playlists/tables.h"

#include <algorithm>

using namespace lirvan;

namespace lirvan {
TransportState g_transport;
void ResetTransportState() { g_transport = {}; }
} // namespace lirvan

double PercentUnitOf(std::uint64_t length) { return static_cast<double>(length / 100); }

void PlaybackModel::LoadTrack(std::string path)
{
    BeginTrack(path);
    emit TrackLoaded(currentTrack);
    streamLength = 0;
    percentUnit = 0.0;
    positionPercent = 0;
    ResetMeter();
    // Every load opens the engine again; a repeat is harmless.
    m_engine.AudioInit();
    // A track of an album image is its stretch of the image; its tags give its gain.
    const TrackFile file = TrackFileOf(path, m_replayGain);
    stream = m_engine.AudioStreamCreateFile(file.path.c_str(), file.offset, file.length, file.gain);
    SetStreamLoaded(stream != 0);
    if (stream != 0) {
        Play();
    } else {
        Stop();
    }
    PrepareNext();
}

void PlaybackModel::Play()
{
    streamLength = m_engine.AudioGetLength(stream);
    percentUnit = PercentUnitOf(streamLength);
    emit LengthChanged(streamLength);
    KillTimer();
    StartTimer();
    SetState(PlaybackState::Playing);
    m_engine.AudioPlay(stream);
    ApplyVolume(true);
}

void PlaybackModel::Pause()
{
    m_engine.AudioPause(stream);
    SetState(PlaybackState::Paused);
    KillTimer();
}

void PlaybackModel::Stop()
{
    m_engine.AudioStop(stream);
    SetState(PlaybackState::Stopped);
    m_engine.AudioStreamFree(stream);
    SetStreamLoaded(false);
    KillTimer();
    emit PositionShown(0);
}

bool PlaybackModel::SeekTo(std::uint64_t position)
{
    if (!m_engine.AudioSetPosition(stream, position)) return false;
    emit Seeked(position);
    return true;
}

void PlaybackModel::SeekToPercent(int percent)
{
    if (percent == positionPercent) return;
    // A station has no length to seek in: the slider goes back to where it stays.
    if (m_station) {
        emit PositionShown(positionPercent);
        return;
    }
    // The tick records the value it shows, so only a move by someone else seeks.
    SeekTo(static_cast<std::uint64_t>(percent * percentUnit));
}

void PlaybackModel::SetVolume(int volume)
{
    volume = std::clamp(volume, 0, kFullVolume);
    if (volume != m_volume) {
        m_volume = volume;
        emit VolumeChanged(volume);
    }
    ApplyVolume(false);
}

void PlaybackModel::ApplyVolume(bool follow)
{
    // Before the first load the engine knows no volume: the volume waits for the first Play.
    const std::uint32_t engine = m_engine.AudioGetVolume();
    if (engine == kAudioVolumeUnknown) return;
    if (follow) FollowVolume(engine);
    m_engine.AudioSetVolume(static_cast<std::uint32_t>(m_volume));
    m_appliedVolume = m_volume;
}

void PlaybackModel::FollowVolume(std::uint32_t engine)
{
    // Only a change since the model last set it: before that the engine's is
    // its own start, not a choice of the listener's.
    if (m_appliedVolume < 0 || engine > std::uint32_t(kFullVolume) || int(engine) == m_appliedVolume) return;
    m_appliedVolume = int(engine);
    if (m_appliedVolume == m_volume) return;
    m_volume = m_appliedVolume;
    emit VolumeChanged(m_volume);
}
