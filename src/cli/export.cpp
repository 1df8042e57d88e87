#include "cli/export.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <set>
#include <unordered_set>

#include "kicad/kicad_import.h"
#include "kicad/link_file.h"
#include "store/disk_copy.h"
#include "store/unit_geometry.h"

namespace korv {

namespace {

// The editor draws a unit's outline 5 pixels outside its pins, on a grid of 9 pixels; the
// silkscreen outline keeps that margin, and at least this much room beside the pads.
constexpr double kOutlineMargin = 5.0 / 9.0;  // grid steps
constexpr double kSilkToPad_mm = 0.2;
constexpr double kSilkWidth_mm = 0.12;
constexpr double kCourtyardGap_mm = 0.25;
constexpr double kCourtyardWidth_mm = 0.05;
// Grid that the rectangles' corners are rounded to; pad centres are not rounded to it, so the pins
// keep their exact pitch.
constexpr double kLineGrid_mm = 0.01;  // silkscreen, fabrication and courtyard lines
constexpr double kFabWidth_mm = 0.1;
constexpr double kTextSize_mm = 1.0;
constexpr double kTextThickness_mm = 0.15;
// The smallest pad and drill the size rule gives: pins closer than that overlap, and are
// said to.
constexpr double kSmallestPad_mm = 0.5;
constexpr double kSmallestDrill_mm = 0.3;

// Indexed by an entry's TYP in library_csv, so the order is part of the meaning: a name put in the
// middle would relabel the types after it. A TYP of 30 or more has no name here and is written as
// its number.
const char* const kKindNames[] = {
    "PLUS",     "MINUS",    "STAR",       "SLASH",     "ANPASUND", "PARSENT",
    "QUESTION", "PERIOD",   "COMMA",      "SEMICOLON", "COLON",    "ARROW",
    "DPERIOD",  "EQUAL",    "LPAREN",     "RPAREN",    "LLPAREN",  "RLPAREN",
    "LBRACKET", "RBRACKET", "COMMENTSYM", "STRINGSYM", "EOFSYM",   "IDSYM",
    "LABELSYM", "CHARSYM",  "NUMERICSYM", "CAMCOM",    "CAMPAT",   "UNKNOWN",
};

// Written as plain ASCII ranges, so the result does not depend on the locale. '/' is not among
// them, so a name built from these characters cannot lead into another folder.
bool safe_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '+';
}

// Changes only A to Z. footprint_names compares names in this form, because two files whose names
// differ only in case would be one file on a file system that ignores case.
std::string lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A text in double quotes for a KiCad file: '"' and '\' escaped, bytes outside printable
// ASCII (the file is UTF-8, the names may be of another code) as "_".
std::string kicad_string(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u >= 32 && u < 127) {
            out += c;
        } else {
            // One "_" for each byte, so a letter that takes two bytes in UTF-8 becomes two;
            // control characters, line ends included, go the same way.
            out += '_';
        }
    }
    return out + "\"";
}

// A pin's position in grid steps; it becomes millimetres only when multiplied by the pitch.
struct Pin {
    int x;
    int y;
};

// The order of the result matters: pin k becomes pad k + 1 in the footprint and in the overlap
// message. An empty result means either no record for the slot or a record with no pins, and
// callers treat both alike.
std::vector<Pin> unit_pins(const DataSet& data, int slot) {
    std::vector<Pin> pins;
    const uint8_t* rec = data.units.record_of_slot(static_cast<int16_t>(slot));
    if (rec == nullptr) return pins;
    // Byte 0 of the record is the pin count, and the x, y pairs begin at byte 8: the third pin (k
    // = 2) is in bytes 12 and 13.
    for (int k = 0; k < rec[0]; ++k) pins.push_back({rec[8 + 2 * k], rec[9 + 2 * k]});
    return pins;
}

std::string at(double x, double y) {
    return "(at " + mm_text(x) + " " + mm_text(y) + ")";
}

