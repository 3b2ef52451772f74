// The command line's options, read before the window system: --help and
// --version answer without a display, a mistyped option is an error.

#include "desktop/command_line_options.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Puts the program's name first as argv[0], so each test lists only the arguments that follow it.
CommandLineOptions Read(std::initializer_list<const char*> arguments)
{
    std::vector<const char*> argv{"lirvan1"};
    argv.insert(argv.end(), arguments);
    return ReadCommandLineOptions(static_cast<int>(argv.size()), argv.data());
}

using Action = CommandLineOptions::Action;

TEST(CommandLineOptions, FilesQtOptionsAndWhatFollowsTheDoubleDashRun)
{
    // No arguments at all is a run, not an error.
    EXPECT_EQ(Read({}).action, Action::Run);
    // A lone "-" and a non-ASCII path are not read as options.
    EXPECT_EQ(Read({"a.mp3", "-", "/music/Альбом"}).action, Action::Run);
    // Qt's own options, with or without a value, pass through as a run.
    EXPECT_EQ(Read({"-platform", "offscreen", "a.mp3"}).action, Action::Run);
    EXPECT_EQ(Read({"--style=fusion", "-reverse", "a.mp3"}).action, Action::Run);
    // After "--" nothing is an option, not even "--help" or a name starting with a dash.
    EXPECT_EQ(Read({"--", "-odd name.mp3", "--help"}).action, Action::Run);
}

TEST(CommandLineOptions, HelpAndVersionWinWhereverTheyStand)
{
    EXPECT_EQ(Read({"a.mp3", "--help"}).action, Action::Help);
    // -h is the short form of --help.
    EXPECT_EQ(Read({"-h"}).action, Action::Help);
    EXPECT_EQ(Read({"--version", "a.mp3"}).action, Action::Version);
}

TEST(CommandLineOptions, AnUnknownOptionIsOneLineNamingIt)
{
    const CommandLineOptions options = Read({"a.mp3", "--shuffle"});
    EXPECT_EQ(options.action, Action::Error);
    EXPECT_EQ(options.error, "lirvan1: unknown option '--shuffle' (try 'lirvan1 --help')");
    // A value taken by a Qt option is not read as an option of its own.
    EXPECT_EQ(Read({"-display", "-x"}).action, Action::Run);
}

TEST(CommandLineOptions, ReplayGainIsTheAlbumsUnlessChosen)
{
    EXPECT_EQ(Read({"a.mp3"}).replayGain, ReplayGainMode::kAlbum);
    EXPECT_EQ(Read({"--replaygain=track", "a.mp3"}).replayGain, ReplayGainMode::kTrack);
    // The mode may come after a file, and choosing it still runs.
    const CommandLineOptions off = Read({"a.mp3", "--replaygain=off"});
    EXPECT_EQ(off.action, Action::Run);
    EXPECT_EQ(off.replayGain, ReplayGainMode::kOff);
    const CommandLineOptions loud = Read({"--replaygain=loud"});
    EXPECT_EQ(loud.action, Action::Error);
    EXPECT_EQ(loud.error,
              "lirvan1: option '--replaygain=loud' wants off, track or album (try 'lirvan1 --help')");
    // Without "=value" the option is an error, and "--replaygains" is not taken as a form of it.
    EXPECT_EQ(Read({"--replaygain"}).action, Action::Error);
    EXPECT_EQ(Read({"--replaygains=off"}).action, Action::Error) << "unknown";
    EXPECT_EQ(Read({"--", "--replaygain=loud"}).action, Action::Run) << "a file";
}

// The real player in a terminal with no display at all.
struct PlayerRun {
    int exitCode;
    QString out, err;
};

PlayerRun RunPlayer(const QStringList& arguments)
{
    // Without DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM the player has no window system to
    // reach, so a zero exit shows that help and version answer without one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess player;
    player.setProcessEnvironment(env);
    player.start(QStringLiteral(LIRVAN_PLAYER), arguments);
    // The wait is bounded at thirty seconds, so a player stuck waiting for a display cannot hang
    // the test.
    player.waitForFinished(30000);
    // Anything but a normal exit is -1, so a crash never matches the 0 or 2 a test expects.
    return {player.exitStatus() == QProcess::NormalExit ? player.exitCode() : -1,
            QString::fromUtf8(player.readAllStandardOutput()),
            QString::fromUtf8(player.readAllStandardError())};
}

TEST(CommandLineOptions, ThePlayerAnswersWithoutADisplay)
{
    const PlayerRun help = RunPlayer({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // Help goes to standard output, with nothing on standard error.
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: lirvan1 "))) << help.out.toStdString();
    EXPECT_EQ(help.err, QString());

    const PlayerRun version = RunPlayer({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("lirvan1 1.0.0.1\n"));

    const PlayerRun wrong = RunPlayer({QStringLiteral("--bogus")});
    // A mistyped option exits with 2 and writes only its one line, newline included, to standard
    // error.
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.out, QString());
    EXPECT_EQ(wrong.err, QStringLiteral("lirvan1: unknown option '--bogus' (try 'lirvan1 --help')\n"));
}

} // namespace
