#pragma once
// The tracks that paths stand for, one expansion for every way a path reaches
// the player: the chooser, the command line, drops, MPRIS, a second launch.
// Plain functions of the user-interface thread.

#include <string>
#include <vector>

// The paths as tracks, in order: a folder stands for the audio files in it and
// its subfolders (by the format table's extensions, any letter case), sorted by
// path, lists among them not read, a CUE sheet among them standing for its
// tracks and its images left out; a CUE sheet that is a regular file stands
// for its tracks (ReadAlbumTracks); an M3U, M3U8 or PLS list that is a regular
// file stands for the tracks its entries name (ReadTrackList), each entry taken
// as a path here is, a list read at most once; anything else, a missing file
// too, is taken as given, as the chooser takes a typed name. A station's
// address (IsStationUrl), given or in a list, is taken as it is: no file is
// looked for. A folder or list that cannot be read gives nothing.
std::vector<std::string> TrackPathsOf(const std::vector<std::string>& paths);

// The tracks as TrackPathsOf gives them, with the title a list gave each.
struct ExpandedTracks {
    std::vector<std::string> paths;
    // One for each path: the list's title for it, empty where none was given.
    std::vector<std::string> titles;
};
ExpandedTracks ExpandTracks(const std::vector<std::string>& paths);