std::string rect_lines(double x0, double y0, double x1, double y1, const char* layer,
                       double width) {
    const double xs[] = {x0, x1, x1, x0};
    const double ys[] = {y0, y0, y1, y1};
    std::string out;
    for (int i = 0; i < 4; ++i) {
        // The last corner joins back to the first (3 + 1 becomes 0), which closes the rectangle.
        const int j = (i + 1) % 4;
        out += "  (fp_line (start " + mm_text(xs[i]) + " " + mm_text(ys[i]) + ") (end " +
               mm_text(xs[j]) + " " + mm_text(ys[j]) + ") (layer \"" + layer + "\") (width " +
               mm_text(width) + "))\n";
    }
    return out;
}

// Quotes a field only when it holds a comma, a quote or a line end, or has a blank at either end,
// which some readers would trim. A quote inside is doubled: a"b becomes "a""b". An empty field
// stays empty, without quotes.
std::string csv_field(const std::string& s) {
    const bool quote = s.find_first_of(",\"\r\n") != std::string::npos ||
                       (!s.empty() && (s.front() == ' ' || s.back() == ' '));
    if (!quote) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// Different unit names can give the same result ("A/B" and "A B" both become "A_B");
// footprint_names sorts that out. A name with nothing left but dots and underscores, an empty one
// included, gives way to the slot number, which also rules out "." and ".." as names.
std::string footprint_base_name(const std::string& unit_name, int slot) {
    std::string out;
    for (char c : unit_name) out += safe_char(c) ? c : '_';
    if (out.find_first_not_of("._") == std::string::npos) return "unit_" + std::to_string(slot);
    return out;
}

std::map<int, std::string> footprint_names(const DataSet& data, const LinkFile* link) {
    std::map<int, std::string> names;
    std::set<std::string> taken;  // in lower case
    for (int s = 0; s < UINXMAX; ++s) {
        if (!data.units.slot_in_use(s) || unit_pins(data, s).empty()) continue;
        const LinkedUnit* linked = link != nullptr ? linked_unit(*link, data.units, s) : nullptr;
        // A KiCad name is kept as it is (it named a file already) unless it cannot name one.
        const bool kicad_name =
            linked != nullptr && !linked->footprint.empty() && linked->footprint != "." &&
            linked->footprint != ".." &&
            std::none_of(linked->footprint.begin(), linked->footprint.end(),
                         [](char c) { return c == '/' || static_cast<unsigned char>(c) < 32; });
        const std::string base =
            kicad_name
                ? linked->footprint
                : footprint_base_name(linked ? linked->footprint : data.units.slot_name(s), s);
        std::string name = base;
        for (int k = 2; taken.count(lower(name)) != 0; ++k) name = base + "_" + std::to_string(k);
        taken.insert(lower(name));
        names[s] = name;
    }
    return names;
}

// Sizes not marked as given are starting values, which the closest pair of pins may reduce. The
// pad is settled before the drill, since the drill has to leave a ring inside it. When both are
// given they are returned as they are, and overlapping_pads is what reports a bad fit.
FootprintSizes pad_sizes(const DataSet& data, int slot, const FootprintSizes& given) {
    FootprintSizes sizes = given;
    if (sizes.pad_given && sizes.drill_given) return sizes;
    const std::vector<Pin> pins = unit_pins(data, slot);
    // Stays -1 with fewer than two pins, and the pad then keeps its starting size. Two pins on one
    // point give 0, which leads to the smallest pad.
    double closest = -1;
    for (std::size_t i = 0; i < pins.size(); ++i) {
        for (std::size_t j = i + 1; j < pins.size(); ++j) {
            const double dx = (pins[i].x - pins[j].x) * sizes.pitch_mm;
            const double dy = (pins[i].y - pins[j].y) * sizes.pitch_mm;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (closest < 0 || d < closest) closest = d;
        }
    }
    // Rounds down to 0.01 mm, so that rounding never eats into the clearance. The small addition
    // keeps a value already on the grid: 0.29 * 100 comes out just under 29 and would otherwise
    // drop to 0.28.
    auto down = [](double mm) { return std::floor(mm * 100 + 1e-6) / 100; };
    if (!sizes.pad_given && closest >= 0) {
        sizes.pad_mm =
            std::max(kSmallestPad_mm, std::min(sizes.pad_mm, down(closest - kPadClearance_mm)));
    }
    if (sizes.drill_given) {
        // A given drill wins over the spacing: the pad grows until the ring fits around the hole,
        // even if it then reaches its neighbour.
        sizes.pad_mm = std::max(sizes.pad_mm, sizes.drill_mm + 2 * kPadRing_mm);
    } else {
        sizes.drill_mm = std::max(kSmallestDrill_mm,
                                  std::min(sizes.drill_mm, down(sizes.pad_mm - 2 * kPadRing_mm)));
    }
    return sizes;
}

// Reports only the first pair found, in pin order, and returns an empty text when there is none.
// It takes its sizes from pad_sizes, as kicad_footprint does, so with the same arguments the
// message speaks of the pads that are written. Pads exactly one pad size apart do not count as
// overlapping.
std::string overlapping_pads(const DataSet& data, int slot, const FootprintSizes& given) {
    const FootprintSizes sizes = pad_sizes(data, slot, given);
    const std::vector<Pin> pins = unit_pins(data, slot);
    for (std::size_t i = 0; i < pins.size(); ++i) {
        for (std::size_t j = i + 1; j < pins.size(); ++j) {
            const double dx = (pins[i].x - pins[j].x) * sizes.pitch_mm;
            const double dy = (pins[i].y - pins[j].y) * sizes.pitch_mm;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < sizes.pad_mm) {
                return "pads " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                       " overlap (" + mm_text(d) + " mm apart, pads of " + mm_text(sizes.pad_mm) +
                       " mm)";
            }
        }
    }
    return "";
}

