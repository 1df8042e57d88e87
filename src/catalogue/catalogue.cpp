/*
 * Builds a catalogue of units and parts from a data set and draws the units as SVG, one at a time
 * or together on a sheet. make_catalogue collects the units first, then ties each library entry to
 * its unit by index in both directions; the drawing functions only read the result. Inside a
 * drawing one user unit is one millimetre, and names pass through printable_name before
 * xml_escaped.
 */
#include "catalogue/catalogue.h"

#include <cstdio>

namespace korv {

// Rounds to three decimals, then strips what carries no value: 2.540 gives "2.54" and 12.000 gives
// "12". The decimal point stops the stripping, so 100 keeps its zeros. A tiny negative such as
// -0.0001 ends as "-0" and is returned as "0".
std::string decimal_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

Catalogue make_catalogue(const DataSet& data, CatalogueSource source) {
    Catalogue c;
    c.source = std::move(source);
    // Read from c.source because source has been moved from by now.
    c.pitch_mm = c.source.pitch_mm;
    c.store_bytes = data.units.bytes_used();
    // Maps a slot to its index in c.units, -1 for a slot not in use. With only slots 0 and 3 in
    // use, slot 3 maps to 1.
    std::vector<int> unit_of_slot(UINXMAX, -1);
    for (int s = 0; s < UINXMAX; ++s) {
        if (!data.units.slot_in_use(s)) continue;
        unit_of_slot[static_cast<std::size_t>(s)] = static_cast<int>(c.units.size());
        c.units.push_back({unit_shape(data, s, c.pitch_mm), {}});
    }
    const int end = std::min<int>(data.library.next_entry(), SYMMAX);
    for (int n = SYSTEMSYM; n < end; ++n) {
        SYMREC r;
        // Set beforehand so that a record left unfilled would count as having no slot.
        r.PAT = -1;
        data.library.get_entry(static_cast<int16_t>(n), r);
        CataloguePart part;
        // Entries are numbered from 1, the one at SYSTEMSYM being the first.
        part.entry = n - (SYSTEMSYM - 1);
        part.name = r.WOD;
        // The range check must precede the lookup below, where the slot is an index. A slot in
        // range but not in use is kept in the part, with -1 as its unit.
        part.slot = r.PAT >= 0 && r.PAT < UINXMAX ? r.PAT : -1;
        if (part.slot >= 0) part.unit = unit_of_slot[static_cast<std::size_t>(part.slot)];
        if (part.unit >= 0) {
            // The size before the push_back below is the index this part is about to get.
            c.units[static_cast<std::size_t>(part.unit)].parts.push_back(
                static_cast<int>(c.parts.size()));
        }
        c.parts.push_back(std::move(part));
    }
    return c;
}

// Leaves only printable ASCII, which also keeps out control bytes that XML does not allow: byte
// E9h becomes \xE9.
std::string printable_name(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : name) {
        const auto u = static_cast<unsigned char>(ch);
        if (u >= 32 && u < 127) {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// One pass over the original characters, so the "&" of an entity just written is not escaped
// again.
std::string xml_escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

std::string extent_text(const UnitShape& shape, double pitch_mm) {
    return std::to_string(shape.steps_across()) + " x " + std::to_string(shape.steps_down()) +
           " grid steps, " + decimal_text(shape.steps_across() * pitch_mm) + " x " +
           decimal_text(shape.steps_down() * pitch_mm) + " mm";
}

// The shape's pin positions must have been worked out with the same pitch_mm, since the grid and
// the frame are computed from it while the pads use the stored millimetres. make_catalogue ensures
// this by giving unit_shape the catalogue's pitch.
std::string unit_svg(const UnitShape& shape, double pitch_mm, SvgUse use, int width_px) {
    const bool standalone = use == SvgUse::document;
    const bool small = use == SvgUse::thumbnail;
    const double p = pitch_mm;
    const double margin = 1.5 * p;  // room round the outer pads and their numbers
    const double x0 = shape.min_x * p - margin;
    const double y0 = shape.min_y * p - margin;
    // Seven steps at 2.54 mm make 17.78, and two margins of 3.81 bring the width to 25.4.
    const double w = shape.steps_across() * p + 2 * margin;
    const double h = shape.steps_down() * p + 2 * margin;
    const std::string title = "Unit " + std::to_string(shape.slot) + " " +
                              printable_name(shape.name) + ", " +
                              std::to_string(shape.pins.size()) + " pins";
    std::string out;
    out.reserve(512 + shape.pins.size() * 160);
    if (standalone) out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"unit\" viewBox=\"" +
           decimal_text(x0) + " " + decimal_text(y0) + " " + decimal_text(w) + " " +
           decimal_text(h) + "\"";
    // A thumbnail gets only a width; the viewer derives the height from the proportions of the
    // viewBox.
    if (small) {
        out += " width=\"" + std::to_string(width_px) + "\"";
    } else if (use == SvgUse::nested) {
        // No "mm" here: the lengths are in the user units of the enclosing sheet, which are
        // millimetres already.
        out += " width=\"" + decimal_text(w) + "\" height=\"" + decimal_text(h) + "\"";
    } else {
        // Millimetres on paper: the drawing is to scale (enlarged on a screen).
        const double k = use == SvgUse::element ? kWebEnlargement : 1;
        // Only the outer size is multiplied by k. The viewBox and everything drawn in it stay in
        // true millimetres.
        out += " width=\"" + decimal_text(w * k) + "mm\" height=\"" + decimal_text(h * k) + "mm\"";
    }
    out += " data-slot=\"" + std::to_string(shape.slot) + "\" data-pitch-mm=\"" + decimal_text(p) +
           "\" role=\"img\">\n";
    out += "<title>" + xml_escaped(title) + "</title>\n";
    const double pad = 0.6 * p;
    if (!small) {
        // The grid: a faint line through every grid point of the drawing.
        out += "<g stroke=\"#c8d0e0\" stroke-width=\"" + decimal_text(0.04 * p) + "\">";
        // One line beyond the outermost grid points on either side, still half a pitch inside the
        // frame because the margin is 1.5 pitches.
        for (int gx = shape.min_x - 1; gx <= shape.max_x + 1; ++gx) {
            out += "<line x1=\"" + decimal_text(gx * p) + "\" y1=\"" + decimal_text(y0) +
                   "\" x2=\"" + decimal_text(gx * p) + "\" y2=\"" + decimal_text(y0 + h) + "\"/>";
        }
        for (int gy = shape.min_y - 1; gy <= shape.max_y + 1; ++gy) {
            out += "<line x1=\"" + decimal_text(x0) + "\" y1=\"" + decimal_text(gy * p) +
                   "\" x2=\"" + decimal_text(x0 + w) + "\" y2=\"" + decimal_text(gy * p) + "\"/>";
        }
        out += "</g>\n";
    }
    out += "<g fill=\"#b87333\">";
    for (const PinPlace& pin : shape.pins) {
        const double cx = pin.x_mm;
        const double cy = pin.y_mm;
        // A rect is placed by its corner and a circle by its centre, hence the half pad subtracted
        // here.
        if (pin.number == 1) {
            // Pin 1: a square pad.
            out += "<rect class=\"pad pin1\" data-pin=\"1\" x=\"" + decimal_text(cx - pad / 2) +
                   "\" y=\"" + decimal_text(cy - pad / 2) + "\" width=\"" + decimal_text(pad) +
                   "\" height=\"" + decimal_text(pad) + "\"/>";
        } else {
            out += "<circle class=\"pad\" data-pin=\"" + std::to_string(pin.number) + "\" cx=\"" +
                   decimal_text(cx) + "\" cy=\"" + decimal_text(cy) + "\" r=\"" +
                   decimal_text(pad / 2) + "\"/>";
        }
    }
    out += "</g>\n";
    if (!small) {
        out += "<g font-family=\"DejaVu Sans, sans-serif\" font-size=\"" + decimal_text(0.4 * p) +
               "\" text-anchor=\"middle\" fill=\"#000\">";
        // A second pass after the pads, because SVG paints in document order and the numbers must
        // lie on top.
        for (const PinPlace& pin : shape.pins) {
            // The y of a text is its baseline, so it is moved down a little to centre the digits
            // on the pad.
            out += "<text x=\"" + decimal_text(pin.x_mm) + "\" y=\"" +
                   decimal_text(pin.y_mm + 0.14 * p) + "\">" + std::to_string(pin.number) +
                   "</text>";
        }
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

std::string unit_svg_file_name(const UnitShape& shape) {
    return "unit-" + std::to_string(shape.slot) + ".svg";
}

// Fills rows from left to right and starts a new one when the next cell would not fit. With cells
// of 60 and gaps of 4, six fit: the sixth starts at 320 and ends at 380, while a seventh would end
// at 444, past 400.
std::string catalogue_svg_sheet(const Catalogue& catalogue) {
    // The drawings side by side in rows of a fixed width, each under its caption.
    const double p = catalogue.pitch_mm;
    const double sheet_w = 400;
    const double caption = 6;
    double x = 0, y = 0, row_h = 0;
    std::string body;
    for (const CatalogueUnit& u : catalogue.units) {
        // The 3 * p repeats the two margins of 1.5 pitches that unit_svg adds; the two must change
        // together.
        const double w = u.shape.steps_across() * p + 3 * p;
        const double h = u.shape.steps_down() * p + 3 * p + caption;
        // A small unit still takes 60 mm, leaving room for its caption.
        const double cell_w = std::max(w, 60.0);
        // Without x > 0, a drawing wider than the sheet at the start of a row would move down once
        // more for nothing.
        if (x > 0 && x + cell_w > sheet_w) {
            x = 0;
            y += row_h + 4;
            row_h = 0;
        }
        // The position is inserted at offset 4, straight after "<svg". This relies on the nested
        // form having no XML declaration in front.
        std::string drawing = unit_svg(u.shape, p, SvgUse::nested);
        // Placed in the sheet's millimetres: a nested svg at its cell.
        drawing.insert(4, " x=\"" + decimal_text(x) + "\" y=\"" + decimal_text(y + caption) + "\"");
        body += "<text x=\"" + decimal_text(x) + "\" y=\"" + decimal_text(y + 4) +
                "\" font-size=\"3.5\">" +
                xml_escaped(std::to_string(u.shape.slot) + " " + printable_name(u.shape.name) +
                            ", " + std::to_string(u.shape.pins.size()) + " pins") +
                "</text>\n" + drawing;
        x += cell_w + 4;
        row_h = std::max(row_h, h);
    }
    // The loop adds a row's height only when the next row starts, so the last row is added here.
    // The height is thus known only after all cells are placed, which is why body is built before
    // the header.
    const double sheet_h = y + row_h + 1;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + decimal_text(sheet_w) +
           " " + decimal_text(sheet_h) + "\" width=\"" + decimal_text(sheet_w) + "mm\" height=\"" +
           decimal_text(sheet_h) + "mm\" font-family=\"DejaVu Sans, sans-serif\">\n";
    out +=
        "<title>KORVANEX unit catalogue: " + xml_escaped(printable_name(catalogue.source.folder)) +
        "</title>\n";
    out += body + "</svg>\n";
    return out;
}

}  // namespace korv
