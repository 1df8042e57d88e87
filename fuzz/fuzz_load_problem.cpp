// The loaders' problems on any bytes: a loader refuses a file exactly when it does not
// load it, and then names a line of the file and a reason; on a file it takes, the layout
// it fills has as many entries or units as were loaded, each on a line of the file. The
// first byte chooses the loader: L the library, U the unit file, anything else the names.
#include <memory>

#include "fuzz_common.h"
#include "store/library.h"
#include "store/load_problem.h"
#include "store/unit_store.h"

using namespace korv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static auto lib = std::make_unique<Library>();
    static auto units = std::make_unique<UnitStore>();
    const std::string_view bytes = fuzz::as_bytes(data + 1, size - 1);
    TextReader in;
    in.open_bytes(bytes);
    const int last = in.last_line();
    auto on_a_line = [&](int line) { return line >= 1 && line <= last; };
    LoadProblem problem;
    problem.line = -1;  // set by a refusal
    auto refused_properly = [&](bool loaded) {
        if (loaded) return problem.line == -1 && problem.reason.empty();
        return on_a_line(problem.line) && !problem.reason.empty() && !problem.missing;
    };
    if (data[0] == 'L') {
        LibraryLayout layout;
        const bool loaded = lib->lib_load_from(in, &problem, &layout);
        fuzz::check(refused_properly(loaded), "library: a problem exactly when refused");
        if (!loaded) return 0;
        fuzz::check(layout.entry_line.size() == static_cast<std::size_t>(lib->next_entry()),
                    "library: every entry placed");
        for (std::size_t n = 1; n < layout.entry_line.size(); ++n) {
            fuzz::check(on_a_line(layout.entry_line[n]), "library: entries on lines of the file");
        }
        // Without a problem or a layout to fill, the loader decides the same.
        TextReader again;
        again.open_bytes(bytes);
        fuzz::check(lib->lib_load_from(again), "library: the same verdict without a layout");
    } else if (data[0] == 'U') {
        UnitFileLayout layout;
        const bool loaded = units->unit_load_from(in, &problem, &layout);
        fuzz::check(refused_properly(loaded), "units: a problem exactly when refused");
        if (!loaded) return 0;
        fuzz::check(static_cast<int>(layout.units.size()) == units->unit_count(),
                    "units: every unit placed");
        for (const UnitPlace& u : layout.units) {
            fuzz::check(on_a_line(u.line), "units: units on lines of the file");
            fuzz::check(units->record_of_slot(static_cast<int16_t>(u.slot)) != nullptr,
                        "units: the slot has a unit");
            for (int line : u.pin_line)
                fuzz::check(on_a_line(line) && line >= u.line, "units: pins after their head");
        }
    } else {
        NameFileLayout layout;
        const bool loaded = units->uname_load_from(in, &problem, &layout);
        fuzz::check(refused_properly(loaded), "names: a problem exactly when refused");
        if (!loaded) return 0;
        for (const NamePlace& e : layout.entries) {
            fuzz::check(on_a_line(e.slot_line) && e.name_line > e.slot_line,
                        "names: slot, then name");
            fuzz::check(units->name_entry(e.slot).TYP == 0, "names: the slot in use");
        }
    }
    return 0;
}
