/*
 * Turns a LinkFile into s-expression text and back, and moves that text in and out of the data
 * folder. Saving builds the whole text in memory and hands it to the folder as one image. Loading
 * reads the bytes, then walks them with a SexprCursor, one list at a time, into a link that was
 * emptied first. The last two functions compare a loaded link with the current UnitStore, since a
 * slot may have been given another unit or other pins after the import.
 */
#include "kicad/link_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "kicad/kicad_mod.h"
#include "store/disk_copy.h"
#include "store/textfile.h"

namespace korv {

namespace {

// A link file holds the footprint files of up to 1,000 units.
constexpr std::size_t kLinkFileMax = std::size_t{256} << 20;

using Token = SexprCursor::Token;

bool number(const std::string& s, double& v) {
    // Without this test an empty text would pass as 0: strtod stops at its start, where the
    // terminating zero already stands. Trailing characters are refused by the test on end, so 2.54
    // passes and 2.54mm does not.
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return *end == '\0';
}

// The atoms of the rest of a list (no lists inside); false when it holds a list or ends.
bool atoms_of_list(SexprCursor& cur, std::vector<std::string>& out) {
    // The caller has already taken the opening parenthesis and the head atom, so for (pins 0 0 0
    // 2) out receives the four texts after pins.
    for (;;) {
        const Token t = cur.next();
        if (t == Token::close) return true;
        if (t != Token::atom) return false;
        out.emplace_back(cur.atom());
    }
}

}  // namespace

std::string link_file_bytes(const LinkFile& link) {
    std::size_t size = 64;
    for (const auto& [slot, u] : link.units)
        size += 256 + 8 * u.pins.size() + u.original.size() * 9 / 8;
    std::string out;
    out.reserve(size);
    out += "(korvlib_link (version 1) (pitch " + mm_text(link.pitch_mm) + ")\n";
    for (const auto& [slot, u] : link.units) {
        out += "  (unit " + std::to_string(slot) + " (name " + sexpr_quoted(u.name) +
               ") (library " + sexpr_quoted(u.library) + ") (footprint " +
               sexpr_quoted(u.footprint) + ")\n    (origin " + mm_text(u.origin_x_mm) + " " +
               mm_text(u.origin_y_mm) + ") (pins";
        for (const LOCATION& p : u.pins) {
            out += " " + std::to_string(p.X) + " " + std::to_string(p.Y);
        }
        // The original, most of the file, quoted straight into it.
        out += ")\n    (original ";
        append_sexpr_quoted(out, u.original);
        out += "))\n";
    }
    out += ")\n";
    return out;
}

// Returns true at the parenthesis that closes the outer list. On failure link keeps whatever was
// read before the error, so callers must go by the result.
bool parse_link_file(std::string_view bytes, LinkFile& link, std::string& error) {
    link = LinkFile{};
    SexprCursor cur(bytes);
    if (cur.next() != Token::open || cur.next() != Token::atom || cur.atom() != "korvlib_link") {
        error = "it is not a link file of korvlib";
        return false;
    }
    for (;;) {
        Token t = cur.next();
        if (t == Token::close) return true;
        if (t != Token::open || cur.next() != Token::atom) {
            error = "it is not a link file of korvlib (an item that is not a list)";
            return false;
        }
        const std::string head(cur.atom());
        if (head == "pitch") {
            std::vector<std::string> v;
            // The range test is written as a negation so that a NaN, which strtod accepts and
            // which fails both comparisons, is refused too.
            if (!atoms_of_list(cur, v) || v.size() != 1 || !number(v[0], link.pitch_mm) ||
                !(link.pitch_mm > 0 && link.pitch_mm < 1000)) {
                error = "its pitch is not a length in millimetres";
                return false;
            }
        } else if (head == "unit") {
            if (cur.next() != Token::atom) {
                error = "a unit without a slot";
                return false;
            }
            // The range is tested while the slot is still a long, so the cast to int further down
            // cannot change its value.
            const long slot = std::strtol(std::string(cur.atom()).c_str(), nullptr, 10);
            if (slot < 0 || slot >= UINXMAX) {
                error = "a unit slot outside 0 to 999";
                return false;
            }
            LinkedUnit u;
            for (;;) {
                t = cur.next();
                if (t == Token::close) break;
                if (t != Token::open || cur.next() != Token::atom) {
                    error = "a unit item that is not a list";
                    return false;
                }
                const std::string item(cur.atom());
                std::vector<std::string> v;
                // Every item of a unit must be a flat list of atoms, even one with an unknown
                // head. An item whose head or atom count matches no branch below is passed over,
                // and its field keeps the default.
                if (!atoms_of_list(cur, v)) {
                    error = "the unit item " + item + " does not close";
                    return false;
                }
                if (item == "name" && v.size() == 1) {
                    u.name = v[0];
                } else if (item == "library" && v.size() == 1) {
                    u.library = v[0];
                } else if (item == "footprint" && v.size() == 1) {
                    u.footprint = v[0];
                } else if (item == "original" && v.size() == 1) {
                    u.original = v[0];
                } else if (item == "origin" && v.size() == 2) {
                    if (!number(v[0], u.origin_x_mm) || !number(v[1], u.origin_y_mm)) {
                        error = "a unit's origin is not a position";
                        return false;
                    }
                } else if (item == "pins" && v.size() % 2 == 0 && v.size() <= 2 * 255) {
                    // Atoms are taken in pairs, so 0 0 0 2 gives the pins (0, 0) and (0, 2). The
                    // limit of 255 pairs keeps the count within the single byte that
                    // pins_unchanged compares it with.
                    for (std::size_t i = 0; i < v.size(); i += 2) {
                        const long x = std::strtol(v[i].c_str(), nullptr, 10);
                        const long y = std::strtol(v[i + 1].c_str(), nullptr, 10);
                        if (x < 0 || x > 255 || y < 0 || y > 255) {
                            error = "a unit's pin is not a grid point";
                            return false;
                        }
                        u.pins.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y)});
                    }
                }
            }
            // A slot listed twice keeps the later unit.
            link.units[static_cast<int>(slot)] = std::move(u);
        } else if (!cur.skip_list()) {
            // Unknown lists are skipped whole, nested lists included; the version item also ends
            // up here, so its number is not looked at.
            error = cur.error();
            return false;
        }
    }
}

