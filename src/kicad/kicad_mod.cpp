#include "cli/kicad_mod.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace korv {

namespace {

// Lists nest this deep at most; KiCad's own files stay below 10.
constexpr int kDeepest = 64;

// One item: an atom (quoted or not) or a list of items.
struct Node {
    bool list = false;
    std::string atom;
    std::vector<Node> items;

    // The head of a list: its first item when that is an atom.
    const std::string& head() const {
        static const std::string none;
        return list && !items.empty() && !items[0].list ? items[0].atom : none;
    }
    const Node* child(const char* name) const {
        for (const Node& n : items) {
            if (n.head() == name) return &n;
        }
        return nullptr;
    }
};

class Reader {
  public:
    explicit Reader(std::string_view text) : m_text(text) {}

    bool read(Node& out, std::string& error) {
        skip_blanks();
        if (m_pos >= m_text.size() || m_text[m_pos] != '(') {
            error = "it does not begin with a list";
            return false;
        }
        if (!item(out, 0, error)) return false;
        return true;
    }

  private:
    void skip_blanks() {
        while (m_pos < m_text.size() && static_cast<unsigned char>(m_text[m_pos]) <= 32) ++m_pos;
    }

    bool item(Node& out, int depth, std::string& error) {
        const char c = m_text[m_pos];
        if (c == '(') {
            if (depth >= kDeepest) {
                error = "lists nest deeper than " + std::to_string(kDeepest);
                return false;
            }
            ++m_pos;
            out.list = true;
            for (;;) {
                skip_blanks();
                if (m_pos >= m_text.size()) {
                    error = "a list does not close before the end of the file";
                    return false;
                }
                if (m_text[m_pos] == ')') {
                    ++m_pos;
                    return true;
                }
                out.items.emplace_back();
                if (!item(out.items.back(), depth + 1, error)) return false;
            }
        }
        if (c == ')') {
            error = "a ) closes no list";
            return false;
        }
        if (c == '"') {
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size()) {
                    error = "a quoted text does not end before the end of the file";
                    return false;
                }
                char d = m_text[m_pos++];
                if (d == '"') return true;
                if (d == '\\' && m_pos < m_text.size()) {
                    d = m_text[m_pos++];
                    if (d == 'n') d = '\n';
                    if (d == 't') d = '\t';
                }
                out.atom += d;
            }
        }
        while (m_pos < m_text.size()) {
            const char d = m_text[m_pos];
            if (static_cast<unsigned char>(d) <= 32 || d == '(' || d == ')' || d == '"') break;
            out.atom += d;
            ++m_pos;
        }
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// A number as KiCad writes one: a decimal with an optional sign, point and exponent.
bool number_of(const Node& n, double& value) {
    if (n.list || n.atom.empty()) return false;
    char* end = nullptr;
    value = std::strtod(n.atom.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(value);
}

}  // namespace

std::optional<KicadFootprint> read_kicad_footprint(std::string_view text, std::string& error) {
    auto root = std::make_unique<Node>();
    if (!Reader(text).read(*root, error)) return std::nullopt;
    const std::string& head = root->head();
    if (head != "footprint" && head != "module") {
        error = "it is not a footprint (its list is headed '" + head + "')";
        return std::nullopt;
    }
    KicadFootprint fp;
    if (root->items.size() < 2 || root->items[1].list) {
        error = "the footprint has no name";
        return std::nullopt;
    }
    fp.name = root->items[1].atom;
    for (std::size_t i = 2; i < root->items.size(); ++i) {
        const Node& p = root->items[i];
        if (p.head() != "pad") continue;
        const std::string where = "pad " + std::to_string(fp.pads.size() + 1) + " of the file";
        if (p.items.size() < 3 || p.items[1].list || p.items[2].list) {
            error = where + " has no number or no kind";
            return std::nullopt;
        }
        KicadPad pad;
        pad.number = p.items[1].atom;
        pad.kind = p.items[2].atom;
        const Node* at = p.child("at");
        if (at == nullptr || at->items.size() < 3 || !number_of(at->items[1], pad.x_mm) ||
            !number_of(at->items[2], pad.y_mm)) {
            error = where + " (number '" + pad.number + "') has no position";
            return std::nullopt;
        }
        fp.pads.push_back(pad);
    }
    return fp;
}

}  // namespace korv
