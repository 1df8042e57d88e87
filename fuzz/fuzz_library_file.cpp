// The library loader on any bytes; an accepted file round-trips byte for byte, and the
// token reader can search the loaded library.
#include "fuzz_common.h"
#include "store/library.h"

using namespace korv;

// Loads the bytes, checks each entry of the store, then saves, reloads and saves again to compare
// the two outputs. Refused input ends the run early without being a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Library lib;
    TextReader in;
    in.open_bytes(fuzz::as_bytes(data, size));
    if (!lib.lib_load_from(in)) return 0;
    fuzz::check(lib.next_entry() >= 1 && lib.next_entry() < SYMMAX, "next entry within 1 to 1998");
    // Entries count from 1, so a next entry of 3 means two records after SYMBUFF_START.
    fuzz::check(lib.bytes_used() == SYMBUFF_START + (lib.next_entry() - 1) * SYMREC_SIZE,
                "one record per entry");
    for (int n = 1; n < lib.next_entry(); ++n) {
        SYMREC r;
        lib.get_entry(static_cast<int16_t>(n), r);
        fuzz::check(r.WOD.size() <= SYMLENGTH, "names of at most 15 characters");
        int16_t pin = 0;
        SYMBOL_SET kind = UNKNOWN;
        // A name can occur twice, and the search may then give the later entry, so n is a lower
        // bound.
        fuzz::check(lib.search_name(r.WOD, pin, kind) >= n, "every name is found");
    }
    const std::string first = lib.lib_file_bytes();
    TextReader again;
    again.open_bytes(first);
    fuzz::check(lib.lib_load_from(again), "a saved library loads");
    fuzz::check(lib.lib_file_bytes() == first, "save, load, save gives the same bytes");
    return 0;
}
