// Token reader: turns a text file into the words, numbers and punctuation marks of the
// family's command language. Words are looked up in the master library, so a word naming
// an entry comes back with the entry's kind and value.
#pragma once

#include <cstdint>
#include <string>

#include "store/symbol.h"
#include "store/textfile.h"

namespace korv {

// WEMTOKEN
class TokenReader {
  public:
    // Words are looked up in library.
    explicit TokenReader(const Library& library) : m_library(library) {}

    // Opens FNAME (a backslash counts as folder separator) and reads the first character
    // into the look-ahead; false when the file cannot be opened, is no regular file or is
    // longer than ERROR_LIST_MAX.
    bool TOKENINIT(const std::string& FNAME);
    // Takes the bytes of a file directly (tests, fuzzing).
    void token_init_bytes(const std::string& bytes);
    // The next token's kind; S := its text; TC := its value; SW := 1 when it is a word.
    SYMBOL_SET INSYMBOL(std::string& S, int16_t& TC, int16_t& SW);
    void TOKENCLOSE();
    // The next character upper-cased (a to z only), or 26 at the end of the file.
    uint8_t GETCHR();
    // How far reading has come in the file, and its size (for showing a long read's way).
    std::size_t position() const { return m_src.position(); }
    std::size_t size() const { return m_src.size(); }

  private:
    // Reads a word or a number starting at the look-ahead character.
    void IDENTIFIER(std::string& S, int16_t& SW, SYMBOL_SET& SCODE, int16_t& PCODE);

    const Library& m_library;
    TextReader m_src;
    uint8_t m_c = 26;  // the look-ahead character C
};

}  // namespace korv
