// MPRIS against a bus daemon of the test's own, driven by playerctl and gdbus.

#include "audio_fixtures.h"
#include "desktop/mpris.h"
#include "desktop_window.h"
#include "private_bus.h"
#include "playlists/tables.h"
#include "playlists/track_expansion.h"
#include "tests/playlists/playlist_fixtures.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace lirvan;

namespace {

// Seconds of the fake engine's every stream.
constexpr std::uint64_t kTrackSeconds = 200;

// A bus of the suite's own, and the clients that speak to the player on it.
class MprisBus : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_bus = new PrivateBus; }
    static void TearDownTestSuite()
    {
        // The player's named connection is dropped before the daemon it points at is killed. The
        // name is the one PlayerConnection opens.
        QDBusConnection::disconnectFromBus(QStringLiteral("lirvan-test"));
        delete s_bus;
    }

    // The player's connection to the suite's bus.
    static QDBusConnection PlayerConnection()
    {
        // Qt hands back the connection already open under this name. After the suite's first test,
        // each test therefore reuses one connection rather than opening another.
        return QDBusConnection::connectToBus(s_bus->Address(), QStringLiteral("lirvan-test"));
    }
    // Clients started with this environment take the suite's daemon as their session bus, through
    // DBUS_SESSION_BUS_ADDRESS.
    static QProcessEnvironment ClientEnvironment() { return s_bus->Environment(); }
    static std::string Run(const QString& program, const QStringList& arguments)
    {
        // RunClient keeps this process's event loop running while the client waits. The player
        // lives in this process and needs that loop to answer the client at all.
        return RunClient(ClientEnvironment(), program, arguments);
    }
    static std::string Playerctl(const QStringList& arguments)
    {
        // --player=lirvan1 confines playerctl to the player under the bus name
        // org.mpris.MediaPlayer2.lirvan1.
        return Run(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=lirvan1")} + arguments);
    }
    static std::string Gdbus(const QString& method, const QStringList& arguments = {})
    {
        // gdbus call --session reaches the suite's bus through the client environment. Anything in
        // arguments goes after --method as the method's own arguments. The trimmed reply reads as
        // a tuple such as "(<int64 0>,)", which the tests compare whole.
        return Run(QStringLiteral("gdbus"),
                   QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                               QStringLiteral("org.mpris.MediaPlayer2.lirvan1"),
                               QStringLiteral("--object-path"), QStringLiteral("/org/mpris/MediaPlayer2"),
                               QStringLiteral("--method"), method} +
                       arguments);
    }

    // Shared by every test of the suite: it is null until SetUpTestSuite creates it and is deleted
    // in TearDownTestSuite.
    static PrivateBus* s_bus;
};

PrivateBus* MprisBus::s_bus = nullptr;

// The player with three tracks opened, the first playing.
class MprisTest : public MprisBus {
protected:
    void SetUp() override
    {
        // An empty address means the daemon printed none in time. Every later call would go
        // nowhere, so the test stops here.
        ASSERT_FALSE(s_bus->Address().isEmpty()) << "no dbus-daemon";
        // The fake engine counts length in bytes, so 200 × kBytesPerSecond makes each stream
        // report 200 s. The length and position figures below rest on that.
        w.engine.length = kTrackSeconds * kBytesPerSecond;
        // The chooser is primed before the Open button is clicked, so the click opens these three
        // files without a dialog to answer.
        w.userChooser.Choose({w.File("first.mp3"), w.File("second.mp3"), w.File("third.mp3")});
        FindControlAs<QPushButton>(w.dlg.get(), IDC_OPEN)->click();
        // Built once the tracks are open, on the suite's connection. Unless Registered() holds, no
        // client call below could reach the player.
        mpris = std::make_unique<MprisPlayer>(w.model, *w.dlg, PlayerConnection());
        ASSERT_TRUE(mpris->Registered());
    }

