// The unit-name loader on any bytes; an accepted file round-trips byte for byte.
#include "fuzz_common.h"
#include "store/unit_store.h"

using namespace korv;

// Checks every slot of the loaded table, then compares the bytes saved before and after a reload.
// The store is static, so each input is loaded over what the last one left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static UnitStore u;
    TextReader in;
    in.open_bytes(fuzz::as_bytes(data, size));
    if (!u.uname_load_from(in)) return 0;
    for (int s = 0; s < UINXMAX; ++s) {
        const NAMEREC& e = u.name_entry(s);
        fuzz::check(e.TYP == -1 || e.TYP == 0, "TYP is -1 or 0");
        fuzz::check(e.SYM.size() <= SYMNAME_MAX, "names of at most 12 characters");
    }
    // Kept as a separate string because the reload below refills the same store.
    const std::string first = u.uname_file_bytes();
    TextReader again;
    again.open_bytes(first);
    fuzz::check(u.uname_load_from(again), "a saved name file loads");
    fuzz::check(u.uname_file_bytes() == first, "save, load, save gives the same bytes");
    return 0;
}
