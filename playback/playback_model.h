#pragma once
// The one truth about what plays: the transport state, the current track, the
// stream's position and length, the volume, and the operations that change
// them. The window, MPRIS, the command line, drops and a second launch are all
// clients: they call the operations and follow the notifications; none keeps
// a state of its own or reads one back out of a widget.
//
// The state lives where the player has always kept it (the transport, meter
// and table globals: stream, streamLength, percentUnit, positionPercent,
// currentTrack, trackSlots, TrackTable); this class is its only writer on the
// playback side.
//
// Threads: user-interface thread only. Notifications are emitted synchronously
// from inside the operation that causes them, in the order the operation does
// its steps; the engine is called in the order the transport has always called it.

#include "platform/audio_engine.h"
#include "platform/replay_gain.h"

#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

enum class PlaybackState { Stopped, Playing, Paused };

// The engine's full volume: where a volume starts, and the volume slider's top
// (the slider grows downward, so its value is kFullVolume less the volume).
inline constexpr int kFullVolume = 100;

class PlaybackModel final : public QObject {
    Q_OBJECT
public:
    // engine must outlive the model. Nothing is called on it before the first operation.
    explicit PlaybackModel(AudioEngine& engine);
    ~PlaybackModel() override;

    // --- State ---
    PlaybackState State() const { return m_state; }
    int CurrentTrack() const;
    // Tracks in the table, the trailing record not counted.
    int TrackCount() const;
    // Whether the current track is one of the listed ones.
    bool HasCurrentTrack() const;
    // Whether a stream was created by the last load and not stopped since.
    bool StreamLoaded() const { return m_streamLoaded; }
    // In engine units (bytes of 16-bit stereo at 44,100 Hz); 0 until playback
    // starts or when the engine does not know it.
    std::uint64_t Length() const;
    // Where the stream is now, asked of the engine; 0 without a stream.
    std::uint64_t Position() const;
    // Engine volume 0..100 (100 full); what the volume slider shows, inverted.
    int Volume() const { return m_volume; }
    // Whether the track loaded last is an internet station (IsStationUrl): a
    // stream with no length, never sought, that does not end.
    bool StationLoaded() const { return m_station; }
    // What the station loaded last has told of itself, as of the last tick:
    // the last name it told, and the song heard now; empty for a file and
    // until the station tells.
    const StationWords& Words() const { return m_words; }
    bool TimerRunning() const;

    // --- Operations ---
    // Play: re-reads the length, restarts the timer, resumes or goes on, and applies the volume.
    void Play();
    void Pause();
    // Stops and frees the stream, stops the timer, puts the shown position at 0.
    void Stop();
    // Stops, makes index current and loads it: the double-click. A restart of
    // the current track counts as a jump of the position (Seeked).
    void PlayTrack(int index);
    // The next track, after the last the first; stops with an empty table.
    void Next();
    // The track before, before the first the last; nothing with an empty table.
    void Previous();
    // Moves the stream to position (engine units). Seeked when the engine took
    // it; false (and nothing sent) for a dead or missing stream.
    bool SeekTo(std::uint64_t position);
    // The position slider stood at percent (0..100): seeks there unless it is
    // where the last tick put it, so the timer's own moves never seek.
    void SeekToPercent(int percent);
    // Sets the output volume (0..100), applied at once once the engine has
    // been initialised, and at every Play.
    void SetVolume(int volume);
    // Which ReplayGain each track loaded or prepared from now on plays at
    // (the album's by default); what plays keeps its own.
    void SetReplayGainMode(ReplayGainMode mode) { m_replayGain = mode; }
    // Whether anything shows the meter and the position slider (the window
    // is not minimised, hidden or unmapped). Unseen, a tick does no meter or
    // slider work; it still follows the volume and advances at a track's end,
    // and re-arms the timer to tick more seldom (UnseenTickMs). Seen again,
    // the timer goes back to its own period at once.
    void SetViewsSeen(bool seen);
    // The period (ms) the playback timer is armed to now; 0 when it does not run.
    unsigned TimerIntervalMs() const;
    // Replaces the tracks with paths (as many as the table holds) and plays
    // the current one; nothing without paths. Returns how many did not fit.
    // titles, where given, are a list's titles of the paths (ExpandTracks):
    // they name the rows of stations (NameStations).
    std::size_t OpenTracks(const std::vector<std::string>& paths,
                           const std::vector<std::string>& titles = {});
    // Appends paths after the tracks, touching nothing that plays. Returns how many did not fit.
    std::size_t AddTracks(const std::vector<std::string>& paths, const std::vector<std::string>& titles = {});
    // The track table was changed by a playlist command: the lists follow, and
    // the engine is told anew which track the advance would load.
    void RefreshTrackList();
    // One tick of the playback timer: the meter, the shown position, the
    // volume as the engine has it (the desktop's mixer may have set it), what
    // a station says, and the advance to the next track when the stream has
    // ended; a station that ends could not be reached and stops instead, as a
    // track that cannot be played does.
    void Tick();
    // Creates a stream for path and plays it; the caller has stopped first and
    // made the track current.
    void LoadTrack(std::string path);

