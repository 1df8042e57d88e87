/*
 * Queues typed keys in order for two readers: pop takes a whole entry, console_read splits a key
 * without a character over two calls.
 */
#include "platform/keyboard_buffer.h"

namespace korv {

void KeyboardBuffer::push(uint8_t key, uint8_t ch) {
    if (m_keys.size() >= kCapacity) return;
    m_keys.push_back(KeyEntry{key, ch});
}

KeyEntry KeyboardBuffer::pop() {
    if (m_keys.empty()) return KeyEntry{};
    KeyEntry e = m_keys.front();
    m_keys.pop_front();
    return e;
}

void KeyboardBuffer::clear() {
    m_keys.clear();
    // A half-read key goes too, or the next console_read would still return its code.
    m_console_pending = false;
}

uint8_t KeyboardBuffer::console_read() {
    if (m_console_pending) {
        m_console_pending = false;
        return m_console_second;
    }
    if (m_keys.empty()) return 0;
    KeyEntry e = pop();
    if (e.ch != 0) return e.ch;
    m_console_pending = true;
    m_console_second = e.key;
    return 0;
}

}  // namespace korv
