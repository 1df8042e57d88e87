// The real window: SDL2.
#pragma once

#include "platform/platform.h"

namespace korv {

class SdlPlatform : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    bool open_display() override;
    void close_display() override;
    void wait_input(int timeout_ms) override;
    void delay_ms(int ms) override;
    uint64_t now_ms() override;
    void console_write(const std::string& text) override;
    void console_clear() override;
    PrinterPort& printer() override;

private:
    MemoryPrinterPort m_printer;
};

}  // namespace korv
