/*
 * Turns the pads of a KiCad footprint into a unit's pin pattern on a grid, and a footprint's name
 * into a valid unit name. footprint_pattern sets mounting pads aside, puts the rest in number
 * order, then measures them against a grid anchored at the leftmost and topmost of them. What
 * stops the conversion is gathered in reasons, so a caller can show several problems at once; pins
 * and pad_of are filled when reasons stays empty. The name functions work apart from the pads and
 * share one rule: a name made of digits must not read as a number.
 */
#include "kicad/kicad_import.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace korv {

namespace {

// The grid point nearest to mm, and whether mm is within the tolerance of it.
bool on_grid(double mm, double pitch_mm, long& step) {
    // The step is set even when the answer is false: the nearest point if mm is merely off
    // tolerance, 0 if it is out of range. The range test is written as a negated "less than" so
    // that a NaN fails it too and never reaches the cast.
    step = 0;
    // Far beyond any grid the units have, and beyond what a step count holds.
    if (!(std::fabs(mm / pitch_mm) < 1e6)) return false;
    // Rounded half away from zero, as lround does, without its library call: the quotient
    // is below a million, so its whole part and the rest are exact.
    const double q = mm / pitch_mm;
    step = static_cast<long>(q);
    const double rest = q - static_cast<double>(step);
    // The cast cuts toward zero, so the rest has the sign of q and both directions need a test.
    // With pitch 2 and mm -3, q is -1.5, the cast gives -1, the rest is -0.5 and the step becomes
    // -2.
    if (rest >= 0.5) ++step;
    if (rest <= -0.5) --step;
    return std::fabs(mm - static_cast<double>(step) * pitch_mm) <= kGridTolerance_mm + 1e-9;
}

std::string at_text(double x, double y) {
    return "(" + mm_text(x) + ", " + mm_text(y) + ") mm";
}

// Plain range tests, independent of the locale: the bytes of a UTF-8 character beyond ASCII are
// neither digits nor letters here, so names split at them or are refused for them.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}
std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// A name of digits only that the editor would read as a number.
bool reads_as_number(const std::string& name) {
    // Up to nine digits always fit below the limit. Ten digits are compared as text, which orders
    // strings of equal length as their values: "2147483647" reads as a number, "2147483648" does
    // not.
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos &&
           (name.size() < 10 || (name.size() == 10 && name <= "2147483647"));
}

}  // namespace

// Returns why a pad gets no pin, or null for a pad that needs one. Taking out empty numbers here
// matters later: the all-digits test in footprint_pattern is true of an empty string, which would
// then count as pad 0.
const char* mounting_part(const KicadPad& p) {
    if (std::string_view(p.kind) == "np_thru_hole") return "a hole without copper (np_thru_hole)";
    if (p.number.empty()) return "a pad without a number";
    if (std::string_view(p.number) == "MP") return "a mounting pad (MP)";
    return nullptr;
}