namespace {

// The pad of the original footprint numbered number (a pin's pad), or nullptr.
const KicadPad* original_pad(const KicadFootprint& fp, int number) {
    const std::string n = std::to_string(number);
    for (const KicadPad& p : fp.pads) {
        if (p.number == n && p.kind != "np_thru_hole") return &p;
    }
    return nullptr;
}

// The text of an original pad moved to (x, y), everything else of it as it was: its
// "(at ...)" list is written anew with the angle it had.
std::string moved_pad(std::string_view original, const KicadPad& pad, double x, double y) {
    const std::string_view at_list = original.substr(pad.at_begin, pad.at_end - pad.at_begin);
    SexprCursor cur(at_list);
    std::string angle;
    if (cur.next() == SexprCursor::Token::open && cur.next() == SexprCursor::Token::atom) {
        for (int i = 0; i < 3 && cur.next() == SexprCursor::Token::atom; ++i) {
            if (i == 2) angle = std::string(cur.atom());
        }
    }
    std::string out(original.substr(pad.begin, pad.at_begin - pad.begin));
    out += "(at " + mm_text(x) + " " + mm_text(y) + (angle.empty() ? "" : " " + angle) + ")";
    out += original.substr(pad.at_end, pad.end - pad.at_end);
    return out;
}

// The corner of the box (x0, y0)-(x1, y1) nearest to (x, y): its x and y.
std::pair<double, double> nearest_corner(double x0, double y0, double x1, double y1, double x,
                                         double y) {
    return {std::fabs(x - x0) <= std::fabs(x - x1) ? x0 : x1,
            std::fabs(y - y0) <= std::fabs(y - y1) ? y0 : y1};
}

std::string line(double xa, double ya, double xb, double yb, const char* layer, double width) {
    return "  (fp_line (start " + mm_text(xa) + " " + mm_text(ya) + ") (end " + mm_text(xb) + " " +
           mm_text(yb) + ") (layer \"" + layer + "\") (width " + mm_text(width) + "))\n";
}

}  // namespace

