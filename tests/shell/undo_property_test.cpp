// Undo and redo as properties, on the whole program: random sequences of commands of both
// editors, undos and redos, typed as the operator types them, and after every step the data
// equal those of a reference model. The model is the plain list of states each editor went
// through and where the run stands in it: a command that changed the data adds its state
// after the current one (dropping those after it), an undo steps back, a redo on. After each
// sequence everything is undone (back to the loaded data), redone and undone again.
#include <gtest/gtest.h>

#include <random>

#include "support/test_support.h"

namespace korv {
namespace {

using test::TempDir;

struct Model {
    std::vector<std::string> states;  // states[0]: as loaded
    std::size_t pos = 0;
    const std::string& now() const { return states[pos]; }
};

class Driver {
  public:
    Driver(uint32_t seed, int sequences) : m_rng(seed), m_sequences_left(sequences) {
        test::write_data_set(m_dir, 6, 6);
        m_sys = std::make_unique<System>(m_p);
        m_p.set_idle_limit(20);
        m_p.call([this] { start(); });
    }

    void run() {
        try {
            EXPECT_EQ(run_program(*m_sys), 0);
        } catch (const ScriptExhausted&) {
            ADD_FAILURE() << "the program was still waiting for input when the script ended";
        }
        EXPECT_TRUE(m_p.script_done())
            << m_p.events_left() << " events left, flags " << m_sys->main_menu.library_changed
            << " " << m_sys->main_menu.units_changed;
    }
    int checks = 0;

  private:
    std::string library_now() const { return m_sys->library.lib_file_bytes(); }
    std::string units_now() const {
        return m_sys->units.uname_file_bytes() + m_sys->units.unit_file_bytes();
    }
    std::string now(bool library) const { return library ? library_now() : units_now(); }
    Model& model(bool library) { return library ? m_library : m_units; }
    int16_t flag(bool library) const {
        return library ? m_sys->main_menu.library_changed : m_sys->main_menu.units_changed;
    }

    int pick(int n) { return static_cast<int>(m_rng() % static_cast<uint32_t>(n)); }
    std::string fresh_name() { return "N" + std::to_string(++m_names); }

    void start() {
        m_library.states = {library_now()};
        m_units.states = {units_now()};
        next_sequence();
    }

    void next_sequence() {
        if (m_sequences_left-- == 0) {
            finish();
            return;
        }
        m_ops_left = 1 + pick(8);
        next_op();
    }

    // Then a check, then the next op.
    void then(std::function<void()> check) {
        m_p.call([this, check] {
            check();
            ++checks;
            if (::testing::Test::HasFailure()) {
                finish();  // one failure is enough; the rest would repeat it
                return;
            }
            next_op();
        });
    }

    void enter_editor(bool library) {
        if (m_in_editor && m_library_editor == library) return;
        if (m_in_editor) m_p.esc();
        if (library) {
            if (m_menu_row == 2) m_p.up();
            m_menu_row = 1;
        } else {
            if (m_menu_row == 1) m_p.down();
            m_menu_row = 2;
        }
        m_p.enter();
        m_in_editor = true;
        m_library_editor = library;
    }

    void next_op() {
        if (m_ops_left == 0) {
            unwind();
            return;
        }
        --m_ops_left;
        const bool library = pick(2) == 0;
        enter_editor(library);
        const int kind = pick(20);
        if (kind < 5) {
            undo_or_redo(library, false);
        } else if (kind < 8) {
            undo_or_redo(library, true);
        } else if (library) {
            library_command();
        } else {
            unit_command();
        }
    }

    void undo_or_redo(bool library, bool redo) {
        Model& m = model(library);
        const bool possible = redo ? m.pos + 1 < m.states.size() : m.pos > 0;
        if (redo) {
            m_p.redo();
        } else {
            m_p.undo();
        }
        if (possible) m.pos = redo ? m.pos + 1 : m.pos - 1;
        then([this, library, possible] {
            const Model& mm = model(library);
            EXPECT_EQ(now(library), mm.now());
            if (possible) {
                EXPECT_EQ(flag(library), mm.pos == 0 ? -1 : 1);
            }
        });
    }

    // A command typed: the data it leaves are the model's next state, when they changed.
    void after_command(bool library) {
        then([this, library] {
            Model& m = model(library);
            const std::string data = now(library);
            if (data == m.now()) return;
            m.states.resize(m.pos + 1);
            m.states.push_back(data);
            ++m.pos;
        });
    }

    // The picker's cursor onto a slot in use (RETURN chooses it), or ESC when there is none.
    void pick_unit() {
        std::vector<int> used;
        for (int s = 0; s < 16; ++s) {
            if (m_sys->units.slot_in_use(s)) used.push_back(s);
        }
        if (used.empty()) {
            m_p.esc();
            return;
        }
        const int slot = used[static_cast<std::size_t>(pick(static_cast<int>(used.size())))];
        for (int i = 0; i < slot; ++i) m_p.down();
        m_p.enter();
    }