PinPattern footprint_pattern(const KicadFootprint& fp, double pitch_mm) {
    PinPattern pat;
    std::vector<std::size_t> numbered;
    numbered.reserve(fp.pads.size());
    for (std::size_t i = 0; i < fp.pads.size(); ++i) {
        const KicadPad& p = fp.pads[i];
        if (const char* why = mounting_part(p)) {
            // Goes to left_out and not to reasons: a pad left out is reported but does not stop
            // the conversion.
            pat.left_out.push_back("pad " + quoted_text(p.number) + " at " +
                                   at_text(p.x_mm, p.y_mm) + " left out: " + why +
                                   ", which no pin stands for");
            continue;
        }
        numbered.push_back(i);
    }
    if (numbered.empty()) {
        pat.reasons.push_back(fp.pads.empty() ? "it has no pads" : "it has no numbered pads");
        return pat;
    }
    // Pads of a kind units do not have: one reason per kind, naming the first.
    std::map<std::string, std::pair<std::size_t, int>> wrong_kind;
    // The pads numbered 1, 2, 3 ... by number, each number with the first pad that has it;
    // sorted once all are in.
    std::vector<std::pair<long, std::size_t>> by_number;
    by_number.reserve(numbered.size());
    std::vector<std::string> bad_numbers;
    for (std::size_t i : numbered) {
        const KicadPad& p = fp.pads[i];
        // A pad of the wrong kind still goes through the number checks below, so its numbering
        // faults are reported in the same run. The map holds the index of the kind's first pad and
        // the count of its pads.
        if (std::string_view(p.kind) != "thru_hole") {
            auto it = wrong_kind.find(p.kind);
            if (it == wrong_kind.end()) it = wrong_kind.emplace(p.kind, std::make_pair(i, 0)).first;
            ++it->second.second;
        }
        // Six digits at most keep the value below a million, so the sum below cannot overflow a
        // long. Leading zeros are accepted, which makes "01" and "1" the same number and so a
        // doubled one.
        if (p.number.size() > 6 || !std::all_of(p.number.begin(), p.number.end(), is_digit)) {
            bad_numbers.push_back(p.number);
            continue;
        }
        long n = 0;
        for (char c : p.number) n = n * 10 + (c - '0');
        by_number.emplace_back(n, i);
    }
    // In number order, a number's pads in file order: the first keeps the number, and the
    // one named as doubled is the earliest in the file of those that come after a first.
    std::sort(by_number.begin(), by_number.end());
    const KicadPad* doubled = nullptr;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < by_number.size(); ++k) {
        if (kept > 0 && by_number[kept - 1].first == by_number[k].first) {
            const std::size_t index = by_number[k].second;
            // The walk goes by number, not by file position, so a later find can be the earlier
            // pad. With numbers 1, 2, 2, 1 in the file, the pad at index 3 is found first, then
            // index 2 replaces it.
            if (doubled == nullptr || index < static_cast<std::size_t>(doubled - fp.pads.data())) {
                doubled = &fp.pads[index];
            }
            continue;
        }
        // Compacts in place: kept never passes k, so no entry is overwritten before it is read.
        by_number[kept++] = by_number[k];
    }
    by_number.resize(kept);
    for (const auto& [kind, first] : wrong_kind) {
        const KicadPad& p = fp.pads[first.first];
        // When some pads were not kept, the count covers just those at hand, hence "at least".
        const std::string which =
            first.second == 1 ? "pad " + quoted_text(p.number) + " at " + at_text(p.x_mm, p.y_mm)
                              : (fp.pads_not_kept > 0 ? "at least " : "") +
                                    std::to_string(first.second) + " pads (the first " +
                                    quoted_text(p.number) + " at " + at_text(p.x_mm, p.y_mm) + ")";
        if (kind == "smd" || kind == "connect") {
            pat.reasons.push_back(
                which + (first.second == 1 ? " is a surface pad (" : " are surface pads (") + kind +
                "); units are through-hole patterns");
        } else {
            pat.reasons.push_back(which + (first.second == 1 ? " is" : " are") +
                                  " of a kind units do not have (" + quoted_text(kind) + ")");
        }
    }
    if (!bad_numbers.empty()) {
        pat.reasons.push_back("pad " + quoted_text(bad_numbers.front()) +
                              (bad_numbers.size() > 1
                                   ? " and " + std::to_string(bad_numbers.size() - 1) + " more"
                                   : std::string()) +
                              " not numbered 1, 2, 3 ..., so the pads cannot be put in pin order");
    }
    if (doubled != nullptr) {
        pat.reasons.push_back("pad number " + quoted_text(doubled->number) +
                              " is given to more than one pad");
    }
    // Numbers are distinct and ascending here, so the first one that differs from expected shows
    // the gap: 1, 2, 4 stops at 4 with expected 3, and pad 3 is named. With bad, doubled or unkept
    // pads a gap would prove nothing, so the check is skipped.
    if (bad_numbers.empty() && doubled == nullptr && fp.pads_not_kept == 0) {
        long expected = 1;
        for (const auto& [n, index] : by_number) {
            if (n != expected) {
                pat.reasons.push_back("the pads are not numbered 1 to " +
                                      std::to_string(by_number.size()) + " (pad " +
                                      std::to_string(expected) + " is missing), so pin " +
                                      std::to_string(expected) + " would be another pad");
                break;
            }
            ++expected;
        }
    }
    if (fp.pads_not_kept > 0) {
        pat.reasons.push_back("it has " + std::to_string(fp.pads.size() + fp.pads_not_kept) +
                              " pads; a unit has at most " + std::to_string(kMostPins) + " pins");
        // The positions of the pads not kept are unknown, so measuring the grid from the others
        // could mislead.
        return pat;
    }
    if (by_number.size() > static_cast<std::size_t>(kMostPins)) {
        pat.reasons.push_back("it has " + std::to_string(by_number.size()) +
                              " pins; a unit has at most " + std::to_string(kMostPins));
    }
    // The grid, anchored at the leftmost and topmost numbered pads.
    std::vector<std::size_t> ordered;
    ordered.reserve(by_number.size());
    for (const auto& [n, index] : by_number) ordered.push_back(index);
    // Empty when no pad had a usable number, which already left a reason; ordered[0] below needs
    // at least one entry.
    if (ordered.empty()) return pat;
    double min_x = fp.pads[ordered[0]].x_mm, min_y = fp.pads[ordered[0]].y_mm;
    for (std::size_t i : ordered) {
        min_x = std::min(min_x, fp.pads[i].x_mm);
        min_y = std::min(min_y, fp.pads[i].y_mm);
    }
    std::vector<std::pair<long, long>> steps;
    steps.reserve(ordered.size());
    std::size_t off_grid = 0;                  // pads off the grid
    const KicadPad* first_off_grid = nullptr;  // the first of them, which is named
    for (std::size_t i : ordered) {
        const KicadPad& p = fp.pads[i];
        long sx = 0, sy = 0;
        if (!on_grid(p.x_mm - min_x, pitch_mm, sx) || !on_grid(p.y_mm - min_y, pitch_mm, sy)) {
            if (off_grid++ == 0) first_off_grid = &p;
        }
        // Added for pads off the grid as well, so that steps[k] and ordered[k] stay the same pad.
        steps.emplace_back(sx, sy);
    }
    if (first_off_grid != nullptr) {
        const KicadPad& p = *first_off_grid;
        pat.reasons.push_back(
            "pad " + p.number + " at " + at_text(p.x_mm - min_x, p.y_mm - min_y) +
            (off_grid > 1 ? " (and " + std::to_string(off_grid - 1) + " more)" : std::string()) +
            " from the grid anchor " + at_text(min_x, min_y) + " (the leftmost and topmost pads)" +
            " is not on the grid of " + mm_text(pitch_mm) + " mm (within " +
            mm_text(kGridTolerance_mm) + " mm)");
    }
    long max_x = 0, max_y = 0;
    for (const auto& [x, y] : steps) {
        max_x = std::max(max_x, x);
        max_y = std::max(max_y, y);
    }
    const UnitReach reach = unit_reach();
    long ox = 0, oy = 0;
    // The footprint's own origin is kept if the anchor lies on the grid, is not negative and
    // leaves the pattern within reach. With a pitch of 2.54 and an anchor at x 2.54, ox is 1 and
    // the leftmost pins stand in column 1. Otherwise the pattern moves to column and row 0, and
    // the origin fields record the anchor in mm.
    const bool origin_kept =
        off_grid == 0 && on_grid(min_x, pitch_mm, ox) && on_grid(min_y, pitch_mm, oy) && ox >= 0 &&
        oy >= 0 && reach.contains(static_cast<int>(max_x + ox), static_cast<int>(max_y + oy));
    if (!origin_kept) {
        // Both are reset because the chain of tests may have set one or both before a later test
        // failed.
        ox = oy = 0;
        pat.origin_x_mm = min_x;
        pat.origin_y_mm = min_y;
    }
    // Tested without the offset, so this judges the pattern's size alone. The steps count from 0,
    // so the span in the message is the largest step plus one.
    if (!reach.contains(static_cast<int>(std::min(max_x, 100000L)),
                        static_cast<int>(std::min(max_y, 100000L)))) {
        pat.reasons.push_back("it spans " + std::to_string(max_x + 1) + " x " +
                              std::to_string(max_y + 1) + " grid points of " + mm_text(pitch_mm) +
                              " mm; the pin editor reaches " + std::to_string(reach.columns()) +
                              " x " + std::to_string(reach.rows()));
    }
    // Past this point the numbers run from 1 without a gap and the pattern fits the reach, so
    // index k in pins is pin k + 1 and the points can be narrowed to bytes.
    if (!pat.reasons.empty()) return pat;
    std::map<std::pair<long, long>, std::size_t> taken;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const auto point = std::make_pair(steps[k].first + ox, steps[k].second + oy);
        const auto [it, fresh] = taken.emplace(point, k);
        if (!fresh) {
            pat.reasons.push_back("pads " + quoted_text(fp.pads[ordered[it->second]].number) +
                                  " and " + quoted_text(fp.pads[ordered[k]].number) +
                                  " lie on the same grid point");
            // Pins placed before the clash are dropped, so a refused footprint leaves no partial
            // pattern.
            pat.pins.clear();
            pat.pad_of.clear();
            return pat;
        }
        pat.pins.push_back({static_cast<uint8_t>(point.first), static_cast<uint8_t>(point.second)});
        pat.pad_of.push_back(ordered[k]);
    }
    return pat;
}