std::string kicad_footprint(const DataSet& data, int slot, const std::string& name,
                            const FootprintSizes& given, const LinkedUnit* linked) {
    if (linked != nullptr && pins_unchanged(*linked, data.units, slot)) return linked->original;
    std::optional<KicadFootprint> original;
    if (linked != nullptr) {
        std::string error;
        original = read_kicad_footprint(linked->original, error);
    }
    const FootprintSizes sizes = pad_sizes(data, slot, given);
    const double p = sizes.pitch_mm;
    const UnitGeometry g = slot_geometry(data.units, slot, p);
    // Where grid point (0, 0) lies: the footprint's origin, or where it lay in the original.
    const double ox = linked != nullptr ? linked->origin_x_mm : 0;
    const double oy = linked != nullptr ? linked->origin_y_mm : 0;
    const double x0 = ox + g.min_x_mm(), y0 = oy + g.min_y_mm();
    const double x1 = ox + g.max_x_mm(), y1 = oy + g.max_y_mm();
    // The pads: those of the original where it has one for the pin, else the size rule's.
    std::vector<std::string> pad_text;
    double half_pad = sizes.pad_mm / 2;
    for (const PinPlace& pin : g.pins) {
        const double x = ox + pin.x_mm, y = oy + pin.y_mm;
        const KicadPad* from = original ? original_pad(*original, pin.number) : nullptr;
        if (from != nullptr) {
            // A pin still where it was imported keeps its pad as it was (within the grid's
            // tolerance it may lie beside the grid point); a moved one is put on its point.
            const std::size_t k = static_cast<std::size_t>(pin.number - 1);
            const bool unmoved =
                k < linked->pins.size() && linked->pins[k].X == pin.x && linked->pins[k].Y == pin.y;
            pad_text.push_back("  " +
                               (unmoved
                                    ? linked->original.substr(from->begin, from->end - from->begin)
                                    : moved_pad(linked->original, *from, x, y)) +
                               "\n");
            half_pad = std::max(half_pad, std::max(from->width_mm, from->height_mm) / 2);
            continue;
        }
        pad_text.push_back("  (pad \"" + std::to_string(pin.number) + "\" thru_hole " +
                           (pin.number == 1 ? "rect" : "circle") + " " + at(x, y) + " (size " +
                           mm_text(sizes.pad_mm) + " " + mm_text(sizes.pad_mm) + ") (drill " +
                           mm_text(sizes.drill_mm) + ") (layers *.Cu *.Mask))\n");
    }
    const double silk = std::max(kOutlineMargin * p, half_pad + kSilkToPad_mm + kSilkWidth_mm / 2);
    const double crt_out = silk + kCourtyardGap_mm;
    auto down = [](double v) { return std::floor(v / kLineGrid_mm + 1e-9) * kLineGrid_mm; };
    auto up = [](double v) { return std::ceil(v / kLineGrid_mm - 1e-9) * kLineGrid_mm; };
    const double cx = (x0 + x1) / 2;
    const double cy = (y0 + y1) / 2;
    const std::string& unit_name = data.units.slot_name(slot);

    std::string out;
    out += "(footprint " + kicad_string(name) + " (version 20211014) (generator korvlib)\n";
    out += "  (layer \"F.Cu\")\n";
    out +=
        "  (descr " +
        kicad_string("KORVANEX unit " + std::to_string(slot) + " " + unit_name + ", " +
                     std::to_string(g.pins.size()) + " pins on a grid of " + mm_text(p) + " mm") +
        ")\n";
    out += "  (tags \"KORVANEX\")\n";
    out += "  (attr through_hole)\n";
    const std::string font = "    (effects (font (size " + mm_text(kTextSize_mm) + " " +
                             mm_text(kTextSize_mm) + ") (thickness " + mm_text(kTextThickness_mm) +
                             ")))\n";
    out += "  (fp_text reference \"REF**\" " + at(cx, down(y0 - crt_out) - kTextSize_mm) +
           " (layer \"F.SilkS\")\n" + font + "  )\n";
    out += "  (fp_text value " + kicad_string(unit_name) + " " +
           at(cx, up(y1 + crt_out) + kTextSize_mm) + " (layer \"F.Fab\")\n" + font + "  )\n";
    out +=
        "  (fp_text user \"${REFERENCE}\" " + at(cx, cy) + " (layer \"F.Fab\")\n" + font + "  )\n";
    // Lines on the 0.01 mm grid, rounded outwards.
    const double sx0 = down(x0 - silk), sy0 = down(y0 - silk), sx1 = up(x1 + silk),
                 sy1 = up(y1 + silk);
    out += rect_lines(sx0, sy0, sx1, sy1, "F.SilkS", kSilkWidth_mm);
    // Pin 1: on the silkscreen a corner mark outside the outline at the corner nearest to
    // it; on the fabrication layer that corner of the outline cut off.
    const PinPlace* first = g.pin1();
    const auto [kx, ky] =
        first != nullptr ? nearest_corner(sx0, sy0, sx1, sy1, ox + first->x_mm, oy + first->y_mm)
                         : std::make_pair(sx0, sy0);
    const double gap = kSilkWidth_mm * 2;
    const double mx = kx == sx0 ? kx - gap : kx + gap;
    const double my = ky == sy0 ? ky - gap : ky + gap;
    const double arm = std::min({1.0, (sx1 - sx0) / 2, (sy1 - sy0) / 2});
    out += line(mx, my, mx + (kx == sx0 ? arm : -arm), my, "F.SilkS", kSilkWidth_mm);
    out += line(mx, my, mx, my + (ky == sy0 ? arm : -arm), "F.SilkS", kSilkWidth_mm);
    const double cut = std::min({1.0, (sx1 - sx0) / 4, (sy1 - sy0) / 4});
    const double xs[] = {sx0, sx1, sx1, sx0};
    const double ys[] = {sy0, sy0, sy1, sy1};
    std::vector<std::pair<double, double>> fab;
    for (int i = 0; i < 4; ++i) {
        if (xs[i] == kx && ys[i] == ky) {
            const int prev = (i + 3) % 4, next = (i + 1) % 4;
            auto toward = [&](int j) {
                const double dx = xs[j] - xs[i], dy = ys[j] - ys[i];
                const double len = std::hypot(dx, dy);
                return std::make_pair(down(xs[i] + dx / len * cut + 0.005),
                                      down(ys[i] + dy / len * cut + 0.005));
            };
            fab.push_back(toward(prev));
            fab.push_back(toward(next));
        } else {
            fab.emplace_back(xs[i], ys[i]);
        }
    }
    for (std::size_t i = 0; i < fab.size(); ++i) {
        const auto& a = fab[i];
        const auto& b = fab[(i + 1) % fab.size()];
        out += line(a.first, a.second, b.first, b.second, "F.Fab", kFabWidth_mm);
    }
    // The courtyard keeps its clearance from the pin-1 mark too.
    const double crt = crt_out + gap;
    out += rect_lines(down(x0 - crt), down(y0 - crt), up(x1 + crt), up(y1 + crt), "F.CrtYd",
                      kCourtyardWidth_mm);
    for (const std::string& t : pad_text) out += t;
    // The original's mounting holes and pads that are no pins stay where they were.
    if (original) {
        for (const KicadPad& pad : original->pads) {
            if (is_mounting_part(pad)) {
                out += "  " + linked->original.substr(pad.begin, pad.end - pad.begin) + "\n";
            }
        }
    }
    out += ")\n";
    return out;
}

