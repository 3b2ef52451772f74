#pragma once
// The application object: start-up and shut-down of the player.

struct CommandLineOptions;

class CPlayerApp {
public:
    // Runs the main window until it closes; returns false, as nothing is left to run after it.
    // options: what the command line chose, read before.
    bool InitInstance(int argc, char** argv, const CommandLineOptions& options);
};

namespace lirvan {
extern CPlayerApp theApp;
} // namespace lirvan
