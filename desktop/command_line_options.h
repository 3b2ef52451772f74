#pragma once
// The options of lirvan1's command line, read before the window system is
// reached, so that --help and --version answer in a terminal with no display
// and a mistyped option says so instead of opening the window.

#include "platform/replay_gain.h"

#include <string>
#include <string_view>

struct CommandLineOptions {
    enum class Action {
        Run,     // start the player on the files given
        Help,    // print Usage() and exit 0
        Version, // print the version line and exit 0
        Error,   // print `error` on standard error and exit 2
    };
    Action action = Action::Run;
    // One line naming the offending argument, for Action::Error.
    std::string error;
    // --replaygain=off|track|album: which gain from the tags tracks play at.
    ReplayGainMode replayGain = ReplayGainMode::kAlbum;
};

// Reads the arguments after the program's name. Files are anything not taken
// for an option: "-" alone, and every argument after "--". Qt's own options
// (-platform NAME, -display NAME, -reverse and the like) pass through for Qt.
CommandLineOptions ReadCommandLineOptions(int argc, const char* const* argv);

// Whether an argument before any "--" is one of the player's own options that
// ReadCommandLineOptions takes (and so is no file).
bool IsPlayerOption(std::string_view argument);

// The text of --help, ending in a newline.
std::string CommandLineUsage();

// The text of --version, ending in a newline.
std::string CommandLineVersion();
