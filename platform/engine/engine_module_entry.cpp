/*
 * Implements the module's one export by releasing a newly created system engine to its caller, who
 * then owns it.
 */
#include "platform/engine/engine_module_entry.h"

AudioEngine* lirvan_create_engine() { return CreateSystemAudioEngine().release(); }
