// What the screen benchmarks share: a platform that types a script of keys and presents
// nothing (the time measured is the program's own), the screen set up as start-up leaves
// it, and a unit on every one of the 1,000 slots.
#pragma once

#include <string>
#include <vector>

#include "shell/system.h"

namespace korv::bench {

// Types its script, one key for each wait, then ESC for ever.
class KeyScriptPlatform : public Platform {
  public:
    std::vector<KeyEntry> script;
    std::size_t next = 0;

    // The next run types keys from its start.
    void play(std::vector<KeyEntry> keys) {
        script = std::move(keys);
        next = 0;
    }

    bool open_display() override { return true; }
    void close_display() override {}
    void wait_input(int) override {
        if (!keyboard.empty()) return;
        if (next < script.size()) {
            keyboard.push(script[next].key, script[next].ch);
            ++next;
        } else {
            keyboard.push(0, 27);
        }
    }
    void delay_ms(int) override {}
    uint64_t now_ms() override { return 0; }
    void console_write(const std::string&) override {}
    void console_clear() override {}
    PrinterPort& printer() override { return m_printer; }

  private:
    MemoryPrinterPort m_printer;
};

// Graphics, the pointer with its handler and the icon table, as start-up sets them up.
inline void start_screens(System& s) {
    s.planes.init();
    s.pointer.open();
    s.pointer.set_speed(8);
    s.pointer.install_handler();
    s.icons.load(CADICON.data(), 0, 199);
}

// 1,000 units of 4 pins (16,000 bytes of the store), each a different shape, named U0 to
// U999.
inline void fill_every_slot(UnitStore& units) {
    units.clear_units();
    units.clear_names();
    for (int slot = 0; slot < 1000; ++slot) {
        UNITREC r{};
        r.NUM = 4;
        for (int k = 0; k < 4; ++k) {
            r.LOC[k] = {static_cast<uint8_t>((slot + 3 * k) % 30),
                        static_cast<uint8_t>((slot / 30 + k) % 30)};
        }
        units.put_unit(static_cast<int16_t>(slot), unitrec_to_bytes(r));
        units.set_name_entry(slot, {"U" + std::to_string(slot), 0});
    }
    units.set_unit_count(1000);
}

// The working screen as the main menu leaves it when it runs a function.
inline void draw_working_screen(System& s) {
    s.planes.clear(0);
    s.work_screen.draw(ON);
    s.title.draw();
}

}  // namespace korv::bench
