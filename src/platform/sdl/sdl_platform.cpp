#include "platform/sdl/sdl_platform.h"

#include <cstdio>

namespace korv {

SdlPlatform::SdlPlatform() = default;
SdlPlatform::~SdlPlatform() = default;
bool SdlPlatform::open_display() { return false; }
void SdlPlatform::close_display() {}
void SdlPlatform::wait_input(int) {}
void SdlPlatform::delay_ms(int) {}
uint64_t SdlPlatform::now_ms() { return 0; }
void SdlPlatform::console_write(const std::string& text) { std::fputs(text.c_str(), stdout); }
void SdlPlatform::console_clear() {}
PrinterPort& SdlPlatform::printer() { return m_printer; }

}  // namespace korv
