// Turns the readable font file (a header line "== XX" for each code in hex, then 16 rows
// of 8 characters, '#' for a character pixel and '.' for background) into the C++ table
// of 256 glyphs of 16 bytes. Codes that the file does not list are blank.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: korv_fontgen font.txt out.cpp\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "korv_fontgen: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<unsigned char> table(256 * 16, 0);
    std::string line;
    int code = -1;
    int row = 0;
    int lineno = 0;
    while (std::getline(in, line)) {
        ++lineno;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("==", 0) == 0) {
            code = std::stoi(line.substr(2), nullptr, 16);
            row = 0;
            if (code < 0 || code > 255) {
                std::cerr << argv[1] << ":" << lineno << ": bad code\n";
                return 1;
            }
            continue;
        }
        if (line.empty() || line[0] == ';') continue;
        if (code < 0 || row >= 16 || line.size() < 8) {
            std::cerr << argv[1] << ":" << lineno << ": unexpected row\n";
            return 1;
        }
        unsigned char b = 0;
        for (int i = 0; i < 8; ++i) {
            if (line[i] == '#') b |= static_cast<unsigned char>(0x80 >> i);
        }
        table[code * 16 + row] = b;
        ++row;
    }
    std::ofstream out(argv[2]);
    out << "// Generated from src/data/font8x16.txt by korv_fontgen. Do not edit.\n";
    out << "#include <cstdint>\n\nnamespace korv {\n\nextern const uint8_t F0816[4096] = {\n";
    for (int i = 0; i < 4096; ++i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "0x%02X,", table[i]);
        out << buf << ((i % 16 == 15) ? "\n" : "");
    }
    out << "};\n\n}  // namespace korv\n";
    return out ? 0 : 1;
}
