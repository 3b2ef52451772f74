#include "desktop/track_paths.h"

#include "playback/playback_model.h"
#include "playlists/track_expansion.h"

#include <QFile>
#include <QFileInfo>

std::vector<std::string> CommandLineFiles(const QStringList& arguments)
{
    std::vector<std::string> files;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].isEmpty()) continue;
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
