#include "shell/system.h"

namespace korv {

const char* help_text() {
    return "korvlib - the KORVANEX library editor\n";
}

}  // namespace korv
