#include "base/check.h"

#include <cstdio>
#include <cstdlib>

namespace korv {

namespace {
// The innermost trap of the running test; the program itself never sets one.
ProgrammingErrorTrap* g_trap = nullptr;
}  // namespace

ProgrammingErrorTrap::ProgrammingErrorTrap() : m_outer(g_trap) {
    g_trap = this;
}

ProgrammingErrorTrap::~ProgrammingErrorTrap() {
    g_trap = m_outer;
}

void programming_error(const char* what) {
    if (g_trap != nullptr) {
        ++g_trap->m_count;
        g_trap->m_last = what;
        return;
    }
#if defined(KORV_STRICT)
    std::fprintf(stderr, "korvlib: programming error: %s\n", what);
    std::abort();
#else
    (void)what;
#endif
}

}  // namespace korv
