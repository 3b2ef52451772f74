#include "app/player_app.h"
#include "desktop/command_line_options.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // Answered before the window system is reached: a terminal without a
    // display gets its help, and a mistyped option never opens the window.
    const CommandLineOptions options = ReadCommandLineOptions(argc, argv);
    switch (options.action) {
    case CommandLineOptions::Action::Help: std::fputs(CommandLineUsage().c_str(), stdout); return 0;
    case CommandLineOptions::Action::Version: std::fputs(CommandLineVersion().c_str(), stdout); return 0;
    case CommandLineOptions::Action::Error: std::fprintf(stderr, "%s\n", options.error.c_str()); return 2;
    case CommandLineOptions::Action::Run: break;
    }
    lirvan::theApp.InitInstance(argc, argv, options);
    return 0;
}