bool load_link_file(const DataFolder& folder, LinkFile& link, std::string& error) {
    link = LinkFile{};
    struct stat st {};
    // Only a missing name counts as no link file. Links are not followed, so a symbolic link with
    // no target still counts as present and goes on to the read, as does any other stat error.
    if (::fstatat(folder.descriptor(), kLinkFileName, &st, AT_SYMLINK_NOFOLLOW) != 0 &&
        errno == ENOENT) {
        return true;
    }
    std::string bytes;
    FileRefusal refusal;
    if (!folder.read(kLinkFileName, kLinkFileMax, bytes, &refusal)) {
        error = std::string(kLinkFileName) + " cannot be read";
        return false;
    }
    if (!parse_link_file(bytes, link, error)) {
        error = std::string(kLinkFileName) + ": " + error;
        return false;
    }
    return true;
}

bool save_link_file(const DataFolder& folder, const LinkFile& link, std::string& error) {
    // The data files' careful writer: the old file stays whole until the new one is.
    SaveReport report;
    const FileImage image{kLinkFileName, link_file_bytes(link)};
    if (folder.replace(std::span<const FileImage>(&image, 1), &report)) return true;
    error = std::string(kLinkFileName) + " could not be written" +
            (report.reason.empty() ? "" : ": " + report.reason);
    return false;
}

const LinkedUnit* linked_unit(const LinkFile& link, const UnitStore& units, int slot) {
    const auto it = link.units.find(slot);
    // The slot range is tested before the unit store is asked about it. The pointer returned at
    // the end points into link.units, so it holds only while that entry stays in the map.
    if (it == link.units.end() || slot < 0 || slot >= UINXMAX) return nullptr;
    if (!units.slot_in_use(slot) || units.slot_name(slot) != it->second.name) return nullptr;
    return &it->second;
}

bool pins_unchanged(const LinkedUnit& linked, const UnitStore& units, int slot) {
    const uint8_t* rec = units.record_of_slot(static_cast<int16_t>(slot));
    // Byte 0 of the record is compared as the pin count first, so the loop below reads no pairs
    // beyond that count.
    if (rec == nullptr || rec[0] != linked.pins.size()) return false;
    for (std::size_t k = 0; k < linked.pins.size(); ++k) {
        // Coordinate pairs start at byte 8, so pin 1 is at bytes 10 and 11. Pins are compared by
        // position: the same points in another order count as changed.
        if (rec[8 + 2 * k] != linked.pins[k].X || rec[9 + 2 * k] != linked.pins[k].Y) return false;
    }
    return true;
}

}  // namespace korv
