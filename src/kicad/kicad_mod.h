// The footprint files of KiCad (.kicad_mod, the s-expression format of KiCad 5 to 9) as
// far as a unit needs them: the footprint's name and each pad's number, kind, shape, centre,
// size and drill, with where each pad's text lies in the file so that it can be written
// again as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korv {

struct KicadPad {
    std::string number;  // as written ("1", "A3", "" for a hole without a number)
    std::string kind;    // thru_hole, np_thru_hole, smd or connect
    std::string shape;   // circle, rect, oval, roundrect, ... ("" when the file gives none)
    double x_mm = 0;     // the centre, relative to the footprint's origin; y runs down
    double y_mm = 0;
    double width_mm = 0;  // the copper's size ("size W H"), 0 when not given
    double height_mm = 0;
    double drill_mm = 0;  // the drill's diameter (its width for an oval drill), 0 for none
    // The pad's list in the file: text.substr(begin, end - begin) is "(pad ...)"; and its
    // "(at X Y [ANGLE])" list inside it (at_begin to at_end).
    std::size_t begin = 0, end = 0;
    std::size_t at_begin = 0, at_end = 0;
};

// The pads a footprint keeps: far more than a unit has pins (255) and than KiCad's largest
// stock footprints have, so that a hostile file of pads cannot take more memory than a
// small multiple of this.
constexpr std::size_t KICAD_PADS_KEPT = 4096;

struct KicadFootprint {
    std::string name;               // the name the file gives itself
    std::vector<KicadPad> pads;     // the first KICAD_PADS_KEPT pads
    std::size_t pads_not_kept = 0;  // pads read after those
};

// Reads the text of one .kicad_mod file: a list headed "footprint" (KiCad 6 on) or
// "module" (KiCad 5). Nothing, with the reason in error, for a text that is not one: a
// list that does not close, a pad without a number, a kind or a position. The reader goes
// through the text once and keeps nothing but the pads, so that the memory it takes stays
// a small multiple of the file (most of it the pads' numbers).
std::optional<KicadFootprint> read_kicad_footprint(std::string_view text, std::string& error);

// The largest .kicad_mod file read; KiCad's biggest footprints (large BGAs with 3D models
// named) stay far below it.
constexpr std::size_t KICAD_MOD_MAX = std::size_t{8} << 20;

// A length in millimetres as KiCad writes it: at most six decimals, no trailing zeros.
std::string mm_text(double mm);
// A text as a quoted string of the s-expression format: " and \ escaped, a newline as \n,
// a carriage return as \r and a tab as \t.
std::string sexpr_quoted(std::string_view s);
// The same, added to the end of out.
void append_sexpr_quoted(std::string& out, std::string_view s);

// An outside text (a pad number, a file name, a footprint name) as it may reach a terminal:
// in double quotes, '"' and '\' escaped, control bytes and bytes above 126 as \xNN, a text
// longer than 64 bytes cut there with "..." before the closing quote. The one place the
// KiCad layer quotes.
std::string quoted_text(std::string_view text);

// A reader of s-expression text, one token at a time, used by the footprint reader and the
// link file: nothing is kept but the position.
class SexprCursor {
  public:
    enum class Token { open, close, atom, end, bad };
    explicit SexprCursor(std::string_view text) : m_text(text) {}

    // The next token; an atom's text (unquoted, escapes resolved) in atom(), valid until the
    // next token is read (it points into the text unless an escape had to be resolved).
    // bad: a quoted text that does not end, with the reason in error().
    Token next();
    std::string_view atom() const { return m_atom; }
    bool quoted() const { return m_quoted; }
    // Skips the rest of the list whose "(" was the last open token read; false when the
    // text ends first or a quoted text in it does not end.
    bool skip_list();
    // Skips on until open lists have closed (open of them open now), refusing lists that
    // nest deeper than deepest from there; false with error() set.
    bool skip_lists(int open, int deepest);
    std::size_t position() const { return m_pos; }
    // Where the last token read began.
    std::size_t token_start() const { return m_start; }
    const std::string& error() const { return m_error; }

  private:
    // Part of every token: kept in next() (a call of its own cost a tenth of the reading).
    [[gnu::always_inline]] inline void skip_blanks();
    // The rest of a quoted text that holds an escape, from after its quote; kept out of
    // next() so that the common tokens take a short path.
    [[gnu::noinline]] Token escaped_atom();
    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_start = 0;
    std::string_view m_atom;
    std::string m_unescaped;  // an atom whose escapes were resolved
    bool m_quoted = false;
    std::string m_error;
};

}  // namespace korv
