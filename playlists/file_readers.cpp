/*
 * Fills fixed tables from text files read one character at a time through GetChar. ReadCatalogue
 * splits each line at its first "*" into a PList path and name; ReadPlaylistFile stores each line
 * as a track, adds the empty trailing record, and then names the album-image and station rows.
 */
#include "playlists/file_readers.h"

#include "playlists/album_tracks.h"
#include "playlists/playlist_paths.h"
#include "playlists/station_rows.h"

#include <string>

CatalogueRead ReadCatalogue(TextFile& catalogue, std::span<PList> table)
{
    CatalogueRead read;
    std::string pathField;
    std::string nameField;
    bool firstField = true;
    for (int c; (c = catalogue.GetChar()) != EOF;) {
        // Until a line's first "*", characters go to the path and an LF is dropped, so a line
        // without "*" runs into the next one.
        if (firstField && c != '*') {
            if (c != '\n') pathField += static_cast<char>(c);
            continue;
        }
        read.separatorSeen = true;
        firstField = false;
        if (c == '\n') {
            // A record with no room is dropped and not counted, but its fields are still cleared.
            if (static_cast<std::size_t>(read.entries) < table.size()) {
                table[read.entries].path = pathField;
                table[read.entries].name = nameField;
                ++read.entries;
            }
            pathField.clear();
            nameField.clear();
            firstField = true;
        } else if (c != '*') {
            nameField += static_cast<char>(c);
        }
    }
    return read;
}

int ReadPlaylistFile(TextFile& playlist, std::span<s_simple> table)
{
    // One record is kept back for the empty trailing record: a table of 5 holds at most 4 tracks.
    const int maxTracks = static_cast<int>(table.size()) - 1;
    int used = 0;
    auto store = [&](std::string_view line) { table[used++].SetFromPath(FirstBytes(line, kTrackPathBytes)); };
    std::string lineRead;
    bool empty = true;
    for (int c; (c = playlist.GetChar()) != EOF;) {
        empty = false;
        if (c != '\n') {
            lineRead += static_cast<char>(c);
        } else {
            if (used < maxTracks) store(lineRead);
            lineRead.clear();
        }
    }
    // A last line without a line end is a track all the same.
    if (!lineRead.empty() && used < maxTracks) store(lineRead);
    // The trailing record is stored at table[used] and counted in used, so the return value
    // includes it.
    if (!empty) store("");
    // A row of an album image is named by its track, and a station's by its
    // address, as when they were added.
    NameAlbumTracks(table.data(), used);
    NameStations(table.first(static_cast<std::size_t>(used)));
    return used;
}
