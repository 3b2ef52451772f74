/*
 * Exports this build's interface version for the loader's check before any module entry is called.
 */
#include "platform/engine/module_version.h"

// The value is fixed when this binary is compiled, not when it is loaded.
const std::uint64_t lirvan_module_version = kModuleInterfaceVersion;