    // Answers the bus until the loaded track's metadata holds key (its tags
    // and cover come after the load); then what playerctl reads in format.
    std::string MetadataOnceItHas(const QString& key, const QString& format)
    {
        QElapsedTimer waited;
        waited.start();
        // Events run in slices of at most 20 ms so the player can finish reading tags and cover.
        // After kClientTimeoutMs the wait gives up and playerctl is asked anyway, so a missing key
        // shows up in the compared string.
        while (!mpris->Metadata().contains(key) && waited.elapsed() < kClientTimeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return Playerctl({QStringLiteral("metadata"), QStringLiteral("--format"), format});
    }

    DesktopWindow w;
    std::unique_ptr<MprisPlayer> mpris;
};

TEST_F(MprisTest, TransportMethodsWorkTheWindowsButtons)
{
    // Each playerctl call returns only once the player has answered, so the window's state can be
    // read straight after it.
    EXPECT_EQ(Playerctl({QStringLiteral("status")}), "Playing");
    Playerctl({QStringLiteral("pause")});
    EXPECT_EQ(w.Status(), QStringLiteral("Пауза"));
    EXPECT_EQ(w.engine.Count("AudioPause"), 1);
    Playerctl({QStringLiteral("play")});
    EXPECT_EQ(w.Status(), QStringLiteral("Играю"));
    Playerctl({QStringLiteral("play-pause")});
    EXPECT_EQ(Playerctl({QStringLiteral("status")}), "Paused");
    Playerctl({QStringLiteral("stop")});
    EXPECT_EQ(w.Status(), QStringLiteral("Остановлено"));

    // Next as at a track's end; Previous the track before, wrapping to the last.
    Playerctl({QStringLiteral("next")});
    // After Stop, Next moves to row 1 and starts it playing.
    EXPECT_EQ(currentTrack, 1);
    EXPECT_EQ(w.Status(), QStringLiteral("Играю"));
    Playerctl({QStringLiteral("previous")});
    EXPECT_EQ(currentTrack, 0);
    // From row 0, Previous wraps to row 2, the last of three, and third.mp3 is the stream created
    // last.
    Playerctl({QStringLiteral("previous")});
    EXPECT_EQ(currentTrack, 2);
    EXPECT_EQ(w.engine.CallsOf("AudioStreamCreateFile").back(),
              "AudioStreamCreateFile " + w.folder.Path() + "third.mp3");
    Playerctl({QStringLiteral("next")});
    EXPECT_EQ(currentTrack, 0) << "past the last, the first";

    // Quit closes the window as its close box does.
    Gdbus(QStringLiteral("org.mpris.MediaPlayer2.Quit"));
    // Quit is judged by the window no longer being visible.
    EXPECT_FALSE(w.dlg->isVisible());
}

TEST_F(MprisTest, VolumeAndPositionsAreExactAndFollowMprisRules)
{
    // playerctl moves a playing player's position on by the time it took to ask: the bus has it exact.
    const auto position = [] {
        return Gdbus(QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                     {QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Position")});
    };
    Playerctl({QStringLiteral("volume"), QStringLiteral("0.25")});
    // playerctl prints the volume with six decimals, and 0.25 reaches the engine as 25.
    EXPECT_EQ(Playerctl({QStringLiteral("volume")}), "0.250000");
    EXPECT_EQ(w.engine.volume, 25u);
    // For 25 % the slider holds 75, and in the follow test setting it to 50 gives 0.5: it reads
    // 100 minus the volume in percent.
    EXPECT_EQ(FindControlAs<QSlider>(w.dlg.get(), IDC_VOLUME)->value(), 75) << "the window follows";

    // SetPosition lands where asked, not on a slider step.
    Playerctl({QStringLiteral("position"), QStringLiteral("101")});
    // MPRIS positions are microseconds, so 101 s reads back as 101000000.
    EXPECT_EQ(position(), "(<int64 101000000>,)");
    // Past the end, or for another track: nothing moves.
    const int seeks = w.engine.Count("AudioSetPosition");
    Playerctl({QStringLiteral("position"), QStringLiteral("250")});
    Gdbus(QStringLiteral("org.mpris.MediaPlayer2.Player.SetPosition"),
          {QStringLiteral("/org/lirvan1/track/2"), QStringLiteral("5000000")});
    EXPECT_EQ(w.engine.Count("AudioSetPosition"), seeks);
    EXPECT_EQ(position(), "(<int64 101000000>,)");

    // Seek before the start goes to 0; past the end is Next.
    Playerctl({QStringLiteral("position"), QStringLiteral("500-")});
    // "500-" is relative: 101 − 500 would be negative, so the position stops at 0.
    EXPECT_EQ(position(), "(<int64 0>,)");
    Playerctl({QStringLiteral("position"), QStringLiteral("300+")});
    // From 0, "300+" asks for 300 s of a 200 s track, so the player moves to row 1 and plays it.
    EXPECT_EQ(currentTrack, 1);
    EXPECT_EQ(w.Status(), QStringLiteral("Играю"));
}

TEST_F(MprisTest, SeekedFollowsJumpsOnly)
{
    QProcess monitor;
    // The monitor gets the client environment, so it watches the suite's bus and not the
    // desktop's.
    monitor.setProcessEnvironment(ClientEnvironment());
    monitor.start(QStringLiteral("gdbus"),
                  {QStringLiteral("monitor"), QStringLiteral("--session"), QStringLiteral("--dest"),
                   QStringLiteral("org.mpris.MediaPlayer2.lirvan1")});
    // It asks for the signals, then who owns the name, and prints the owner
    // once the bus answers: the signals are watched from then on. Its first
    // line comes before that, and a jump made then could go unseen.
    QString seen;
    QElapsedTimer listening;
    listening.start();
    // Output is gathered in 50 ms waits until the owner line appears; only from then on are
    // signals certain to be seen.
    while (!seen.contains(QStringLiteral("is owned by")) && listening.elapsed() < kClientTimeoutMs) {
        monitor.waitForReadyRead(50);
        seen += QString::fromUtf8(monitor.readAllStandardOutput());
    }
    ASSERT_TRUE(seen.contains(QStringLiteral("is owned by"))) << seen.toStdString();
    // Dropping the start-up lines leaves only what the three actions below bring to be counted.
    seen.clear();
    // A volume change must not emit Seeked, while the slider drag and the position call each must,
    // which makes two.
    Playerctl({QStringLiteral("volume"), QStringLiteral("0.5")});
    FindControlAs<QSlider>(w.dlg.get(), IDC_POSITION)->setValue(50); // the user drags the slider
    Playerctl({QStringLiteral("position"), QStringLiteral("20")});
    // Answer the bus until both jumps are out, then read what the monitor saw.
    QElapsedTimer waited;
    waited.start();
    // Each round lets the player run its events, where the signals go out, and then collects
    // whatever the monitor has printed.
    while (seen.count(QStringLiteral(".Seeked")) < 2 && waited.elapsed() < kClientTimeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        monitor.waitForReadyRead(50);
        seen += QString::fromUtf8(monitor.readAllStandardOutput());
    }
    // A further 200 ms of events and one more read catch any third Seeked, such as one from the
    // volume change, so the exact count of 2 below means something.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    seen += QString::fromUtf8(monitor.readAllStandardOutput());
    // The monitor never exits on its own: it is killed, then reaped.
    monitor.kill();
    monitor.waitForFinished();
    EXPECT_EQ(seen.count(QStringLiteral(".Seeked")), 2) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("Seeked (int64 100000000,)"))) << "the drag, to 50 % of 200 s";
    EXPECT_TRUE(seen.contains(QStringLiteral("Seeked (int64 20000000,)")));
}

TEST_F(MprisTest, CapabilitiesFollowTheTracksAndOpenUriLoads)
{
    // Reads one Player property through Properties.Get on the suite's bus.
    const auto get = [this](const char* property) {
        return Gdbus(QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                     {QStringLiteral("org.mpris.MediaPlayer2.Player"), QString::fromLatin1(property)});
    };
    EXPECT_EQ(get("CanPlay"), "(<true>,)");
    EXPECT_EQ(get("CanSeek"), "(<true>,)");
    EXPECT_EQ(get("Rate"), "(<1.0>,)");

    // Emptying the list leaves nothing to play, pause, skip to or seek.
    FindControlAs<QPushButton>(w.dlg.get(), IDC_REMOVE_ALL)->click();
    for (const char* property : {"CanPlay", "CanPause", "CanGoNext", "CanGoPrevious", "CanSeek"}) {
        EXPECT_EQ(get(property), "(<false>,)") << property;
    }
    Playerctl({QStringLiteral("next")});
    // The one AudioStreamCreateFile is SetUp's load of first.mp3; Next on an empty list adds none.
    EXPECT_EQ(w.engine.Count("AudioStreamCreateFile"), 1) << "nothing to go to";

    Playerctl(
        {QStringLiteral("open"), QUrl::fromLocalFile(QString::fromStdString(w.File("new.mp3"))).toString()});
    // Open with a file URL replaces the list with the new track, named by its stem, and plays it.
    EXPECT_EQ(w.Tracks(), QStringList{QStringLiteral("new")});
    EXPECT_EQ(w.Status(), QStringLiteral("Играю"));
    EXPECT_EQ(get("CanPlay"), "(<true>,)");
    EXPECT_EQ(get("CanSeek"), "(<true>,)");
}

TEST_F(MprisTest, MetadataAndIdentity)
{
    // playerctl prints the track id path in single quotes and mpris:length in microseconds: 200 ×
    // 1 000 000 here.
    const QString format = QStringLiteral("{{mpris:trackid}}|{{xesam:title}}|{{xesam:url}}|{{mpris:length}}");
    EXPECT_EQ(Playerctl({QStringLiteral("metadata"), QStringLiteral("--format"), format}),
              "'/org/lirvan1/track/0'|first|file://" + w.folder.Path() + "first.mp3|" +
                  std::to_string(kTrackSeconds * 1'000'000));
    // Identity is matched as a substring, because the reply wraps it in gdbus's tuple and variant
    // marks.
    EXPECT_TRUE(Gdbus(QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                      {QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Identity")})
                    .find("Лирван") != std::string::npos);
}

TEST_F(MprisTest, TagsAndCoversOfRealFiles)
{
    const std::string cache = w.folder.Path() + "cache";
    // The cover cache is pointed into the test folder, so covers are written under
    // cache/lirvan1/covers there and can be read back.
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache));
    const std::string folder = w.folder.Path();
    // The same 8x8 picture and tags then go into four containers, MP3 with ID3v2.3, MP3 with
    // ID3v2.4, FLAC and M4A, and each must read alike.
    ASSERT_TRUE(EncodeWith("-f lavfi -i color=c=red:s=8x8 -frames:v 1 '" + folder + "pic.png'"));
    const std::string tags =
        " -metadata title='Песня' -metadata artist='Исполнитель' -metadata album='Альбом'"
        " -metadata album_artist='Группа' -metadata track=3/12 ";
    const std::string withPicture = "-f lavfi -i sine=d=1 -i '" + folder +
        "pic.png' -map 0 -map 1 -c:v copy" + tags + "-disposition:v attached_pic ";
    ASSERT_TRUE(EncodeWith(withPicture + "-id3v2_version 3 '" + folder + "v23.mp3'"));
    ASSERT_TRUE(EncodeWith(withPicture + "-id3v2_version 4 '" + folder + "v24.mp3'"));
    ASSERT_TRUE(EncodeWith(withPicture + "'" + folder + "tags.flac'"));
    ASSERT_TRUE(EncodeWith(withPicture + "'" + folder + "tags.m4a'"));
    const QByteArray picture = QByteArray::fromStdString(ReadBytes(folder + "pic.png"));
    // A cached cover is named by the hex SHA-256 of its bytes. The four files carry identical
    // picture bytes, so they share one name and one file.
    const std::string cached = cache + "/lirvan1/covers/" +
        QCryptographicHash::hash(picture, QCryptographicHash::Sha256).toHex().toStdString() + ".png";
    const QString format =
        QStringLiteral("{{xesam:title}}|{{xesam:artist}}|{{xesam:album}}|{{xesam:albumArtist}}|"
                       "{{xesam:trackNumber}}|{{mpris:artUrl}}");
    for (const char* file : {"v23.mp3", "v24.mp3", "tags.flac", "tags.m4a"}) {
        // Each file replaces the list and is loaded. track=3/12 must come out as trackNumber 3,
        // only the number before the slash.
        w.model.OpenTracks({folder + file});
        EXPECT_EQ(MetadataOnceItHas(QStringLiteral("mpris:artUrl"), format),
                  "Песня|Исполнитель|Альбом|Группа|3|file://" + cached)
            << file;
    }
    // One picture, one file: its bytes under their hash.
    EXPECT_EQ(QDir(QString::fromStdString(cache + "/lirvan1/covers")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(ReadBytes(cached), picture.toStdString());

    // No tags, no picture inside: the record's name and the cover beside, in any letter case.
    QDir().mkpath(QString::fromStdString(folder + "альбом"));
    // A one-second WAV tone has no tags, so its title falls back to the file's stem and its artist
    // stays empty.
    WriteToneWav(folder + "альбом/тон.wav", 1, 440);
    ASSERT_TRUE(EncodeWith("-f lavfi -i color=c=blue:s=8x8 -frames:v 1 '" + folder + "альбом/Cover.JPG'"));
    w.model.OpenTracks({folder + "альбом/тон.wav"});
    // A cover beside the track is given by its own path, fully percent-encoded since the path is
    // Cyrillic, and is not copied to the cache. Cover.JPG's letter case must not stop it being
    // found.
    EXPECT_EQ(MetadataOnceItHas(QStringLiteral("mpris:artUrl"),
                                QStringLiteral("{{xesam:title}}|{{xesam:artist}}|{{mpris:artUrl}}")),
              "тон||" +
                  QUrl::fromLocalFile(QString::fromStdString(folder + "альбом/Cover.JPG"))
                      .toString(QUrl::FullyEncoded)
                      .toStdString());

    // A cache that cannot be written leaves the cover out, and nothing else.
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(folder + "pic.png"));
    // With XDG_CACHE_HOME naming a regular file, no covers folder can be made under it. The wait
    // is therefore on xesam:album, and the line must end with an empty cover field.
    w.model.OpenTracks({folder + "v24.mp3"});
    EXPECT_EQ(MetadataOnceItHas(QStringLiteral("xesam:album"), format), "Песня|Исполнитель|Альбом|Группа|3|");
    // Unset so that later tests in this process see no cache override.
    qunsetenv("XDG_CACHE_HOME");
}

// A track of an album image is told as its sheet tells it, with a URL of its
// own and the cover of the image's folder.
TEST_F(MprisTest, ATrackOfAnAlbumImageIsToldAsItsSheetTellsIt)
{
    const std::string folder = w.folder.Path() + "Группа - Альбом/";
    QDir().mkpath(QString::fromStdString(folder));
    // One three-second WAV holds the whole album. The sheet cuts it into track 01 from the start
    // and track 02 from 00:01:00, one second in, since cue times are minutes:seconds:frames.
    WriteToneWav(folder + "Альбом.wav", 3, 440);
    ASSERT_TRUE(EncodeWith("-f lavfi -i color=c=red:s=8x8 -frames:v 1 '" + folder + "folder.jpg'"));
    WriteBytes(folder + "Альбом.cue",
               "PERFORMER \"Группа\"\nTITLE \"Альбом\"\nFILE \"Альбом.wav\" WAVE\n"
               "  TRACK 01 AUDIO\n    TITLE \"Дым\"\n    INDEX 01 00:00:00\n"
               "  TRACK 02 AUDIO\n    TITLE \"Лёд\"\n    PERFORMER \"Гость\"\n"
               "    INDEX 01 00:01:00\n");
    w.model.OpenTracks(TrackPathsOf({folder}));
    // Row 1 is the sheet's second track, as the expected trackid /track/1 confirms.
    w.model.PlayTrack(1);
    // The track's own URL is the sheet's path with its number, 02, appended as a path segment.
    const std::string url = QUrl::fromLocalFile(QString::fromStdString(folder + "Альбом.cue/02"))
                                .toString(QUrl::FullyEncoded)
                                .toStdString();
    const std::string cover = QUrl::fromLocalFile(QString::fromStdString(folder + "folder.jpg"))
                                  .toString(QUrl::FullyEncoded)
                                  .toStdString();
    // The artist comes from the track's own PERFORMER, while album and album artist come from the
    // sheet's header. The cover is folder.jpg beside the image.
    EXPECT_EQ(MetadataOnceItHas(QStringLiteral("mpris:artUrl"),
                                QStringLiteral("{{xesam:title}}|{{xesam:artist}}|{{xesam:album}}|"
                                               "{{xesam:albumArtist}}|{{xesam:trackNumber}}|{{xesam:url}}|"
                                               "{{mpris:trackid}}|{{mpris:artUrl}}")),
              "Лёд|Гость|Альбом|Группа|2|" + url + "|'/org/lirvan1/track/1'|" + cover);
}

TEST_F(MprisTest, RemovingARowAboveKeepsNamingTheTrackHeard)
{
    w.model.PlayTrack(1);
    auto* list = FindControlAs<QListWidget>(w.dlg.get(), IDC_TRACK_LIST);
    // With row 1 playing, row 0 is selected by a click on its centre and then removed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    FindControlAs<QPushButton>(w.dlg.get(), IDC_REMOVE_TRACK)->click();
    ASSERT_EQ(w.Tracks(), (QStringList{QStringLiteral("second"), QStringLiteral("third")}));
    // The track heard moves from row 1 to row 0, and the metadata must still name second.mp3, not
    // third.mp3, which now sits at row 1.
    EXPECT_EQ(Playerctl({QStringLiteral("metadata"), QStringLiteral("--format"),
                         QStringLiteral("{{xesam:title}}|{{xesam:url}}")}),
              "second|file://" + w.folder.Path() + "second.mp3");
}

// playerctl --follow, which prints the metadata in format again on every PropertiesChanged.
class Follower {
public:
    Follower(const QProcessEnvironment& environment, const QString& format)
    {
        m_process.setProcessEnvironment(environment);
        // The process runs from here until the destructor kills it, printing one line per changed
        // property.
        m_process.start(QStringLiteral("playerctl"),
                        {QStringLiteral("--player=lirvan1"), QStringLiteral("--follow"),
                         QStringLiteral("metadata"), QStringLiteral("--format"), format});
    }
    ~Follower()
    {
        // Killed, since --follow never ends, then waited for so it does not outlive the test.
        m_process.kill();
        m_process.waitForFinished();
    }
    // Whether the follower prints expected (playerctl prints a line per changed
    // property), answering the bus while waiting for it.
    bool Prints(const std::string& expected)
    {
        QEventLoop loop;
        // The loop quits after kClientTimeoutMs at the latest, so a line that never comes yields
        // false rather than a hang.
        QTimer::singleShot(kClientTimeoutMs, &loop, &QEventLoop::quit);
        const auto reading = QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &loop, [&] {
            while (m_process.canReadLine()) lines.push_back(m_process.readLine().trimmed().toStdString());
            if (!lines.empty() && lines.back() == expected) loop.quit();
        });
        // The loop is skipped when the expected line is already the last one read.
        if (lines.empty() || lines.back() != expected) loop.exec();
        QObject::disconnect(reading);
        return !lines.empty() && lines.back() == expected;
    }

    // Every line read so far, kept across calls so a test can count them.
    std::vector<std::string> lines;

private:
    QProcess m_process;
};

TEST_F(MprisTest, ChangesAreAnnouncedWithPropertiesChanged)
{
    Follower follower(ClientEnvironment(), QStringLiteral("{{status}} {{xesam:title}} {{volume}}"));
    // The first line comes as soon as playerctl finds the player playing the first track.
    ASSERT_TRUE(follower.Prints("Playing first 1.0"));

    FindControlAs<QPushButton>(w.dlg.get(), IDC_PAUSE)->click(); // the user pauses
    EXPECT_TRUE(follower.Prints("Paused first 1.0"));
    w.model.Next();
    EXPECT_TRUE(follower.Prints("Playing second 1.0"));
    // The slider at 50 gives volume 0.5, the same inverse reading as in the volume test.
    FindControlAs<QSlider>(w.dlg.get(), IDC_VOLUME)->setValue(50);
    EXPECT_TRUE(follower.Prints("Playing second 0.5"));
    EXPECT_EQ(follower.lines.size(), 5u) << "one line for each change, and two for the new track";
}

// A station has no tags and no length: its song is split into artist and
// title as it changes, and nothing seeks it.
TEST_F(MprisTest, AStationTellsItsSongAndCannotBeSought)
{
    const std::string station = "http://radio.example:8000/live.mp3";
    // A zero length, as a station has, is set before the station is opened.
    w.engine.length = 0;
    Playerctl({QStringLiteral("open"), QString::fromStdString(station)});
    // The row takes its name from the URL's last path segment.
    ASSERT_EQ(w.Tracks(), QStringList{QStringLiteral("live.mp3")});
    EXPECT_EQ(Gdbus(QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                    {QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("CanSeek")}),
              "(<false>,)");
    // mpris:length prints empty, since no length is published for a station.
    EXPECT_EQ(Playerctl({QStringLiteral("metadata"), QStringLiteral("--format"),
                         QStringLiteral("{{xesam:title}}|{{xesam:url}}|{{mpris:length}}")}),
              "live.mp3|" + station + "|");

    Follower follower(ClientEnvironment(), QStringLiteral("{{xesam:artist}}|{{xesam:title}}"));
    ASSERT_TRUE(follower.Prints("|live.mp3"));
    // stationWords holds the station's name and its current song, and Tick makes the player read
    // them again.
    w.engine.stationWords = {"Радио Тест", "Артист - Песня - Ремикс"};
    w.model.Tick();
    // The song is split at the first " - " only: "Артист" becomes the artist and the rest, "Песня
    // - Ремикс", the title.
    EXPECT_TRUE(follower.Prints("Артист|Песня - Ремикс"));
    w.engine.stationWords.song = "Только название";
    w.model.Tick();
    // Without a separator, the whole song is the title and the artist is empty.
    EXPECT_TRUE(follower.Prints("|Только название"));
    // No song: the artist goes, and the title is the station's name.
    w.engine.stationWords.song.clear();
    w.model.Tick();
    EXPECT_TRUE(follower.Prints("|Радио Тест"));

    // Neither an absolute nor a relative seek reaches the engine. The relative one does not pass
    // to the next track as it would on a file, so the station stays loaded and playing.
    Playerctl({QStringLiteral("position"), QStringLiteral("10")});
    Playerctl({QStringLiteral("position"), QStringLiteral("5+")});
    EXPECT_EQ(w.engine.Count("AudioSetPosition"), 0);
    EXPECT_EQ(w.engine.CallsOf("AudioStreamCreateFile").back(), "AudioStreamCreateFile " + station);
    EXPECT_EQ(w.Status(), QStringLiteral("Играю"));
}

using MprisStartedOnAKeptPlaylist = MprisBus;

// Started on the playlist it kept, the player has loaded nothing: MPRIS names
// the track Play would start.
TEST_F(MprisStartedOnAKeptPlaylist, NamesTheTrackPlayWouldStart)
{
    ASSERT_FALSE(s_bus->Address().isEmpty()) << "no dbus-daemon";
    PlayerHarness h;
    // A saved playlist "Kept" is written to the harness folder before Open, which starts the
    // player on it.
    AddPlaylist(h.folder, "Kept", {"/m/a.mp3", "/m/b.mp3"});
    h.Open();
    MprisPlayer mpris(h.model, h.Dlg(), PlayerConnection());
    ASSERT_TRUE(mpris.Registered());

    EXPECT_EQ(Playerctl({QStringLiteral("status")}), "Stopped");
    // Though stopped, the player names row 0, a.mp3, the track Play would start, with no stream
    // created to read it from.
    EXPECT_EQ(Playerctl({QStringLiteral("metadata"), QStringLiteral("--format"),
                         QStringLiteral("{{mpris:trackid}}|{{xesam:title}}|{{xesam:url}}")}),
              "'/org/lirvan1/track/0'|a|file:///m/a.mp3");
    EXPECT_EQ(h.engine.Count("AudioStreamCreateFile"), 0) << "nothing loaded to name it";
}

TEST(MprisNoBus, PlayerRunsSilentlyWithoutABus)
{
    DesktopWindow w;
    // No daemon listens on this path, so the connection fails, yet the player is still built and
    // must report itself unregistered.
    MprisPlayer mpris(w.model, *w.dlg,
                      QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                    QStringLiteral("lirvan-none")));
    EXPECT_FALSE(mpris.Registered());
    // Removes the failed named connection from Qt's list of connections.
    QDBusConnection::disconnectFromBus(QStringLiteral("lirvan-none"));
}

} // namespace
