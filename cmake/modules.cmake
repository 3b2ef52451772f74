# The player's modules: how each is built, and the version of the interfaces
# that cross between a module and the binary that loads it.
#
# Every module exports that version beside its entry, and the loader refuses a
# module whose version is not its own (platform/engine/module_loader.h). The
# version is a hash of the headers whose declarations cross, taken at configure
# time and taken again whenever one of them changes, so that no one has to
# remember to change it: a module left from a build with other interfaces is
# refused instead of called with the wrong layout.
set(LIRVAN_MODULE_INTERFACE
  platform/audio_engine.h
  platform/track_tags.h
  platform/replay_gain.h
  platform/engine/decoder.h
  platform/engine/output_device.h
  platform/engine/sound_source.h
  platform/engine/module_version.h
  platform/engine/engine_module_entry.h
  platform/engine/decoder_module.h
  platform/engine/sdl_output_module.h
  platform/tags/tags_module.h)
list(TRANSFORM LIRVAN_MODULE_INTERFACE PREPEND ${CMAKE_SOURCE_DIR}/)
set(hashes "")
foreach(header ${LIRVAN_MODULE_INTERFACE})
  file(SHA256 ${header} hash)
  string(APPEND hashes ${hash})
endforeach()
string(SHA256 hash "${hashes}")
# 64 bits tell builds apart well enough and fit one integer.
string(SUBSTRING ${hash} 0 16 LIRVAN_MODULE_VERSION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LIRVAN_MODULE_INTERFACE})
# Rewritten only when the version changes, so that nothing is rebuilt for nothing.
file(CONFIGURE OUTPUT ${LIRVAN_GENERATED}/platform/engine/module_interface_version.h CONTENT
"#pragma once
// Made by the build (cmake/modules.cmake) from the headers that cross between
// the player and its modules: see platform/engine/module_version.h.

#include <cstdint>

inline constexpr std::uint64_t kModuleInterfaceVersion = 0x${LIRVAN_MODULE_VERSION}u;
")

# The headers of the interfaces and their version, for what builds a module or
# loads one.
add_library(lirvan_module_interface INTERFACE)
target_include_directories(lirvan_module_interface INTERFACE ${CMAKE_SOURCE_DIR} ${LIRVAN_GENERATED})

# lirvan_module(NAME SOURCES...): a module of the player's, exporting only its
# entry and its interface version.
function(lirvan_module name)
  add_library(${name} MODULE ${ARGN} ${CMAKE_SOURCE_DIR}/platform/engine/module_version.cpp)
  target_link_libraries(${name} PRIVATE lirvan_module_interface)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()
