#pragma once
// Rows of internet stations: a row whose path is a station's address
// (IsStationUrl) keeps the address whole as its path, wherever it goes (the
// track list, a playlist's file, the engine), and is named by what is known of
// the station rather than by SetFromPath's rule for files.
//
// Plain functions of the user-interface thread; nothing here opens the address.

#include <span>
#include <string>
#include <string_view>

class s_simple;

// The name of a station that no list has titled: the last part of its
// address's path ("live.mp3" of "http://radio.example:8000/live.mp3"), its
// escapes decoded where they give UTF-8 text; the host where the path has
// none. Never the address's user or password.
std::string StationNameOf(std::string_view url);

// Names each record whose path is a station's address: titles[i], the list's
// title for it, where there is one (titles may be shorter than the records),
// else StationNameOf its path. Other records are left as they are.
void NameStations(std::span<s_simple> records, std::span<const std::string> titles = {});
