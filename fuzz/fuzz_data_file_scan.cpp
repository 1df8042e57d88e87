// The command line's reading of a data file (where each entry lies, and why a load fails)
// on any bytes: it refuses exactly the files the loader refuses, and on a file the loader
// takes it finds as many entries or units as were loaded, each on a line of the file. The
// first byte chooses the file: L the library, U the unit file, anything else the names.
#include <memory>

#include "cli/dataset.h"
#include "fuzz_common.h"

using namespace korv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static auto lib = std::make_unique<Library>();
    static auto units = std::make_unique<UnitStore>();
    const std::string_view bytes = fuzz::as_bytes(data + 1, size - 1);
    TextReader in;
    in.open_bytes(bytes);
    const int last = LineIndex(bytes.substr(0, bytes.find('\x1a'))).last_line();
    auto on_a_line = [&](int line) { return line >= 1 && line <= last; };
    if (data[0] == 'L') {
        LibraryLayout layout;
        const bool loaded = lib->lib_load_from(in);
        fuzz::check(!scan_library(bytes, layout).has_value() == loaded,
                    "library: the same verdict");
        if (!loaded) return 0;
        fuzz::check(layout.entry_line.size() == lib->SYMCTRM, "library: every entry found");
        for (std::size_t n = 1; n < layout.entry_line.size(); ++n) {
            fuzz::check(on_a_line(layout.entry_line[n]), "library: entries on lines of the file");
        }
    } else if (data[0] == 'U') {
        UnitFileLayout layout;
        const bool loaded = units->unit_load_from(in);
        fuzz::check(!scan_unit_file(bytes, layout).has_value() == loaded,
                    "units: the same verdict");
        if (!loaded) return 0;
        fuzz::check(static_cast<int>(layout.units.size()) == units->UNITCTR,
                    "units: every unit found");
        for (const UnitPlace& u : layout.units) {
            fuzz::check(on_a_line(u.line), "units: units on lines of the file");
            fuzz::check(units->UNITADRS(static_cast<int16_t>(u.slot)) != nullptr,
                        "units: the slot has a unit");
            for (int line : u.pin_line)
                fuzz::check(on_a_line(line) && line >= u.line, "units: pins after their head");
        }
    } else {
        NameFileLayout layout;
        const bool loaded = units->uname_load_from(in);
        fuzz::check(!scan_name_file(bytes, layout).has_value() == loaded,
                    "names: the same verdict");
        if (!loaded) return 0;
        for (const NamePlace& e : layout.entries) {
            fuzz::check(on_a_line(e.slot_line) && e.name_line > e.slot_line,
                        "names: slot, then name");
            fuzz::check(units->UNITNAME[static_cast<std::size_t>(e.slot)].TYP == 0,
                        "names: the slot in use");
        }
    }
    return 0;
}
