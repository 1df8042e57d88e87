/*
 * Sets up a complete library editor in a temporary folder, plays a script of input on it and
 * checks the resulting screen. Its data takes the way of real data: tezo.sys and tezo.lib are
 * written first and then read by the program's own loaders. The screen probes draw what they
 * expect on a second, fresh System and compare rectangles pixel by pixel. Both sides use the same
 * drawing routines, so a change in such a routine alters them alike, while wrong text, place or
 * colour shows up.
 */
#include "libedit/libedit_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace korv::libtest {

namespace fs = std::filesystem;

std::string lib_line(int typ, int pat, const std::string& name) {
    return test::library_line(typ, pat, name);
}

std::string lib_file(const std::vector<std::string>& entry_lines) {
    char count[16];
    // The first line holds the number one past the last entry: 40 lines follow the 49 reserved
    // words as entries 50 to 89, so the count is 90.
    std::snprintf(count, sizeof count, "%8d", static_cast<int>(50 + entry_lines.size()));
    std::string s = std::string(count) + "\r\n";
    for (int i = 1; i <= 49; ++i) s += lib_line(27, i, "RSV" + std::to_string(i)) + "\r\n";
    for (const auto& l : entry_lines) s += l + "\r\n";
    return s;
}

std::string lib_row(int shown, const std::string& name, const std::string& unit) {
    std::string s(35, ' ');
    std::string num = std::to_string(shown);
    // A number of four digits fills the blank before the name as well: entry 1500 reads
    // 1500PART1499.
    if (num.size() < 3) num.insert(0, 3 - num.size(), ' ');
    s.replace(0, num.size(), num);
    s.replace(4, name.size(), name);
    if (!unit.empty()) s.replace(20, unit.size(), unit);
    return s;
}

std::string pick_row(int slot, const std::string& name) {
    std::string s = name.empty() ? std::string("    -------------- ") : std::string(19, ' ');
    if (!name.empty()) s.replace(4, name.size(), name);
    std::string num = std::to_string(slot);
    if (num.size() < 3) num.insert(0, 3 - num.size(), ' ');
    s.replace(0, 3, num);
    return s;
}

// The members are built in the order of their declaration, so the folder is the current directory
// and plat exists before System is made, and sys is destroyed before plat.
Workbench::Workbench(int entries, int units) : sys(std::make_unique<System>(plat)) {
    System& s = *sys;
    // EXPECT is used here because the ASSERT macros return from the function, which does not
    // compile in a constructor.
    EXPECT_EQ(start_devices(s), nullptr);
    s.units.clear_names();
    s.units.clear_units();

    folder.write("tezo.sys", "KORVANEX\r\nboard\\\r\nerr\\\r\nnet\\\r\n");
    EXPECT_TRUE(s.data.load_system());
    std::vector<std::string> lines;
    for (int i = 0; i < entries; ++i) {
        // Without units the entry gets -1, which also avoids a division by zero.
        lines.push_back(lib_line(28, units > 0 ? i % units : -1, "PART" + std::to_string(i)));
    }
    load_library(lines);
    for (int u = 0; u < units; ++u) add_unit(u, "U" + std::to_string(u));
    s.icons.load(CADICON.data(), 0, 199);

    // The working screen as the main menu leaves it when it runs a function.
    s.planes.clear(0);
    s.work_screen.draw(ON);
    s.title.repaint_all = true;
    s.title.draw();
    plat.set_idle_limit(20);
}

void Workbench::load_library(const std::vector<std::string>& entry_lines) {
    folder.write("tezo.lib", lib_file(entry_lines));
    // A failure here leaves just this function; the calling test goes on with whatever library is
    // loaded.
    ASSERT_TRUE(sys->data.load_library());
}

void Workbench::add_unit(int slot, const std::string& name) {
    UNITREC r{};
    r.NUM = 2;
    r.LOC[0] = {0, 0};
    // The second pin gives each slot from 0 to 599 a pattern of its own, so a preview tells which
    // slot it shows: slot 3 has it at (4, 1), slot 25 at (6, 2). From slot 600 on the places
    // repeat.
    r.LOC[1] = {static_cast<uint8_t>(1 + slot % 20), static_cast<uint8_t>(1 + (slot / 20) % 30)};
    sys->units.set_name_entry(slot, {name, 0});
    ASSERT_TRUE(sys->units.put_unit(static_cast<int16_t>(slot), unitrec_to_bytes(r)));
    sys->units.set_unit_count(sys->units.units_in_use());
}

void Workbench::remove_unit(int slot) {
    // The slot keeps its name; the -1 beside it and UNIT_NONE take the unit away. The count comes
    // last because it is taken anew from the units in use.
    sys->units.set_name_entry(slot, {sys->units.slot_name(slot), -1});
    sys->units.set_unit_position(static_cast<int16_t>(slot), UNIT_NONE);
    sys->units.set_unit_count(sys->units.units_in_use());
}

Changed Workbench::run() {
    try {
        return sys->library_editor.visit();
    } catch (const ScriptExhausted&) {
        // Turns the exception into an ordinary test failure, so the checks after run() still take
        // place.
        ADD_FAILURE() << "the library editor was still waiting for input when the script ended";
        return Changed::no;
    }
}

std::vector<std::string> Workbench::names() const {
    std::vector<std::string> v;
    for (int n = 50; n < sys->library.next_entry(); ++n) {
        SYMREC r;
        sys->library.get_entry(static_cast<int16_t>(n), r);
        v.push_back(r.WOD);
    }
    return v;
}