    void library_command() {
        const Library& lib = m_sys->library;
        const int count = lib.next_entry() - SYSTEMSYM;
        // The cursor onto an entry of the first page.
        const int row = count > 0 ? pick(std::min(count, 16)) : 0;
        m_p.chr('t');
        for (int i = 0; i < row; ++i) m_p.down();
        SYMREC e;
        if (count > 0) lib.get_entry(static_cast<int16_t>(SYSTEMSYM + row), e);
        switch (pick(6)) {
            case 0:
                if (count > 0) m_p.chr('d').chr('Y');
                break;
            case 1:
                m_p.chr('i').text(fresh_name()).enter();
                pick_unit();
                break;
            case 2:
                m_p.chr('a').text(fresh_name()).enter();
                pick_unit();
                break;
            case 3:
                // An entry without a unit is not renamed (and asks nothing).
                if (count > 0 && e.PAT != -1) m_p.chr('R').text(fresh_name()).enter();
                break;
            case 4:
                if (count > 0) {
                    m_p.chr('u');
                    pick_unit();
                }
                break;
            default: {
                std::string list = "X";
                for (int i = 0, n = 1 + pick(3); i < n; ++i)
                    list += " ERROR PARTS : " + fresh_name();
                m_dir.write("err/list.err", list + "\r\n");
                m_p.chr('e').enter();
                break;
            }
        }
        after_command(true);
    }

    void unit_command() {
        const UnitStore& u = m_sys->units;
        const int slot = pick(16);
        m_p.chr('t');
        for (int i = 0; i < slot; ++i) m_p.down();
        const bool used = u.slot_in_use(slot);
        if (!used) {
            // SETUP, its pin editor moving the first pin to the right.
            m_p.chr('s').text(fresh_name()).enter().text(std::to_string(1 + pick(8))).enter();
            m_p.enter();
            for (int i = 0, n = 2 + pick(4); i < n; ++i) m_p.right();
            m_p.enter().esc();
        } else {
            switch (pick(3)) {
                case 0:  // EDIT: the pin under the cursor carried somewhere else
                    m_p.chr('e').enter();
                    for (int i = 0, n = 2 + pick(6); i < n; ++i) m_p.down();
                    m_p.enter().esc();
                    break;
                case 1:
                    m_p.chr('d');
                    if (m_sys->library.entries_using_unit(static_cast<int16_t>(slot)) > 0)
                        m_p.enter();
                    m_p.chr('Y');
                    break;
                default:
                    m_p.chr('r').text(fresh_name()).enter();
                    break;
            }
        }
        after_command(false);
    }

    // Everything undone, redone and undone again, each state checked on the way.
    void unwind() {
        m_unwind.clear();
        for (bool library : {true, false}) {
            const Model& m = model(library);
            for (std::size_t i = m.pos; i > 0; --i) m_unwind.push_back({library, false});
            for (std::size_t i = 0; i + 1 < m.states.size(); ++i)
                m_unwind.push_back({library, true});
            for (std::size_t i = 0; i + 1 < m.states.size(); ++i)
                m_unwind.push_back({library, false});
        }
        unwind_step();
    }
    void unwind_step() {
        if (m_unwind.empty()) {
            EXPECT_EQ(library_now(), m_library.states[0]);
            EXPECT_EQ(units_now(), m_units.states[0]);
            next_sequence();
            return;
        }
        const auto [library, redo] = m_unwind.front();
        m_unwind.erase(m_unwind.begin());
        enter_editor(library);
        Model& m = model(library);
        if (redo) {
            m_p.redo();
            ++m.pos;
        } else {
            m_p.undo();
            --m.pos;
        }
        m_p.call([this, library] {
            const Model& mm = model(library);
            EXPECT_EQ(now(library), mm.now());
            EXPECT_EQ(flag(library), mm.pos == 0 ? -1 : 1);
            ++checks;
            if (::testing::Test::HasFailure()) {
                finish();
                return;
            }
            unwind_step();
        });
    }

    void finish() {
        m_unwind.clear();
        m_sequences_left = 0;
        if (m_in_editor) m_p.esc();
        m_in_editor = false;
        // Back in the main menu: changes that no undo took back (or a command that reported
        // a change and changed nothing) are asked about.
        m_p.call([this] {
            m_p.esc();
            if (m_sys->main_menu.library_changed != -1) m_p.chr('N');
            if (m_sys->main_menu.units_changed != -1) m_p.chr('N');
        });
    }

    TempDir m_dir;
    ScriptedPlatform m_p;
    std::unique_ptr<System> m_sys;
    std::mt19937 m_rng;
    int m_sequences_left;
    int m_ops_left = 0;
    int m_names = 0;
    Model m_library, m_units;
    bool m_in_editor = false;
    bool m_library_editor = true;
    int m_menu_row = 1;
    std::vector<std::pair<bool, bool>> m_unwind;  // (library, redo)
};

// Eight runs of the program with seeds of their own, so that they run side by side.
class UndoProperty : public ::testing::TestWithParam<uint32_t> {};

TEST_P(UndoProperty, AnySequenceOfCommandsUndosAndRedosGivesTheModelsStates) {
    Driver d(GetParam(), 250);
    d.run();
    // Each sequence is checked after every step (its ops, then the unwinding).
    EXPECT_GT(d.checks, 2500);
    RecordProperty("checks", d.checks);
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoProperty, ::testing::Range<uint32_t>(1, 9));

}  // namespace
}  // namespace korv
