// A small reader of s-expressions as KiCad writes them: lists in parentheses, strings in
// double quotes (with \" and \\), and bare words and numbers; for reading exported
// footprints back.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace korv::test {

struct Sexpr {
    bool is_list = false;
    bool quoted = false;
    std::string atom;          // a word, a number or a string's text
    std::vector<Sexpr> items;  // the elements of a list

    // The head word of a list, "" for an atom or an empty list.
    std::string head() const { return is_list && !items.empty() ? items[0].atom : ""; }
    // The lists among the items whose head is name.
    std::vector<const Sexpr*> all(const std::string& name) const {
        std::vector<const Sexpr*> out;
        for (const Sexpr& i : items) {
            if (i.head() == name) out.push_back(&i);
        }
        return out;
    }
    // The one list with that head; throws when there is none or more than one.
    const Sexpr& one(const std::string& name) const {
        const auto found = all(name);
        if (found.size() != 1) {
            throw std::runtime_error("expected one (" + name + "), found " +
                                     std::to_string(found.size()));
        }
        return *found[0];
    }
    double number(std::size_t i) const { return std::stod(items.at(i).atom); }
};

class SexprReader {
  public:
    explicit SexprReader(const std::string& text) : m_text(text) {}

    // The whole text as one expression; throws on anything else.
    Sexpr read_all() {
        Sexpr e = read();
        skip_blanks();
        if (m_pos != m_text.size()) throw std::runtime_error("text after the expression");
        return e;
    }

  private:
    void skip_blanks() {
        while (m_pos < m_text.size() &&
               std::string(" \t\r\n").find(m_text[m_pos]) != std::string::npos)
            ++m_pos;
    }

    Sexpr read() {
        skip_blanks();
        if (m_pos >= m_text.size()) throw std::runtime_error("the text ends inside an expression");
        Sexpr e;
        const char c = m_text[m_pos];
        if (c == '(') {
            ++m_pos;
            e.is_list = true;
            for (;;) {
                skip_blanks();
                if (m_pos >= m_text.size()) throw std::runtime_error("a list is not closed");
                if (m_text[m_pos] == ')') {
                    ++m_pos;
                    return e;
                }
                e.items.push_back(read());
            }
        }
        if (c == ')') throw std::runtime_error("a ) without its (");
        if (c == '"') {
            ++m_pos;
            e.quoted = true;
            for (;;) {
                if (m_pos >= m_text.size()) throw std::runtime_error("a string is not closed");
                const char s = m_text[m_pos++];
                if (s == '"') return e;
                if (s == '\\') {
                    if (m_pos >= m_text.size()) throw std::runtime_error("a string is not closed");
                    e.atom += m_text[m_pos++];
                } else {
                    e.atom += s;
                }
            }
        }
        while (m_pos < m_text.size() &&
               std::string(" \t\r\n()\"").find(m_text[m_pos]) == std::string::npos) {
            e.atom += m_text[m_pos++];
        }
        return e;
    }

    const std::string& m_text;
    std::size_t m_pos = 0;
};

}  // namespace korv::test