std::vector<int> Workbench::units() const {
    std::vector<int> v;
    for (int n = 50; n < sys->library.next_entry(); ++n) {
        SYMREC r;
        sys->library.get_entry(static_cast<int16_t>(n), r);
        v.push_back(r.PAT);
    }
    return v;
}

std::string Workbench::saved_library() {
    // This overwrites the tezo.lib in the folder, so a comparison of the files must be made before
    // it.
    EXPECT_TRUE(sys->data.save_library());
    return folder.read("tezo.lib");
}

namespace {

// A fresh screen with the program's icon table, for drawing references.
struct Reference {
    ScriptedPlatform plat;
    std::unique_ptr<System> sys = std::make_unique<System>(plat);
    Reference() {
        sys->work_screen.start_graphics();
        sys->planes.init();
        sys->palette.init();
        sys->pointer.open();
        sys->icons.load(CADICON.data(), 0, 199);
        sys->planes.clear(0);
    }
};

// Compares a rectangle of two screens; reports the first differing pixel.
void expect_same(const System& actual, const System& expected, int x1, int y1, int x2, int y2,
                 const std::string& what) {
    // Counts the differences and keeps the first, row by row from the top left, so a wrong
    // rectangle gives one failure and not one per pixel. Both corners belong to the rectangle.
    int diffs = 0;
    int fx = -1, fy = -1, fa = 0, fe = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            int a = actual.planes.pixel(x, y);
            int e = expected.planes.pixel(x, y);
            if (a != e) {
                if (diffs == 0) {
                    fx = x;
                    fy = y;
                    fa = a;
                    fe = e;
                }
                ++diffs;
            }
        }
    }
    EXPECT_EQ(diffs, 0) << what << ": " << diffs << " pixels differ, first at (" << fx << ", " << fy
                        << "): colour " << fa << ", expected " << fe;
}

void expect_rows(const System& sys, const std::vector<std::string>& texts, int bar_row, int row0,
                 int width, int plain, int bar, const std::string& label) {
    Reference ref;
    for (int r = 1; r <= 16; ++r) {
        std::string text = r <= static_cast<int>(texts.size()) ? texts[r - 1] : "";
        // Padding to the full width makes the probe expect blanks after a short text and in rows
        // past the end, so text left over from an earlier page is noticed.
        text.resize(static_cast<std::size_t>(width), ' ');
        ref.sys->function_menu.draw_name_plate(row0 + r, r == bar_row ? bar : plain, text);
        const ICONREC& e = ref.sys->icons.icon(row0 + r);
        expect_same(sys, *ref.sys, e.TX, e.TY, e.EX, e.EY,
                    label + " row " + std::to_string(r) + " \"" + text + "\"" +
                        (r == bar_row ? " (cursor)" : ""));
    }
}

}  // namespace

void expect_lib_rows(const System& sys, const std::vector<std::string>& texts, int bar_row,
                     const std::string& label) {
    expect_rows(sys, texts, bar_row, 40, 35, 8, 4, label);
}

void expect_pick_rows(const System& sys, const std::vector<std::string>& texts, int bar_row,
                      const std::string& label) {
    expect_rows(sys, texts, bar_row, 70, 19, 1, 9, label);
}

void expect_preview(System& sys, int slot, const std::string& label) {
    // Drawing the expected pattern again in GXOR must leave the bare unit area.
    auto saved = sys.planes.plane;
    uint16_t mode = sys.planes.write_mode;
    if (slot >= 0) {
        sys.planes.set_mode(GXOR);
        sys.unit_drawing.draw_unit(0, 0, PARTDIR::D, slot, 4);
    }
    Reference ref;
    ref.sys->work_screen.draw(ON);
    expect_same(sys, *ref.sys, 309, 32, 639, 399,
                label + " unit area with " +
                    (slot >= 0 ? "the pattern of slot " + std::to_string(slot) : "no pattern"));
    // The probe runs in the middle of a script, so the screen and the write mode are put back
    // before the editor goes on drawing.
    sys.planes.plane = saved;
    sys.planes.set_mode(mode);
}

void expect_text(const System& sys, int x, int y, const std::string& text, int fg, int bg,
                 const std::string& label) {
    Reference ref;
    ref.sys->font.text(text, x, y, fg, bg);
    // A character cell is 8 by 16 pixels: 22 characters at (287, 164) cover the columns 287 to 462
    // and the rows 164 to 179.
    expect_same(sys, *ref.sys, x, y, x + 8 * static_cast<int>(text.size()) - 1, y + 15,
                label + " text \"" + text + "\"");
}

void expect_message(const System& sys, const std::string& text) {
    // wait_message on entry 8 (150, 150 to 600, 200): text at 100 pixels in, in colour 10.
    expect_text(sys, 250, 167, text, 10, 0, "message");
}

void expect_library_count(const System& sys, int n) {
    char buf[16];
    // The blanks before a short number are compared too, so a digit left from a longer one is
    // noticed.
    std::snprintf(buf, sizeof buf, "%5d", n);
    expect_text(sys, 288, 0, buf, 15, 1, "title band library count");
}

void expect_filled(const System& sys, int x1, int y1, int x2, int y2, int c,
                   const std::string& label) {
    int diffs = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) diffs += sys.planes.pixel(x, y) != c;
    }
    EXPECT_EQ(diffs, 0) << label << ": pixels not in colour " << c;
}

}  // namespace korv::libtest
