// The main menu: the program's main loop, its dispatch, the title band and the exit
// questions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace korv {

struct System;

// Base name of the unit file (tezo.unt).
inline const std::string IDSTR = "tezo";

// SYSMODE: the main menu's entry numbers.
constexpr int WEMTOP = 0, WEMLIBEDIT = 1, WEMUNITEDIT = 2, WEMLIBLIST = 3, WEMUNITLIST = 4,
              WEMFINE = 5, WEMEND = 6;

class MainMenu {
public:
    explicit MainMenu(System& sys) : m_sys(sys) {}

    // Runs until the operator leaves; returns EXT.
    int16_t WEMMAINMENU();
    // Draws the title band (all of it when FIRSTONE is set, else only the counters).
    void STATBOX();

    // The change flags of the run (-1 nothing reported, 1 changed).
    int16_t LIBRARYFLAG = -1;
    int16_t UNITFLAG = -1;

    // Observers for tests and tools: called at every pass of the menu's poll loop, and the
    // number of exit questions answered YES so far.
    std::function<void()> on_poll;
    int yes_answers = 0;

private:
    int16_t EXECSELECT(int Y);
    void MENUDSP(int T, int SW);
    void MENUBAR(int T, int L);
    void MENUDISP();
    void MOVECURSOL();
    void select();
    void message(const std::string& text);
    int question(const std::string& text);
    bool exit_questions();

    System& m_sys;
    int CY = 1;
    int OY = 1;
    int16_t EXT = -1;
    bool ESCAPE = false;
};

}  // namespace korv
