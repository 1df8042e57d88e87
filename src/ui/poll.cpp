/*
 * Takes a recorded pointer event or a waiting key, clearing that source only when it had something
 * to give.
 */
#include "ui/poll.h"

#include "shell/system.h"

namespace korv {

PollEvent take_event(System& sys) {
    MOUSEN& m = sys.mousen;
    PollEvent e{m.MSSIGTYPE, m.MSSIGCURPOSX, m.MSSIGCURPOSY};
    if (e.bits != 0) m.clear_event();
    return e;
}

uint16_t take_key(System& sys) {
    uint16_t code = sys.keylib.INKEY();
    if (code != 0) sys.keylib.KEYCLEAR();
    return code;
}

}  // namespace korv