std::string library_csv(const DataSet& data) {
    // The footprint names of export kicad, those of imported units from the link file of
    // the data set's folder.
    LinkFile link;
    std::string link_error;
    const bool linked = load_link_file(data.folder, link, link_error);
    const std::map<int, std::string> footprints = footprint_names(data, linked ? &link : nullptr);
    std::string out = "entry,name,type,unit_slot,unit_name,footprint\r\n";
    for (int n = SYSTEMSYM; n < data.library.next_entry(); ++n) {
        SYMREC r;
        r.PAT = -1;
        data.library.get_entry(static_cast<int16_t>(n), r);
        const std::string kind =
            r.TYP < std::size(kKindNames) ? kKindNames[r.TYP] : std::to_string(r.TYP);
        std::string unit_name;
        std::string footprint;
        if (r.PAT >= 0 && r.PAT < UINXMAX) {
            if (data.units.slot_in_use(r.PAT)) unit_name = data.units.slot_name(r.PAT);
            const auto it = footprints.find(r.PAT);
            if (it != footprints.end()) footprint = it->second;
        }
        out += std::to_string(n - (SYSTEMSYM - 1)) + "," + csv_field(r.WOD) + "," + kind + "," +
               (r.PAT == -1 ? std::string() : std::to_string(r.PAT)) + "," + csv_field(unit_name) +
               "," + csv_field(footprint) + "\r\n";
    }
    return out;
}

