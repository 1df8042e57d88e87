// A check that stops the run when a property of the stores does not hold. Each target
// keeps the store modules it fuzzes for the whole run (the loaders reset the state they
// fill).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "store/textfile.h"

namespace korv::fuzz {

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
