/*
 * Reads a track's tags by calling the tag module's export through g_reader; a path that is not a
 * regular file, or no reader from Get, leaves default-built tags.
 */
#include "platform/track_tags.h"

#include "platform/engine/module_loader.h"
#include "platform/regular_file.h"
#include "platform/tags/tags_module.h"

namespace {

ModuleEntry<decltype(lirvan_read_tags)> g_reader{kTagsModule, kTagsEntry, "the tag reader"};

} // namespace

TrackTags ReadTrackTags(const std::string& path)
{
    TrackTags tags;
    // A named pipe or a device would hold the reading for good.
    if (!IsRegularFile(path.c_str())) return tags;
    if (const auto reader = g_reader.Get()) reader(path.c_str(), &tags, true);
    return tags;
}

ReplayGainTags ReadReplayGainTags(const std::string& path)
{
    TrackTags tags;
    if (!IsRegularFile(path.c_str())) return {};
    // The picture is not asked for, since only the gains are returned.
    if (const auto reader = g_reader.Get()) reader(path.c_str(), &tags, false);
    return tags.replayGain;
}
