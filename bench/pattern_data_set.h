// A data set of a given size in folder data/ of the current (temporary) folder, written as
// the files hold it: the 49 reserved words, PARTS parts bound to the units in turn, and
// UNITS units of 12 pins each (32 bytes a unit, as a full unit store has them), named
// UNIT_PREFIX + slot.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace korv::bench {

inline std::string field(long v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*ld", width, v);
    return buf;
}

inline void write_pattern_data_set(int units, int parts, const std::string& unit_prefix) {
    std::filesystem::create_directories("data");
    auto put = [](const char* name, const std::string& bytes) {
        std::FILE* f = std::fopen((std::string("data/") + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    put("tezo.sys", "KORVANEX BENCH\r\nboard\\\r\nerr\\\r\nnet\\\r\n");
    std::string lib = field(50 + parts, 8) + "\r\n";
    for (int i = 1; i <= 49; ++i)
        lib += field(27, 8) + field(i, 8) + "     W" + std::to_string(i) + "\r\n";
    for (int i = 0; i < parts; ++i)
        lib += field(28, 8) + field(i % units, 8) + "     P" + std::to_string(i) + "\r\n";
    put("tezo.lib", lib);
    std::string unt = field(units, 5) + "\r\n";
    std::string nam = field(units, 5) + "\r\n";
    for (int s = 0; s < units; ++s) {
        auto num = [](int v) { return (v >= 100 ? " " : "") + field(v, 3); };
        std::string line = num(12) + num(0) + num(s) + num(0) + num(0) + num(0) + num(0) + num(0);
        for (int k = 0; k < 12; ++k)
            line += num((k * 7 + s) % 35) + num((k * 3 + s) % 39 / 3 * 3 + k % 3);
        unt += line + "\r\n";
        nam += field(s, 5) + "\r\n" + unit_prefix + std::to_string(s) + "\r\n";
    }
    put("tezo.unt", unt);
    put("tezo.nam", nam);
}

}  // namespace korv::bench
