/*
 * Publishes the player over MPRIS on the session bus. The constructor registers the object and a
 * service name, then subscribes to the playback model's notifications, most of which lead to
 * NoticeChange. NoticeChange schedules a single zero-delay SendChanges, which rebuilds the whole
 * property map, compares it key by key with m_sent and signals only the entries that differ.
 * Metadata comes from m_loaded, which CaptureLoad fills from the track table at each load and the
 * TrackDetailsReader later completes with tags. Before any load, Shown falls back to the model's
 * current row. Transport calls from the adaptors pass through the Can* checks to the model, and
 * Seeked is forwarded at once.
 */
#include "desktop/mpris.h"

#include "desktop/desktop_entry.h"
#include "desktop/file_urls.h"
#include "desktop/track_paths.h"
#include "playback/playback_model.h"
#include "platform/audio_formats.h"
#include "playlists/tables.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
// The name is tried first; if another process holds it, the constructor appends a pid suffix.
const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.lirvan1");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// MPRIS gives the volume as 0..1, the model as the engine's 0..100.
constexpr double kVolumeSteps = 100.0;

// A station's song as the sound menus show a track: "Artist - Title" split at
// its first " - ", else all of it the title and no artist.
struct Song {
    QString artist;
    QString title;
};
Song SongOf(const std::string& text)
{
    const QString song = QString::fromStdString(text);
    const qsizetype dash = song.indexOf(QStringLiteral(" - "));
    if (dash < 0) return {{}, song.trimmed()};
    // The offset dash + 3 skips the three-character separator. For example, "A - B - C" gives
    // artist "A" and title "B - C".
    return {song.left(dash).trimmed(), song.mid(dash + 3).trimmed()};
}

} // namespace

QStringList SupportedMimeTypes()
{
    QStringList types;
    for (const std::string& type : OpenedMimeTypes()) types << QString::fromStdString(type);
    return types;
}

// A minimized window is restored first, so the raise and activate that follow act on a visible
// window.
void RaiseWindow(QWidget& window)
{
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
}

MprisPlayer::MprisPlayer(PlaybackModel& model, QWidget& window, QDBusConnection bus)
    : m_model(model), m_window(window), m_bus(std::move(bus)), m_playerAdaptor(new MprisPlayerAdaptor(this))
{
    // Both adaptors are children of this object and exist before registerObject, so their
    // interfaces are exported with it.
    new MprisRootAdaptor(this);
    // Returning here leaves every model notification unconnected, so nothing is ever sent on the
    // bus.
    if (!m_bus.isConnected()) return;
    if (!m_bus.registerObject(kObjectPath, this)) return;
    m_serviceName = kServiceName;
    if (!m_bus.registerService(m_serviceName)) {
        // For example, pid 4321 gives "org.mpris.MediaPlayer2.lirvan1.instance4321".
        m_serviceName += QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!m_bus.registerService(m_serviceName)) {
            // The object is withdrawn again when neither name could be taken, so m_registered
            // stays false and the destructor has nothing to undo.
            m_bus.unregisterObject(kObjectPath);
            return;
        }
    }
    m_registered = true;
    // A track loaded before the bus was opened is the one heard.
    if (m_model.StreamLoaded() && m_model.HasCurrentTrack()) CaptureLoad(m_model.CurrentTrack());
    // Seeding m_sent with the current state means the first SendChanges reports only real changes.
    m_sent = Properties();
    connect(&m_model, &PlaybackModel::StateChanged, this, &MprisPlayer::NoticeChange);
    connect(&m_model, &PlaybackModel::TrackLoaded, this, [this](int index) {
        CaptureLoad(index);
        NoticeChange();
    });
    connect(&m_model, &PlaybackModel::TracksChanged, this, [this] {
        // An emptied table stopped what played: no track is loaded.
        if (m_model.TrackCount() == 0) m_loaded = {};
        NoticeChange();
    });
    // Only the latest request is answered, so details always belong to the most recent
    // CaptureLoad.
    connect(&m_details, &TrackDetailsReader::DetailsRead, this, [this](const TrackDetails& details) {
        m_loaded.details = details;
        NoticeChange();
    });
    connect(&m_model, &PlaybackModel::TrackRenamed, this, [this](int index) {
        // The station heard told its name: the track keeps it.
        if (index == m_loaded.index) m_loaded.name = QString::fromStdString(lirvan::TrackTable[index].name);
        NoticeChange();
    });
    connect(&m_model, &PlaybackModel::StationWordsChanged, this, &MprisPlayer::NoticeChange);
    connect(&m_model, &PlaybackModel::LengthChanged, this, &MprisPlayer::NoticeChange);
    connect(&m_model, &PlaybackModel::StreamLoadedChanged, this, &MprisPlayer::NoticeChange);
    connect(&m_model, &PlaybackModel::VolumeChanged, this, &MprisPlayer::NoticeChange);
    // Seeked skips the batching and converts the model's position to microseconds right away.
    connect(&m_model, &PlaybackModel::Seeked, this, [this](std::uint64_t position) {
        emit m_playerAdaptor->Seeked(PlaybackModel::MicrosecondsOf(position));
    });
}

