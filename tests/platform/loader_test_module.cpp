// A module for the loader's tests: its entry answers 42, and it exports the
// interface version LIRVAN_TEST_MODULE_VERSION, or none when that is not given.

#include "platform/engine/module_version.h"

extern "C" __attribute__((visibility("default"))) int lirvan_test_entry() { return 42; }

#ifdef LIRVAN_TEST_MODULE_VERSION
const std::uint64_t lirvan_module_version = LIRVAN_TEST_MODULE_VERSION;
#endif