// Returns the first problem found, or an empty string for a usable name.
std::string unit_name_problem(const std::string& name) {
    if (name.empty()) return "the name is empty";
    for (char c : name) {
        if (!is_letter(c) && !is_digit(c)) {
            return "the name " + quoted_text(name) +
                   " holds characters other than letters and digits, which the editor's unit "
                   "names do not";
        }
    }
    if (name.size() > SYMNAME_MAX) {
        return "the name " + quoted_text(name) + " is longer than the " +
               std::to_string(SYMNAME_MAX) + " characters of a unit name";
    }
    // The editor refuses a name that reads as a number: digits only, up to 2,147,483,647.
    if (reads_as_number(name)) {
        return "the name " + quoted_text(name) + " reads as a number, which a unit name cannot";
    }
    return "";
}

// Builds a name from the letters and digits of the footprint's name, shortened if it is too long,
// and varies it until taken answers false. The names passed to taken are in upper case.
std::string unit_name_from_footprint(std::string_view footprint_name,
                                     const std::function<bool(const std::string&)>& taken) {
    std::vector<std::string> words(1);
    for (char c : footprint_name) {
        if (is_letter(c) || is_digit(c)) {
            words.back() += c;
        } else if (!words.back().empty()) {
            // A new word starts just once for a run of separators; a trailing one leaves an empty
            // last word, which adds nothing below.
            words.emplace_back();
        }
    }
    std::string whole;
    for (const std::string& w : words) whole += w;
    std::string name;
    if (whole.size() <= SYMNAME_MAX) {
        name = whole;
    } else {
        // Shortens by runs: digits stay whole, one or two letters stay, a longer run keeps its
        // first letter and its later capitals. "PinHeader" gives "PH", "Socket" gives "S", and
        // "62mm" gives "62".
        for (const std::string& w : words) {
            std::size_t i = 0;
            while (i < w.size()) {
                std::size_t j = i;
                if (is_digit(w[i])) {
                    while (j < w.size() && is_digit(w[j])) ++j;
                    name.append(w, i, j - i);
                } else {
                    while (j < w.size() && is_letter(w[j])) ++j;
                    const bool unit = i > 0 && is_digit(w[i - 1]) && j - i == 2 &&
                                      (w[i] == 'm' || w[i] == 'M') &&
                                      (w[i + 1] == 'm' || w[i + 1] == 'M');
                    if (unit) {
                        // "mm" after a number says nothing the number does not.
                    } else if (j - i <= 2) {
                        name.append(w, i, j - i);
                    } else {
                        name += w[i];
                        for (std::size_t k = i + 1; k < j; ++k) {
                            if (is_upper(w[k])) name += w[k];
                        }
                    }
                }
                i = j;
            }
        }
        // The cut comes last, for names still too long once shortened.
        if (name.size() > SYMNAME_MAX) name.resize(SYMNAME_MAX);
    }
    // Raised to upper case after the shortening, which needs the original capitals to find the
    // letters worth keeping.
    name = upper(name);
    if (name.empty()) name = "FP";
    if (reads_as_number(name)) name = ("F" + name).substr(0, SYMNAME_MAX);
    if (!taken(name)) return name;
    for (long n = 2;; ++n) {
        const std::string tail = std::to_string(n);
        // The base gives up characters so that the number fits within the limit. That cut can
        // remove the last letter and leave digits alone, so the candidate is tested as a number
        // again.
        const std::string candidate = name.substr(0, SYMNAME_MAX - tail.size()) + tail;
        if (!reads_as_number(candidate) && !taken(candidate)) return candidate;
    }
}

}  // namespace korv
