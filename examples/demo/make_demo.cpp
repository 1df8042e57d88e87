// Writes the demo data set of this folder with the program's own savers, so that every
// byte is as the program writes it. The test build makes it (korv_make_demo); run it in
// the folder to fill (with an err/ folder), e.g. (cd examples/demo &&
// ../../build-test/korv_make_demo).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "store/disk_copy.h"
#include "store/library.h"
#include "store/textfile.h"
#include "store/unit_store.h"

using namespace korv;

namespace {

struct Unit {
    int slot;
    const char* name;
    std::vector<std::pair<int, int>> pins;
};

// Dual in-line: pins 1 to n/2 down the left column, the rest up the right one.
std::vector<std::pair<int, int>> dip(int n, int width) {
    std::vector<std::pair<int, int>> p;
    for (int k = 0; k < n / 2; ++k) p.push_back({0, 2 * k});
    for (int k = n / 2 - 1; k >= 0; --k) p.push_back({width, 2 * k});
    return p;
}

// Single in-line: n pins in a row, pitch grid points apart.
std::vector<std::pair<int, int>> row(int n, int pitch) {
    std::vector<std::pair<int, int>> p;
    for (int k = 0; k < n; ++k) p.push_back({pitch * k, 0});
    return p;
}

// Two rows of a pin header lying down, numbered as KiCad numbers its pin headers and IDC
// headers turned a quarter left: the odd pins in the lower row, each even pin above the odd
// one before it (a socket's numbering is the mirror of this).
std::vector<std::pair<int, int>> header(int n) {
    std::vector<std::pair<int, int>> p;
    for (int k = 0; k < n / 2; ++k) {
        p.push_back({2 * k, 2});
        p.push_back({2 * k, 0});
    }
    return p;
}

// A pin header standing upright: two columns. A 40-pin header lying down would reach x 38,
// past the 35 columns the pin editor reaches; upright it ends at row 38.
std::vector<std::pair<int, int>> header_upright(int n) {
    std::vector<std::pair<int, int>> p;
    for (int k = 0; k < n / 2; ++k) {
        p.push_back({0, 2 * k});
        p.push_back({2, 2 * k});
    }
    return p;
}

const std::vector<Unit> kUnits = {
    {0, "DIP8", dip(8, 6)},
    {1, "DIP14", dip(14, 6)},
    {2, "DIP16", dip(16, 6)},
    {3, "DIP18", dip(18, 6)},
    {4, "DIP20", dip(20, 6)},
    {5, "DIP24", dip(24, 12)},
    {6, "DIP28", dip(28, 12)},
    {7, "DIP40", dip(40, 12)},
    {8, "DIP24S", dip(24, 6)},
    {10, "SIP4", row(4, 2)},
    {11, "SIP8", row(8, 2)},
    {12, "SIP9", row(9, 2)},
    {13, "SIP10", row(10, 2)},
    {20, "TO92", row(3, 2)},
    {21, "TO220", row(3, 2)},
    {22, "TO126", row(3, 2)},
    {23, "TO3", {{0, 0}, {8, 0}, {4, 8}}},
    {30, "R300", row(2, 6)},
    {31, "R400", row(2, 8)},
    {32, "R500", row(2, 10)},
    {33, "R600", row(2, 12)},
    {40, "C100", row(2, 2)},
    {41, "C200", row(2, 4)},
    {42, "C250", row(2, 5)},
    {43, "CE200", row(2, 4)},
    {44, "CE350", row(2, 7)},
    {50, "D400", row(2, 8)},
    {51, "LED3", row(2, 2)},
    {52, "XTAL", row(2, 4)},
    {53, "VR3", {{0, 0}, {2, 2}, {4, 0}}},
    {60, "HDR10", header(10)},
    {61, "HDR20", header(20)},
    {62, "HDR40", header_upright(40)},
    {63, "JACK3", {{0, 0}, {6, 0}, {3, 6}}},
};

// The reserved words of the layout command language: entries 1 to 49.
struct Word {
    const char* name;
    uint8_t kind;
    int16_t value;
};
const std::vector<Word> kReserved = {
    {"BOARD", CAMCOM, 1},       {"LAYER", CAMCOM, 2},      {"GRID", CAMCOM, 3},
    {"ORIGIN", CAMCOM, 4},      {"PART", CAMCOM, 5},       {"PLACE", CAMCOM, 6},
    {"MOVE", CAMCOM, 7},        {"ROTATE", CAMCOM, 8},     {"MIRROR", CAMCOM, 9},
    {"DELETE", CAMCOM, 10},     {"COPY", CAMCOM, 11},      {"NET", CAMCOM, 12},
    {"SIGNAL", CAMCOM, 13},     {"CONNECT", CAMCOM, 14},   {"ROUTE", CAMCOM, 15},
    {"LINE", CAMCOM, 16},       {"ARC", CAMCOM, 17},       {"CIRCLE", CAMCOM, 18},
    {"PAD", CAMCOM, 19},        {"VIA", CAMCOM, 20},       {"HOLE", CAMCOM, 21},
    {"DRILL", CAMCOM, 22},      {"TEXT", CAMCOM, 23},      {"OUTLINE", CAMCOM, 24},
    {"KEEPOUT", CAMCOM, 25},    {"PLOT", CAMCOM, 26},      {"PHOTO", CAMCOM, 27},
    {"CHECK", CAMCOM, 28},      {"INCLUDE", CAMCOM, 29},   {"END", CAMCOM, 30},
    {"HEADER", LABELSYM, 0},    {"PARTLIST", LABELSYM, 0}, {"NETLIST", LABELSYM, 0},
    {"PLACEMENT", LABELSYM, 0}, {"WIRING", LABELSYM, 0},   {"ARTWORK", LABELSYM, 0},
    {"FINISH", LABELSYM, 0},    {"TOP", NUMERICSYM, 1},    {"BOTTOM", NUMERICSYM, 2},
    {"INNER1", NUMERICSYM, 3},  {"INNER2", NUMERICSYM, 4}, {"SILK", NUMERICSYM, 5},
    {"RESIST", NUMERICSYM, 6},  {"MIL", NUMERICSYM, 1},    {"MM", NUMERICSYM, 39},
    {"INCH", NUMERICSYM, 1000}, {"ON", NUMERICSYM, 1},     {"OFF", NUMERICSYM, 0},
    {"ALL", NUMERICSYM, -1},
};

// Part types from entry 50 on, each bound to a unit slot (-1: not yet bound). Every unit is
// used by a part, so the demo passes `korvlib check --strict`.
const std::vector<std::pair<const char*, int16_t>> kParts = {
    {"74LS00", 1},   {"74LS02", 1},   {"74LS04", 1},    {"74LS08", 1},     {"74LS14", 1},
    {"74LS32", 1},   {"74LS74", 1},   {"74LS138", 2},   {"74LS161", 2},    {"74LS244", 4},
    {"74LS245", 4},  {"74LS373", 4},  {"74HC04", 1},    {"NE555", 0},      {"NE556", 1},
    {"LM358", 0},    {"LM324", 1},    {"TL072", 0},     {"UPD71055C", 7},  {"Z80CPU", 7},
    {"UPD4364C", 6}, {"UPD2764D", 6}, {"UPC1237H", 12}, {"RN4K7", 12},     {"RN10K", 12},
    {"2SC1815", 20}, {"2SA1015", 20}, {"78L05", 20},    {"7805", 21},      {"7812", 21},
    {"2SD880", 21},  {"2SB834", 22},  {"RD14W", 31},    {"RD12W", 32},     {"RD1W", 33},
    {"C104", 41},    {"C103", 40},    {"C220P", 40},    {"CE10U", 43},     {"CE100U", 44},
    {"1S1588", 31},  {"1N4002", 50},  {"LED", 51},      {"X8MHZ", 52},     {"VR10K", 53},
    {"CN10P", 60},   {"CN20P", 61},   {"CN40P", 62},    {"PHONEJACK", 63}, {"SW4P", -1},
    {"ULN2803", 3},  {"TMM2016", 5},  {"GAL22V10", 8},  {"CN4P", 10},      {"CN8P", 11},
    {"RN47K", 13},   {"LM317K", 23},  {"RD18W", 30},    {"C102", 42},
};

}  // namespace

