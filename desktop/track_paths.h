#pragma once
// Paths the desktop hands the player (the command line, drops, MPRIS, a second
// launch) turned into the tracks to take, as TrackPathsOf expands them.

#include <QStringList>
#include <string>
#include <vector>

class PlaybackModel;

// The files among the arguments after the program's name, as absolute paths in
// the file system's encoding, in order; relative ones are taken from the
// current folder, empty ones, the player's own options and the "--" that
// ends them are skipped. A station's http:// or https:// address stays an
// address (fully encoded), never a path.
std::vector<std::string> CommandLineFiles(const QStringList& arguments);

// What "Открыть" and "Добавить" do with chosen files, for paths that may name
// folders, lists or stations (ExpandTracks, a list's titles naming its
// stations); nothing without tracks. User-interface thread.
void OpenPaths(PlaybackModel& model, const std::vector<std::string>& paths);
void AddPaths(PlaybackModel& model, const std::vector<std::string>& paths);