// Returns an empty text for a usable name, otherwise the message to show. equ_text puts the
// library name between quotes and before a colon without escaping or checking it, so a name has to
// pass here first.
std::string library_name_problem(const std::string& library) {
    if (library.empty()) return "the library name is empty";
    for (char c : library) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\'' || c == '"' || c == ':' || u < 32 || u >= 127) {
            return "the library name '" + library +
                   "' holds a character KiCad does not take in a library nickname (' \" : or "
                   "one outside printable ASCII)";
        }
    }
    if (library.front() == ' ' || library.back() == ' ') {
        return "the library name '" + library + "' begins or ends with a blank";
    }
    return "";
}

EquText equ_text(const DataSet& data, const std::string& library, const LinkFile* link) {
    const std::map<int, std::string> footprints = footprint_names(data, link);
    EquText equ;
    // The reader of these files takes a line as a comment when its first character after
    // blanks is '#'; a value runs from one ' to the next, so a name with a ' in it cannot
    // be written, and the file is read as UTF-8, which plain ASCII always is.
    equ.text = "# Footprint associations of the KORVANEX library, written by korvlib export equ\n";
    for (int n = SYSTEMSYM; n < data.library.next_entry(); ++n) {
        SYMREC r;
        r.PAT = -1;
        data.library.get_entry(static_cast<int16_t>(n), r);
        const auto it = r.PAT >= 0 && r.PAT < UINXMAX ? footprints.find(r.PAT) : footprints.end();
        if (it == footprints.end()) {
            ++equ.without_unit;
            continue;
        }
        const bool writable = std::all_of(r.WOD.begin(), r.WOD.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return c != '\'' && u >= 32 && u < 127;
        });
        if (!writable || r.WOD.empty()) {
            ++equ.not_writable;
            equ.refused.push_back(r.WOD);
            continue;
        }
        // The footprint assignment tool reads a blank in a part name as "_".
        std::string part = r.WOD;
        std::replace(part.begin(), part.end(), ' ', '_');
        equ.text += "'" + part + "' '" + library + ":" + it->second + "'\n";
        ++equ.lines;
    }
    return equ;
}

namespace {

// The footprints of an export folder, whose temporaries an export of an ended process left.
bool is_footprint_name(std::string_view name) {
    return name.size() > 10 && name.substr(name.size() - 10) == ".kicad_mod";
}

}  // namespace

bool write_export_files(const std::string& folder, const std::vector<ExportFile>& files,
                        bool dry_run, ExportOutcome& outcome) {
    outcome = ExportOutcome{};
    // The folder read once: what is there.
    std::unordered_set<std::string> present;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) present.insert(e->d_name);
        ::closedir(dir);
    } else {
        outcome.failed = folder + ": " + std::strerror(errno);
        return false;
    }
    auto path_of = [&](const std::string& name) { return folder + "/" + name; };
    for (const ExportFile& f : files) {
        if (present.count(f.name) == 0) {
            outcome.added.push_back(f.name);
            continue;
        }
        struct stat st {};
        if (::lstat(path_of(f.name).c_str(), &st) != 0) st.st_mode = S_IFREG;
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            outcome.failed = path_of(f.name) + ": not a regular file; it is left as it is";
            return false;
        }
        // A file made read-only is kept so, as the data files are.
        if (S_ISREG(st.st_mode) && ::access(path_of(f.name).c_str(), W_OK) != 0) {
            outcome.failed = path_of(f.name) + ": not writable; it is left as it is";
            return false;
        }
        outcome.replaced.push_back(f.name);
    }
    std::unordered_set<std::string> written;
    for (const ExportFile& f : files) written.insert(f.name);
    for (const std::string& entry : present) {
        if (entry.size() > 10 && entry[0] != '.' && written.count(entry) == 0 &&
            entry.compare(entry.size() - 10, 10, ".kicad_mod") == 0) {
            ++outcome.others;
        }
    }
    if (dry_run) return true;

    // One group of the one writer: stale temporaries of earlier exports go, the new files
    // are written with the disk starting on each at once, flushed together and renamed.
    std::vector<FileImage> images;
    images.reserve(files.size());
    for (const ExportFile& f : files) images.push_back({path_of(f.name), f.bytes});
    SaveReport report;
    if (!replace_files(images, &report, WriteMode::batch, is_footprint_name)) {
        outcome.failed = report.failed + ": " + report.reason;
        return false;
    }
    return true;
}

}  // namespace korv
