// The token reader on any bytes: it reaches the end of the file within one call per
// character, and then returns the end token on every call. The first lines of the input, up to a
// line holding only "%%", are a library that the words are looked up in.
#include "fuzz_common.h"
#include "store/library.h"
#include "store/token_reader.h"

using namespace korv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Library library;
    static TokenReader tok(library);
    std::string_view bytes = fuzz::as_bytes(data, size);
    const size_t split = bytes.find("\n%%\n");
    TextReader lib_in;
    if (split == std::string_view::npos) {
        lib_in.open_bytes("1\r\n");
    } else {
        lib_in.open_bytes(bytes.substr(0, split));
        bytes.remove_prefix(split + 4);
    }
    if (!library.lib_load_from(lib_in)) {
        TextReader empty;
        empty.open_bytes("1\r\n");
        library.lib_load_from(empty);
    }
    tok.token_init_bytes(std::string(bytes));
    std::string s;
    int16_t tc = 0;
    int16_t sw = 0;
    size_t calls = 0;
    for (;;) {
        SYMBOL_SET k = tok.next_token(s, tc, sw);
        ++calls;
        fuzz::check(k != UNKNOWN, "UNKNOWN is never returned");
        fuzz::check(!s.empty() && s.size() <= SYMLENGTH, "token texts of 1 to 15 characters");
        // A library word may carry the kind EOFSYM too; the end of the file has the text 26.
        if (k == EOFSYM && s == "\x1a") break;
        fuzz::check(calls <= bytes.size(), "every token consumes a character");
    }
    std::string again;
    fuzz::check(tok.next_token(again, tc, sw) == EOFSYM && again == s, "the end token again");
    tok.close_token_file();
    return 0;
}
