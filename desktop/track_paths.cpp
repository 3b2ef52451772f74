#include "desktop/track_paths.h"

#include "desktop/command_line_options.h"
#include "playback/playback_model.h"
#include "playlists/track_expansion.h"

#include <QFile>
#include <QFileInfo>

std::vector<std::string> CommandLineFiles(const QStringList& arguments)
{
    std::vector<std::string> files;
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].isEmpty()) continue;
        // The player's own options and the "--" that ends them are no files.
        if (options && arguments[i] == QStringLiteral("--")) {
            options = false;
            continue;
        }
        if (options && IsPlayerOption(arguments[i].toStdString())) continue;
        files.push_back(QFile::encodeName(QFileInfo(arguments[i]).absoluteFilePath()).toStdString());
    }
    return files;
}

void OpenPaths(PlaybackModel& model, const std::vector<std::string>& paths)
{
    model.OpenTracks(TrackPathsOf(paths));
}

void AddPaths(PlaybackModel& model, const std::vector<std::string>& paths)
{
    model.AddTracks(TrackPathsOf(paths));
}
