#pragma once
// What the tag module exports and the player looks up; nothing else crosses
// but the interface version every module carries
// (platform/engine/module_version.h).

#include "platform/track_tags.h"

// Module file, found where the engine's modules are (module_loader.h).
inline constexpr const char* kTagsModule = "liblirvan_tags.so";

// The module's one export: fills tags from the file at path, which the caller
// has found to be a regular file, the picture only when `picture` is true;
// tags is left as it was where the file has none. Any thread.
extern "C" __attribute__((visibility("default"))) void lirvan_read_tags(const char* path, TrackTags* tags,
                                                                        bool picture);
inline constexpr const char* kTagsEntry = "lirvan_read_tags";
