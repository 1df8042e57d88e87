// The unit-file loader on any bytes; a file it accepts is saved, loaded and saved again
// with the same bytes, and the store never reaches past its buffer.
#include "fuzz_common.h"
#include "store/unit_store.h"

using namespace korv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static UnitStore u;
    TextReader in;
    in.open_bytes(fuzz::as_bytes(data, size));
    if (!u.unit_load_from(in)) return 0;
    fuzz::check(u.records_end() <= UNITMAX, "records end inside the record storage");
    fuzz::check(u.bytes_used() == u.records_end(), "bytes used are the bytes loaded");
    const std::string first = u.unit_file_bytes();
    TextReader again;
    again.open_bytes(first);
    fuzz::check(u.unit_load_from(again), "a saved unit file loads");
    fuzz::check(u.unit_file_bytes() == first, "save, load, save gives the same bytes");
    return 0;
}
