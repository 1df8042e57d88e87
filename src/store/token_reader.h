// Token reader: turns a text file into the words, numbers and punctuation marks of the
// family's command language. Words are looked up in the master library, so a word naming
// an entry comes back with the entry's kind and value.
#pragma once

#include <cstdint>
#include <string>

#include "store/library.h"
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
    bool open_token_file(const std::string& FNAME);  // TOKENINIT
    // Why the last open_token_file failed.
    const FileRefusal& refusal() const { return m_src.refusal(); }
    // Takes the bytes of a file directly (tests, fuzzing).
    void token_init_bytes(const std::string& bytes);
    // The next token's kind; text := its text; value := its value; is_word := 1 when it is
    // a word.
    SYMBOL_SET next_token(std::string& text, int16_t& value, int16_t& is_word);  // INSYMBOL
    void close_token_file();                                                     // TOKENCLOSE
    // The next character upper-cased (a to z only), or 26 at the end of the file.
    uint8_t next_char();  // GETCHR
    // How far reading has come in the file, and its size (for showing a long read's way).
    std::size_t position() const { return m_src.position(); }
    std::size_t size() const { return m_src.size(); }

  private:
    // Reads a word or a number starting at the look-ahead character.
    void read_word(std::string& text, int16_t& is_word, SYMBOL_SET& kind,
                   int16_t& code);  // IDENTIFIER

    const Library& m_library;
    TextReader m_src;
    uint8_t m_c = 26;  // the look-ahead character C
};

// Why the error-list import could never match a library name, or "" when it can: a part
// name is read from an error list as a token, upper case, of letters, digits and "_", "-",
// "/" after a first letter, digit, "+" or "-", or as a single mark.
std::string why_import_never_matches(const std::string& name);

}  // namespace korv
