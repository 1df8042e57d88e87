#include "shell/system.h"

namespace korv {

// One screen (at most 24 lines of 80 columns) for korvlib --help.
const char* help_text() {
    return "korvlib - the KORVANEX library editor\n"
           "Keeps the part-type library and the units (pin patterns) that the KORVANEX\n"
           "layout programs read: tezo.sys system file, tezo.lib library, tezo.unt units,\n"
           "tezo.nam unit names; error lists (*.err) in the work folder tezo.sys names.\n"
           "Usage: korvlib [DIR]            edit the data set in DIR (default: here)\n"
           "       korvlib init [DIR]       write a new data set: reserved words, no parts\n"
           "       korvlib check [DIR] [--format json]         find what does not fit\n"
           "       korvlib list library|units [DIR] [-o FILE]  the printed list as text\n"
           "       korvlib export kicad [DIR] -o OUT.pretty [--pitch|--drill|--pad MM]\n"
           "       korvlib export csv [DIR] -o FILE.csv        the library as a table\n"
           "       korvlib --help   this text;   korvlib --version   the version\n"
           "Keys:  cursor keys move   RETURN chooses   ESC goes back   F12 quits a menu\n"
           "       Page Down = ROLL UP  Page Up = ROLL DOWN  Insert = INS  Delete = DEL\n"
           "       letters: the commands shown in the menus (T L S D E R I A U)\n"
           "       in the lists: F find, F3 find again, Home/End first/last, the wheel\n"
           "       Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo (all the run's changes)\n"
           "       Alt+Enter full screen   Ctrl+F5 screenshot (to the pictures folder)\n"
           "       Ctrl+F11 sharp / whole-multiple scaling   Ctrl+F12 square / 4:3 pixels\n"
           "Mouse: captured by a click in the window, freed by Ctrl+F10 or middle button\n"
           "Files are rewritten only on Y at the exit questions; after N they are kept in\n"
           "  ~/.local/state/korvlib/backup/discarded-DATE/ (the newest 20 sets): copy\n"
           "  tezo.lib (or tezo.nam and tezo.unt) from there to the data folder to go back.\n"
           "Printer: KORVANEX_PRINTER=file:PATH appends the listings to PATH, =none\n"
           "       switches printing off; else the desktop's printer (LPDEST, PRINTER).\n";
}

}  // namespace korv
