// A System on the scripted platform, started as start-up starts it, with an empty unit
// store and name table, and the screen as the main menu leaves it before it calls the
// unit editor. Helpers put units into the store and read what the operator sees.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace korv::test {

struct Pin {
    int x, y;
};

class UnitEditFixture {
  public:
    UnitEditFixture() {
        write_data_set(dir, 0, 0);
        sys = std::make_unique<System>(p);
        started = start_system(*sys);
        EXPECT_TRUE(started);
        // What the main menu has done when it calls the unit editor.
        sys->planes.clear(0);
        sys->work_screen.draw(ON);
        sys->title.repaint_all = true;
        sys->title.draw();
        sys->pointer.push_setup();
        sys->pointer.hide();
    }

    // Stores a unit in slot s with its name entry, as a unit file would bring it.
    void add_unit(int s, const std::string& name, const std::vector<Pin>& pins) {
        add_record(s, pins);
        add_name(s, name);
    }
    // Only the record (no name entry).
    void add_record(int s, const std::vector<Pin>& pins) {
        UNITREC r{};
        r.NUM = static_cast<uint8_t>(pins.size());
        r.DMY[1] = static_cast<uint8_t>(s);
        for (std::size_t k = 0; k < pins.size(); ++k) {
            r.LOC[k] = {static_cast<uint8_t>(pins[k].x), static_cast<uint8_t>(pins[k].y)};
        }
        ASSERT_TRUE(sys->units.put_unit(static_cast<int16_t>(s), unitrec_to_bytes(r)));
    }
    // Only the name entry (a slot in use without a record).
    void add_name(int s, const std::string& name) {
        sys->units.set_name_entry(s, {name, 0});
        sys->units.set_unit_count(sys->units.units_in_use());
    }

    Changed select() { return sys->unit_editor.visit(); }

    // The files the main menu would write on YES.
    std::string saved_units() {
        EXPECT_TRUE(sys->data.save_unit_file());
        return dir.read("tezo.unt");
    }
    std::string saved_names() {
        EXPECT_TRUE(sys->data.save_name_file());
        return dir.read("tezo.nam");
    }

    TempDir dir;
    ScriptedPlatform p;
    std::unique_ptr<System> sys;
    bool started = false;
};

// The characters drawn with the 8 x 16 font in colour fc at (x, y), n cells: each cell is
// matched against the printable glyphs; '?' for a cell that is no glyph in that colour.
inline std::string read_text(const System& sys, int x, int y, int n, int fc) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        char found = '?';
        for (int c = 32; c < 127 && found == '?'; ++c) {
            const uint8_t* glyph = F0816 + 16 * c;
            bool same = true;
            for (int r = 0; r < 16 && same; ++r) {
                for (int b = 0; b < 8 && same; ++b) {
                    const bool on = (glyph[r] >> (7 - b)) & 1;
                    same = on == (sys.planes.pixel(x + 8 * i + b, y + r) == fc);
                }
            }
            if (same) found = static_cast<char>(c);
        }
        out += found;
    }
    return out;
}

// Row r (1-16) of the unit list: its 19 characters and its background colour.
inline std::string row_text(const System& sys, int r) {
    return read_text(sys, 16, 41 + 20 * r, 19, 15);
}
inline int row_colour(const System& sys, int r) {
    return sys.planes.pixel(9, 41 + 20 * r);
}

// The text of the message frame (entry 8) or the question frame (entry 33).
inline std::string message_text(const System& sys) {
    std::string t = read_text(sys, 250, 167, 42, 10);
    while (!t.empty() && (t.back() == ' ' || t.back() == '?')) t.pop_back();
    return t;
}
inline std::string question_text(const System& sys) {
    std::string t = read_text(sys, 250, 169, 40, 15);
    while (!t.empty() && (t.back() == ' ' || t.back() == '?')) t.pop_back();
    return t;
}

// The unit area (the box with its rulers and the drawing port), pixel by pixel.
inline std::vector<uint8_t> unit_area(const System& sys) {
    std::vector<uint8_t> v;
    for (int y = 32; y <= 399; ++y) {
        for (int x = 308; x <= 639; ++x) v.push_back(static_cast<uint8_t>(sys.planes.pixel(x, y)));
    }
    return v;
}

// The unit count of the title band ("UNIT[" field).
inline std::string status_units(const System& sys) {
    return read_text(sys, 288, 16, 5, 15);
}

}  // namespace korv::test
