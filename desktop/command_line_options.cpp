/*
 * Reads lirvan1's arguments in one pass from left to right and stops at the first help, version or
 * error it meets, so their order decides which answer wins. Arguments that are not options are
 * skipped as files, and "--" ends the reading. --replaygain is recognised through IsPlayerOption
 * and its word through ReplayGainModeOf. Qt's own options are matched against two tables so that
 * they reach QApplication untouched. The help and version texts are fixed strings, the latter
 * built on kPlayerVersion.
 */
#include "desktop/command_line_options.h"

#include "desktop/desktop_entry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {

// Qt's own options, which QApplication takes off the command line itself; the
// first ones take the next argument as their value.
constexpr std::array<std::string_view, 17> kQtOptionsWithValue = {"-platform",
                                                                  "-platformpluginpath",
                                                                  "-platformtheme",
                                                                  "-plugin",
                                                                  "-qwindowgeometry",
                                                                  "-qwindowtitle",
                                                                  "-qwindowicon",
                                                                  "-display",
                                                                  "-geometry",
                                                                  "-style",
                                                                  "-stylesheet",
                                                                  "-session",
                                                                  "-name",
                                                                  "-title",
                                                                  "-visual",
                                                                  "-fontengine",
                                                                  "-dialogs"};
// Flags are matched against the whole argument, so "-reverse=1" is no flag and ends as an unknown
// option.
constexpr std::array<std::string_view, 5> kQtFlags = {"-reverse", "-widgetcount", "-nograb", "-dograb",
                                                      "-sync"};

constexpr std::string_view kReplayGainOption = "--replaygain";

// A linear search; the auto parameter lets it take both arrays, whose sizes differ.
bool Among(std::string_view argument, const auto& options)
{
    return std::find(options.begin(), options.end(), argument) != options.end();
}

} // namespace

CommandLineOptions ReadCommandLineOptions(int argc, const char* const* argv)
{
    CommandLineOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Nothing after "--" is read, so "-- --help" leaves --help unread rather than printing
        // help.
        if (argument == "--") break;
        // "-" alone and anything not starting with a dash, such as song.mp3, are files and are
        // skipped here.
        if (argument.size() < 2 || argument[0] != '-') continue;
        // Returned at once: "--help --bogus" prints help, while "--bogus --help" stops at the
        // unknown option first.
        if (argument == "--help" || argument == "-h") return {CommandLineOptions::Action::Help, {}};
        if (argument == "--version") return {CommandLineOptions::Action::Version, {}};
        if (IsPlayerOption(argument)) {
            const std::size_t equals = argument.find('=');
            // Without '=' there is no word, so a bare --replaygain is an error;
            // "--replaygain=track" hands "track" to ReplayGainModeOf.
            const std::optional<ReplayGainMode> mode = equals == std::string_view::npos
                ? std::nullopt
                : ReplayGainModeOf(argument.substr(equals + 1));
            if (!mode)
                return {CommandLineOptions::Action::Error,
                        "lirvan1: option '" + std::string(argument) +
                            "' wants off, track or album (try 'lirvan1 --help')"};
            // A later occurrence overrides an earlier one: "--replaygain=off --replaygain=track"
            // ends on track.
            options.replayGain = *mode;
            continue;
        }
        // Qt also takes its options with two dashes and "=VALUE".
        const std::string_view single = argument.starts_with("--") ? argument.substr(1) : argument;
        // "--platform=offscreen" becomes "-platform=offscreen", whose name is "-platform".
        const std::string_view name = single.substr(0, single.find('='));
        if (Among(name, kQtOptionsWithValue)) {
            // "-platform offscreen" skips "offscreen" too; as the last argument, the step past
            // argc ends the loop.
            if (name.size() == single.size()) ++i; // the value is the next argument
            continue;
        }
        if (Among(single, kQtFlags)) continue;
        options = {CommandLineOptions::Action::Error,
                   "lirvan1: unknown option '" + std::string(argument) + "' (try 'lirvan1 --help')"};
        return options;
    }
    // Run, with the last --replaygain given or else the default mode.
    return options;
}

std::string CommandLineUsage()
{
    return "Usage: lirvan1 [OPTION]... [FILE]...\n"
           "Plays the audio files, folders and lists (M3U, M3U8, PLS) given, in order,\n"
           "as if they had been chosen with \"Открыть\"; with none, starts on the kept\n"
           "playlists. While Лирван already runs in the session, it takes the files.\n"
           "\n"
           "  -h, --help             print this help and exit\n"
           "      --version          print the version and exit\n"
           "      --replaygain=MODE  play tracks at the loudness their ReplayGain tags\n"
           "                         give: album (the default: the album's gain, else\n"
           "                         the track's), track (the track's, else the\n"
           "                         album's) or off\n"
           "      --                 take every argument after it as a file\n";
}

bool IsPlayerOption(std::string_view argument)
{
    // The prefix must end the argument or be followed by '=', so "--replaygainx" is not taken here
    // and ends as an unknown option.
    return argument.starts_with(kReplayGainOption) &&
        (argument.size() == kReplayGainOption.size() || argument[kReplayGainOption.size()] == '=');
}

std::string CommandLineVersion() { return std::string("lirvan1 ") + kPlayerVersion + "\n"; }