MprisPlayer::~MprisPlayer()
{
    if (!m_registered) return;
    // The name may carry the pid suffix added in the constructor.
    m_bus.unregisterService(m_serviceName);
    m_bus.unregisterObject(kObjectPath);
}

void MprisPlayer::Raise() { RaiseWindow(m_window); }

void MprisPlayer::Quit() { m_window.close(); }

void MprisPlayer::Next()
{
    if (CanPlay()) m_model.Next();
}

void MprisPlayer::Previous()
{
    if (CanPlay()) m_model.Previous();
}

void MprisPlayer::Pause()
{
    if (CanPlay()) m_model.Pause();
}

void MprisPlayer::PlayPause()
{
    // Either branch is still gated by CanPlay.
    if (m_model.State() == PlaybackState::Playing) {
        Pause();
    } else {
        Play();
    }
}

// Stop has no Can* gate.
void MprisPlayer::Stop() { m_model.Stop(); }

void MprisPlayer::Play()
{
    if (CanPlay()) m_model.Play();
}

void MprisPlayer::Seek(qint64 offset)
{
    if (!CanSeek()) return;
    // For example, a position of 10,000,000 µs and an offset of -15,000,000 clamp to 0. A target
    // equal to the length seeks to the end, because only a strictly greater target calls Next.
    const qint64 target = std::max<qint64>(Position() + offset, 0);
    if (target > PlaybackModel::MicrosecondsOf(m_model.Length())) {
        m_model.Next();
        return;
    }
    m_model.SeekTo(PlaybackModel::UnitsOf(target));
}

void MprisPlayer::SetPosition(const QDBusObjectPath& trackId, qint64 position)
{
    // A position for a track no longer current, before the start or past the end is ignored.
    if (!CanSeek() || trackId != TrackId() || position < 0) return;
    // A position equal to the length is accepted.
    if (position > PlaybackModel::MicrosecondsOf(m_model.Length())) return;
    m_model.SeekTo(PlaybackModel::UnitsOf(position));
}

void MprisPlayer::OpenUri(const QString& uri)
{
    // TrackPathOf gives an empty path for other schemes and other hosts, so such URIs are dropped
    // without effect.
    const std::string path = TrackPathOf(QUrl(uri));
    if (!path.empty()) OpenPaths(m_model, {path});
}

QString MprisPlayer::PlaybackStatus() const
{
    switch (m_model.State()) {
    case PlaybackState::Playing: return QStringLiteral("Playing");
    case PlaybackState::Paused: return QStringLiteral("Paused");
    case PlaybackState::Stopped: break;
    }
    // Stopped, and any state value not listed above, reads as "Stopped".
    return QStringLiteral("Stopped");
}

MprisPlayer::LoadedTrack MprisPlayer::Shown() const
{
    // With no current track this returns m_loaded, whose index is -1 before any load. It is also
    // -1 once the table has been emptied.
    if (m_loaded.index >= 0 || !m_model.HasCurrentTrack()) return m_loaded;
    const int index = m_model.CurrentTrack();
    const s_simple& track = lirvan::TrackTable[index];
    return {index, QString::fromStdString(track.name), track.path, {}};
}

QDBusObjectPath MprisPlayer::TrackId() const
{
    const int index = Shown().index;
    if (index < 0) return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    // For example, row 7 gives "/org/lirvan1/track/7"; "NoTrack" above is the path MPRIS reserves
    // for having no track.
    return QDBusObjectPath(QStringLiteral("/org/lirvan1/track/%1").arg(index));
}

void MprisPlayer::CaptureLoad(int index)
{
    // index must be a row of lirvan::TrackTable, because it is indexed unchecked.
    const s_simple& track = lirvan::TrackTable[index];
    m_loaded = {index, QString::fromStdString(track.name), track.path, {}};
    // Starting a read here drops any earlier request still unanswered, and its details arrive
    // later through DetailsRead.
    m_details.Read(track.path);
}

