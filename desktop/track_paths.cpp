/*
 * Turns launch arguments into absolute file paths or station addresses, and passes lists of paths
 * to the playback model once ExpandTracks has turned them into paths and titles. CommandLineFiles
 * needs no model; OpenPaths and AddPaths share the same expansion and differ only in whether the
 * model opens the tracks or adds them.
 */
#include "desktop/track_paths.h"

#include "desktop/command_line_options.h"
#include "desktop/file_urls.h"
#include "playback/playback_model.h"
#include "platform/station_url.h"
#include "playlists/track_expansion.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

std::vector<std::string> CommandLineFiles(const QStringList& arguments)
{
    std::vector<std::string> files;
    // Stays true until the first "--". After it, arguments that look like player options are kept
    // as files, though station addresses are still recognised.
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].isEmpty()) continue;
        // The player's own options and the "--" that ends them are no files.
        if (options && arguments[i] == QStringLiteral("--")) {
            options = false;
            continue;
        }
        if (options && IsPlayerOption(arguments[i].toStdString())) continue;
        if (IsStationUrl(arguments[i].toStdString())) {
            const std::string address = TrackPathOf(QUrl(arguments[i]));
            if (!address.empty()) files.push_back(address);
            continue;
        }
        files.push_back(QFile::encodeName(QFileInfo(arguments[i]).absoluteFilePath()).toStdString());
    }
    return files;
}

void OpenPaths(PlaybackModel& model, const std::vector<std::string>& paths)
{
    const ExpandedTracks tracks = ExpandTracks(paths);
    model.OpenTracks(tracks.paths, tracks.titles);
}

void AddPaths(PlaybackModel& model, const std::vector<std::string>& paths)
{
    const ExpandedTracks tracks = ExpandTracks(paths);
    model.AddTracks(tracks.paths, tracks.titles);
}
