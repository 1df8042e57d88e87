// The system-file loader on any bytes.
#include "fuzz_common.h"
#include "store/system_file.h"

using namespace korv;

// Loads the bytes into a store kept between runs, then checks the length limits of its lines and
// paths. A refusal is itself a violation here, so there is no early return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SystemFile com;
    TextReader in;
    in.open_bytes(fuzz::as_bytes(data, size));
    fuzz::check(com.sys_load_from(in), "a system file always loads");
    for (const std::string& line : com.PARADATA) {
        fuzz::check(line.size() <= PARADATA_MAX, "lines of at most 20 characters");
        fuzz::check(line.find_first_of("\r\n") == std::string::npos, "no line end in a line");
    }
    // Pointers let one loop check the three paths without copying them.
    for (const std::string* p : {&com.BOARDPATH, &com.WORKPATH, &com.NETPATH}) {
        fuzz::check(p->size() <= PATH_USED, "paths of at most 15 characters");
    }
    return 0;
}