QVariantMap MprisPlayer::Metadata() const
{
    // The track id is always present; with no track it is the only entry.
    QVariantMap metadata{{QStringLiteral("mpris:trackid"), QVariant::fromValue(TrackId())}};
    const LoadedTrack shown = Shown();
    if (shown.index < 0) return metadata;
    TrackDetails details = shown.details;
    // The station heard tells its song; without one, the row's name is the title.
    if (m_loaded.index >= 0 && m_model.StationLoaded() && !m_model.Words().song.empty()) {
        const Song song = SongOf(m_model.Words().song);
        details.title = song.title;
        if (!song.artist.isEmpty()) details.artists = QStringList{song.artist};
    }
    metadata.insert(QStringLiteral("xesam:title"), details.title.isEmpty() ? shown.name : details.title);
    metadata.insert(QStringLiteral("xesam:url"), UrlOfTrack(shown.path));
    // A station has length 0, so mpris:length is left out for it.
    if (m_model.Length() > 0) {
        metadata.insert(QStringLiteral("mpris:length"),
                        QVariant::fromValue(qint64{PlaybackModel::MicrosecondsOf(m_model.Length())}));
    }
    if (!details.artists.isEmpty()) metadata.insert(QStringLiteral("xesam:artist"), details.artists);
    if (!details.albumArtists.isEmpty())
        metadata.insert(QStringLiteral("xesam:albumArtist"), details.albumArtists);
    if (!details.album.isEmpty()) metadata.insert(QStringLiteral("xesam:album"), details.album);
    if (details.trackNumber > 0) metadata.insert(QStringLiteral("xesam:trackNumber"), details.trackNumber);
    if (!details.artUrl.isEmpty()) metadata.insert(QStringLiteral("mpris:artUrl"), details.artUrl);
    return metadata;
}

// For example, a model volume of 75 gives 0.75.
double MprisPlayer::Volume() const { return m_model.Volume() / kVolumeSteps; }

void MprisPlayer::SetVolume(double volume)
{
    // Values are clamped, then rounded. For example, 0.333 becomes 33, 1.5 becomes 100 and -0.2
    // becomes 0.
    m_model.SetVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * kVolumeSteps)));
}

qint64 MprisPlayer::Position() const { return PlaybackModel::MicrosecondsOf(m_model.Position()); }

bool MprisPlayer::CanPlay() const { return m_model.TrackCount() > 0; }

bool MprisPlayer::CanSeek() const { return m_model.StreamLoaded() && m_model.Length() > 0; }

QVariantMap MprisPlayer::Properties() const
{
    const bool canPlay = CanPlay();
    // Position is absent from this map, so playback progress never triggers PropertiesChanged. The
    // four Can* entries share the value of CanPlay.
    return {
        {QStringLiteral("PlaybackStatus"), PlaybackStatus()},
        {QStringLiteral("Metadata"), Metadata()},
        {QStringLiteral("Volume"), Volume()},
        {QStringLiteral("CanPlay"), canPlay},
        {QStringLiteral("CanPause"), canPlay},
        {QStringLiteral("CanGoNext"), canPlay},
        {QStringLiteral("CanGoPrevious"), canPlay},
        {QStringLiteral("CanSeek"), CanSeek()},
    };
}

void MprisPlayer::NoticeChange()
{
    // A load changes title, status and length one after another: tell them once.
    if (m_changePending) return;
    m_changePending = true;
    // The flag makes every notification arriving before the event loop runs again fold into this
    // one send.
    QTimer::singleShot(0, this, &MprisPlayer::SendChanges);
}

void MprisPlayer::SendChanges()
{
    // Clearing the flag first lets a change raised after this point schedule a fresh send.
    m_changePending = false;
    QVariantMap changed;
    const QVariantMap now = Properties();
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        // Metadata is compared as a whole map, so any changed field resends the entire map.
        if (m_sent.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    }
    if (changed.isEmpty()) return;
    // m_sent moves only when something is sent.
    m_sent = now;
    QDBusMessage signal = QDBusMessage::createSignal(
        kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The PropertiesChanged arguments are the interface, the changed values, and an empty list of
    // invalidated names.
    signal << kPlayerInterface << changed << QStringList();
    m_bus.send(signal);
}

QString MprisRootAdaptor::DesktopEntry() const { return QString::fromLatin1(kDesktopEntry); }
