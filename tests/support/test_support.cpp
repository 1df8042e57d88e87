#include "test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace korv::test {

namespace {
std::string right(const std::string& s, int width) {
    return s.size() >= static_cast<size_t>(width) ? s : std::string(width - s.size(), ' ') + s;
}
}  // namespace

void write_data_set(const TempDir& dir, int library_entries, int units) {
    dir.write("tezo.sys", crlf({"KORVANEX", "board\\", "err\\", "net\\"}));
    std::vector<std::string> lib;
    lib.push_back(field(50 + library_entries, 8));
    for (int i = 1; i <= 49; ++i) {
        lib.push_back(field(27, 8) + field(i, 8) + right("RSV" + std::to_string(i), 15));
    }
    for (int i = 0; i < library_entries; ++i) {
        int unit = units > 0 ? i % units : -1;
        lib.push_back(field(28, 8) + field(unit, 8) + right("PART" + std::to_string(i), 15));
    }
    dir.write("tezo.lib", crlf(lib));
    std::vector<std::string> unt{field(units, 5)};
    std::vector<std::string> nam{field(units, 5)};
    for (int s = 0; s < units; ++s) {
        int pins = 1 + s % 4;
        auto num = [](int v) { return v >= 100 ? " " + std::to_string(v) : field(v, 3); };
        std::string line = num(pins) + num(0) + num(s) + num(0) + num(0) + num(0) + num(0) + num(0);
        for (int k = 0; k < pins; ++k) line += num(k % 2) + num(k / 2);
        unt.push_back(line);
        nam.push_back(field(s, 5));
        nam.push_back("U" + std::to_string(s));
    }
    dir.write("tezo.unt", crlf(unt));
    dir.write("tezo.nam", crlf(nam));
}

bool start_system(System& sys) {
    if (start_devices(sys) != nullptr) return false;
    sys.units.clear_names();
    if (!sys.system_file.load_system_file() || !sys.library.load_library_file() ||
        !sys.units.load_unit_file(IDSTR) || !sys.units.load_name_file()) {
        return false;
    }
    sys.icons.load(CADICON.data(), 0, 199);
    return true;
}

}  // namespace korv::test
