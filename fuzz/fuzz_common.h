// One System for a whole fuzzing run (the loaders reset the state they fill), and a check
// that stops the run when a property of the stores does not hold.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/scripted/scripted_platform.h"
#include "shell/system.h"
#include "store/filelib.h"

namespace korv::fuzz {

inline System& fuzz_system() {
    static ScriptedPlatform platform;
    static System sys(platform);
    return sys;
}

inline void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

inline std::string_view as_bytes(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace korv::fuzz
