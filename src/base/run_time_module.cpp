/*
 * Finds a module file near the program, loads it and looks up one function in it.
 * open_module_entry tries the places in the order module_candidates gives them, and the first file
 * that exists settles the result.
 */
#include "base/run_time_module.h"

#include <dlfcn.h>
#include <unistd.h>

namespace korv {

std::vector<std::string> module_candidates(const std::string& program_path,
                                           const std::string& module_file) {
    const std::size_t slash = program_path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : program_path.substr(0, slash);
    return {folder + "/../lib/korvlib/" + module_file, folder + "/lib/korvlib/" + module_file};
}

void* open_module_entry(const std::string& program_path, const std::string& module_file,
                        const char* entry_name, std::string& error) {
    const std::vector<std::string> places = module_candidates(program_path, module_file);
    for (const std::string& path : places) {
        // Only an absent file leads on to the next place. One that is there but fails to load ends
        // the search, so error tells of that file.
        if (::access(path.c_str(), F_OK) != 0) continue;
        // Everything now: a library the module needs that is missing is told here, once,
        // not as a crash at its first call.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* why = ::dlerror();
            error = why != nullptr ? why : path + ": cannot be loaded";
            return nullptr;
        }
        void* entry = ::dlsym(module, entry_name);
        if (entry == nullptr) error = path + ": has no " + entry_name;
        // The module is never closed here, because the returned address is valid only while it
        // stays loaded.
        return entry;
    }
    error = module_file + " is not installed (looked for " + places.front() + " and " +
            places.back() + ")";
    return nullptr;
}

}  // namespace korv
