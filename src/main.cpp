// korvlib: the library editor on the real window.
#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_platform.h"
#include "shell/system.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(korv::help_text(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("korvlib %s\n", KORV_VERSION);
            return 0;
        }
        std::fprintf(stderr, "korvlib: ignoring argument '%s' (the editor takes none)\n", argv[i]);
    }
    korv::SdlPlatform platform;
    korv::System sys(platform);
    return korv::run_program(sys);
}
