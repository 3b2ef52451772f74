#pragma once
// The version of the interfaces that cross between the player and its modules,
// which every module exports beside its one entry and the loader checks before
// it calls that entry (module_loader.h). The build derives it from the headers
// that cross (cmake/modules.cmake lists them), so that it changes with any of
// them and no one has to remember to change it.

#include "platform/engine/module_interface_version.h" // made by the build

#include <cstdint>

// Defined once in every module (module_version.cpp) as kModuleInterfaceVersion
// of the build that made it.
extern "C" __attribute__((visibility("default"))) const std::uint64_t lirvan_module_version;
inline constexpr const char* kModuleVersionExport = "lirvan_module_version";
