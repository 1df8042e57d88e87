#include "shell/system.h"

namespace korv {

int run_program(System& sys) {
    (void)sys;
    return 0;
}

}  // namespace korv
