#pragma once
// Finding and loading the player's own modules (the engine, the decoders, SDL's
// output, the tag reader), which hold the libraries a session may never need,
// so that the player starts without them.
//
// A module is looked for only relative to the binary that loads it, never in a
// folder named when the player was built: beside that binary (the executable of
// a portable folder, or the engine module beside its decoders), then in the
// installed module folder relative to the executable (LIRVAN_MODULES_FROM_EXE,
// ../lib/<multiarch triplet>/lirvan1 for the package).
//
// What crosses: each module's one entry, whose file and name its header holds
// (engine_module_entry.h, decoder_module.h, sdl_output_module.h,
// tags/tags_module.h), and the interface version every module exports beside
// it (module_version.h). The entries' names stay as they are; a change of the
// interfaces changes the version instead, and a module whose version is not
// the loader's own is refused, never called.

#include <mutex>
#include <string>

// A module's entry, loaded at the first Get and remembered, a failure too.
class UntypedModuleEntry {
public:
    // file: the module's file; entry: its export; what: the module as the line
    // on standard error names it ("the decoders"); folder: where to look, empty
    // for the usual places (see Get).
    UntypedModuleEntry(const char* file, const char* entry, const char* what, std::string folder = {})
        : m_file(file), m_entry(entry), m_what(what), m_folder(std::move(folder))
    { }
    UntypedModuleEntry(const UntypedModuleEntry&) = delete;
    UntypedModuleEntry& operator=(const UntypedModuleEntry&) = delete;

    // The entry, loading the module at the first call: from the folder when that
    // is not empty, else from the build-tree folder when LoadModulesFromBuildTree
    // named one, else from the places above; the first one there, with lazy
    // binding (only the functions called get resolved). nullptr when the module
    // cannot be loaded, lacks the entry or is of another interface version:
    // the first call says why on standard error in one line that names the
    // module's file; later calls neither try again nor say it again. Any
    // thread; calls that come at once wait for the first. A module is never
    // unloaded.
    void* Get();
    // Forgets the load, so that the next Get loads afresh from `folder`. An
    // entry already handed out stays valid. For tests.
    void Reload(std::string folder);

private:
    const char* const m_file;
    const char* const m_entry;
    const char* const m_what;
    std::mutex m_mutex; // guards everything below
    std::string m_folder;
    bool m_tried = false;
    void* m_found = nullptr;
};

// The same, typed: Function is the entry's type, as its module header declares
// it (ModuleEntry<decltype(lirvan_open_decoder)>).
template <typename Function> class ModuleEntry {
public:
    ModuleEntry(const char* file, const char* entry, const char* what, std::string folder = {})
        : m_load(file, entry, what, std::move(folder))
    { }

    // As UntypedModuleEntry::Get.
    Function* Get() { return reinterpret_cast<Function*>(m_load.Get()); }
    // As UntypedModuleEntry::Reload.
    void Reload(std::string folder) { m_load.Reload(std::move(folder)); }

private:
    UntypedModuleEntry m_load;
};

// For the programs of the build tree that do not sit beside the modules (tests,
// benchmarks, fuzz targets): every later load with no folder of its own looks
// only in `folder`, which must live to the end of the process (a literal).
// Called before the first load, from a static initializer; the player never
// calls it. Modules that load modules (the engine) still find theirs beside
// themselves.
void LoadModulesFromBuildTree(const char* folder);