int main() {
    const auto units = std::make_unique<UnitStore>();
    UnitStore& u = *units;
    u.clear_units();
    u.clear_names();
    for (const Unit& unit : kUnits) {
        UNITREC r{};
        r.NUM = static_cast<uint8_t>(unit.pins.size());
        r.DMY[1] = static_cast<uint8_t>(unit.slot);
        for (std::size_t k = 0; k < unit.pins.size(); ++k) {
            r.LOC[k] = {static_cast<uint8_t>(unit.pins[k].first),
                        static_cast<uint8_t>(unit.pins[k].second)};
        }
        if (!u.put_unit(static_cast<int16_t>(unit.slot), unitrec_to_bytes(r))) return 1;
        u.set_name_entry(unit.slot, {unit.name, 0});
    }
    u.set_unit_count(u.units_in_use());

    const auto library = std::make_unique<Library>();
    Library& lib = *library;
    TextReader empty;
    empty.open_bytes("1\r\n");
    if (!lib.lib_load_from(empty)) return 1;
    for (const Word& w : kReserved) lib.add_entry({w.kind, w.value, w.name});
    if (lib.next_entry() != SYSTEMSYM) {
        std::fprintf(stderr, "%d reserved words, not 49\n", lib.next_entry() - 1);
        return 1;
    }
    for (const auto& [name, slot] : kParts) lib.add_entry({CAMPAT, slot, name});

    if (!replace_file("tezo.lib", lib.lib_file_bytes()) ||
        !replace_file("tezo.nam", u.uname_file_bytes()) ||
        !replace_file("tezo.unt", u.unit_file_bytes())) {
        return 1;
    }

    // The system file is shared by the family and never written by this program; its lines
    // end in CR LF like every file of the set.
    TextWriter sysfile;
    sysfile.open("tezo.sys");
    for (const char* line : {"KORVANEX DEMO", "board\\", "err\\", "net\\", "GRID 2", "UNIT MIL",
                             "PLOTTER 1", "PRINTER 1", "COLOR 7", "END"}) {
        sysfile.write_text(line);
        sysfile.end_line();
    }
    if (!sysfile.commit()) return 1;

    // An error list as the checking programs of the family write it.
    TextWriter err;
    err.open("err/sample.err");
    for (const char* line : {
             "KORVANEX PARTS CHECK  SAMPLE.NET",
             "",
             "ERROR PARTS : 74HC14",
             "ERROR PARTS : LM317T",
             "ERROR NET   : N0012 OPEN",
             "ERROR PARTS : 74LS00",
             "ERROR PARTS : SN75176BP",
             "WARNING PARTS : C104",
             "ERROR PARTS : 74HC14",
             "ERROR PARTS : 2SK30ATM-GR",
             "",
             "5 ERRORS",
         }) {
        err.write_text(line);
        err.end_line();
    }
    err.write_text("\x1a");
    if (!err.commit()) return 1;
    return 0;
}