    // Engine units and MPRIS's microseconds.
    static std::int64_t MicrosecondsOf(std::uint64_t units);
    static std::uint64_t UnitsOf(std::int64_t microseconds);

signals:
    // Each time an operation sets the state, also to the one it had.
    void StateChanged(PlaybackState state);
    // A track was made current and is being loaded (title and selection).
    void TrackLoaded(int index);
    // The track table changed: the list shows it anew.
    void TracksChanged();
    // The stream's length was read (at every Play).
    void LengthChanged(std::uint64_t length);
    // Whether a stream is loaded changed.
    void StreamLoadedChanged(bool loaded);
    // The position slider is to show percent (the tick, a stop).
    void PositionShown(int percent);
    // The band's meter is to show that many bars (every tick, each band).
    void MeterShown(int band, int bars);
    void VolumeChanged(int volume);
    // The position jumped: a seek the engine took, or a restart of the current track.
    void Seeked(std::uint64_t position);
    // Chosen files the track table had no room for.
    void TracksLeftOut(std::size_t count);
    // The playback timer fired: the window's tick handler runs Tick().
    void TimerTick(unsigned id);
    // The station heard told a new name or song (noticed by a tick).
    void StationWordsChanged(const StationWords& words);
    // Track index was given a new name: a station's row named by its address
    // takes the name the station tells.
    void TrackRenamed(int index);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void SetState(PlaybackState state);
    void SetStreamLoaded(bool loaded);
    // Arms the timer to tick at its own period (kPlaybackTimerMs), or every
    // intervalMs, replacing a running one.
    void StartTimer();
    void StartTimer(unsigned intervalMs);
    void KillTimer();
    // Sets the model's volume on the engine once it is initialised; with
    // `follow`, first takes the engine's when someone else changed it since
    // the model last set it (so that a Play never undoes the desktop's mixer).
    void ApplyVolume(bool follow);
    // The engine's `volume`, when it is not what the model last set or took:
    // the model's from now on, its views told, nothing set back.
    void FollowVolume(std::uint32_t volume);
    // Tells the engine the path the timer's advance would load now (empty
    // when no stream plays or the table is empty), so that it may open it
    // ahead. Kept apart from the transport's calls, whose order it never changes.
    void PrepareNext();
    // The track the advance goes to after track: the next, after the last the
    // first; -1 with an empty table.
    static int TrackAfter(int track);
    // Enters paths as the tracks from record first on; returns how many were entered.
    static int EnterTracks(int first, const std::vector<std::string>& paths,
                           const std::vector<std::string>& titles);
    // A track is being loaded from path: what was known of the station before is forgotten.
    void BeginTrack(const std::string& path);
    // After an unseen tick of a stream that plays on: the timer armed to
    // when the next tick is due (UnseenTickMs).
    void RearmUnseen();
    // Asks the station heard what it says, and tells a change (each tick).
    void PollStationWords();

    AudioEngine& m_engine;
    PlaybackState m_state = PlaybackState::Stopped;
    bool m_streamLoaded = false;
    int m_volume = kFullVolume;
    // The path loaded last, whether it is a station, and what the station said.
    std::string m_loadedPath;
    bool m_station = false;
    StationWords m_words;
    ReplayGainMode m_replayGain = ReplayGainMode::kAlbum;
    // The engine's volume as the model last set or took it; -1 before it first set one.
    int m_appliedVolume = -1;
    bool m_viewsSeen = true;
    // What the running timer was armed to.
    unsigned m_timerMs = 0;
};
