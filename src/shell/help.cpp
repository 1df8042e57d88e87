/*
 * Supplies the command-line help as one fixed text, written out by hand rather than built from the
 * commands or key handling, so a changed command, key or file name has to be changed here as well.
 */
#include "shell/system.h"

namespace korv {

// One screen (at most 24 lines of 80 columns) for korvlib --help.
const char* help_text() {
    // The adjacent literals join into one string with static lifetime, so a caller may keep the
    // pointer and must not free it. Each piece carries its own \n; without it two lines would run
    // together. The text already fills 24 lines, the two blank ones included, so a new line has to
    // replace or share an existing one. The sentence about answering Y rests on
    // MainMenu::exit_questions, which asks separately for the library and the units.
    return "korvlib - the KORVANEX library editor\n"
           "\n"
           "Keeps the part-type library and the units (pin patterns) that the KORVANEX\n"
           "layout programs read: tezo.sys system file, tezo.lib library, tezo.unt units,\n"
           "tezo.nam unit names; error lists (*.err) in the work folder tezo.sys names.\n"
           "\n"
           "Usage: korvlib [DIR]            edit the data set in DIR (default: here)\n"
           "       korvlib init [DIR]       write a new data set: reserved words, no parts\n"
           "       korvlib check [DIR] [--format json]         find what does not fit\n"
           "       korvlib list library|units [DIR] [-o FILE]  the printed list as text\n"
           "       korvlib export kicad [DIR] -o OUT.pretty  grid 1.27 mm (export --help)\n"
           "       korvlib export csv|equ [DIR] -o FILE    korvlib import kicad LIB [DIR]\n"
           "       korvlib --help   this text;   korvlib --version   the version\n"
           "Keys:  cursor keys move   RETURN chooses   ESC goes back   F12 quits a menu\n"
           "       Page Down = ROLL UP  Page Up = ROLL DOWN  Insert = INS  Delete = DEL\n"
           "       letters: the commands shown in the menus (T L S D E R I A U)\n"
           "       in the lists: F find, F3 find again, Home/End first/last, the wheel\n"
           "       Alt+Enter full screen   Ctrl+F5 screenshot (to the pictures folder)\n"
           "       Ctrl+F11 sharp / whole-multiple scaling   Ctrl+F12 square / 4:3 pixels\n"
           "Mouse: captured by a click in the window (the click does nothing else);\n"
           "       Ctrl+F10 or the middle button releases it.\n"
           "Files are rewritten only when you answer Y at the exit questions.\n"
           "Printer: KORVANEX_PRINTER=file:PATH appends the listings to PATH, =none\n"
           "       switches printing off; else the desktop's printer (LPDEST, PRINTER).\n";
}

}  // namespace korv
