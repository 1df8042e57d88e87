// The catalogue as PDF through cairo: drawn in points, the unit drawings in millimetres
// at their real size, the fonts embedded by cairo as subsets.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "catalogue/catalogue.h"

namespace korv {

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so a millimetre is about 2.835 points and a 1.27 mm
// grid step is 3.6 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr const char kFont[] = "DejaVu Sans";

// In points, the unit in which cairo measures a PDF surface.
struct PageSize {
    double width_pt;
    double height_pt;
};

PageSize page_size(Paper paper) {
    // Letter is 8.5 x 11 inches times 72; A4 is 210 x 297 mm times 72 / 25.4.
    return paper == Paper::letter ? PageSize{612, 792} : PageSize{595.2756, 841.8898};
}

// cairo calls this with each piece of the file in order; closure is the string given when the
// surface was made, which must outlive all writing.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Lays the document out page by page, with m_y as the running position down the current page and
// m_page_number counting pages from 1. Bookmarks and links name pages by number, some before the
// page exists, so the order cover, units, library is fixed. An object makes one document: write()
// finishes the surface and gives the bytes away.
class PdfWriter {
  public:
    PdfWriter(const Catalogue& c, Paper paper)
        : m_catalogue(c), m_page(page_size(paper)), m_bottom(m_page.height_pt - kMargin) {
        // The surface keeps the address of m_bytes, so this object must stay where it was built.
        m_surface = cairo_pdf_surface_create_for_stream(append_bytes, &m_bytes, m_page.width_pt,
                                                        m_page.height_pt);
        cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE,
                                       "KORVANEX unit catalogue");
        cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, "korvlib");
        // Dated by its data, so the same data set gives the same bytes.
        if (c.source.date.size() == 16 && c.source.date[10] == ' ') {
            const std::string iso =
                c.source.date.substr(0, 10) + "T" + c.source.date.substr(11) + ":00";
            cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATE_DATE, iso.c_str());
        }
        m_cr = cairo_create(m_surface);
    }
    // Destroying a surface that write() never finished may still send bytes to m_bytes, which is
    // alive here because members go only after this body.
    ~PdfWriter() {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    // A copy would destroy the same cairo handles twice, and its surface would still write into
    // the first object's string.
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    std::string write() {
        // The whole document is one structure element: cairo writes the link annotations
        // of a page only within the structure tree.
        cairo_tag_begin(m_cr, "Document", "");
        cover();
        // Points to the page after the cover, which is not drawn yet. The id returned is the
        // parent under which each unit's bookmark hangs.
        const int units_outline = cairo_pdf_surface_add_outline(
            m_surface, CAIRO_PDF_OUTLINE_ROOT, "Units", page_link(m_page_number + 1).c_str(),
            CAIRO_PDF_OUTLINE_FLAG_OPEN);
        // Each call makes exactly one page, in index order; the links from the library count on
        // it.
        for (const CatalogueUnit& u : m_catalogue.units) unit_page(u, units_outline);
        library_pages();
        cairo_tag_end(m_cr, "Document");
        // Finishing closes the last page, which no cairo_show_page follows, and sends out the rest
        // of the file. The bytes are incomplete before this.
        cairo_surface_finish(m_surface);
        // cairo keeps the first error in the object and ignores later drawing, so this one test
        // covers all the calls above.
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS ||
            cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) {
            return {};
        }
        return std::move(m_bytes);
    }

  private:
    static constexpr double kMargin = 42;     // about 15 mm round every page
    static constexpr double kRow = 21;        // a library row: room for its drawing
    // Links add a unit's index to this, so unit 3 is on page 5. A second page before the units, or
    // a second page for any unit, would send them to the wrong place.
    static constexpr int kFirstUnitPage = 2;  // after the cover

    static std::string page_link(int page) { return "page=" + std::to_string(page); }

    void new_page() {
        // Ends the previous page. It is skipped on the first call, which would otherwise leave a
        // blank page before the cover.
        if (m_page_number > 0) cairo_show_page(m_cr);
        ++m_page_number;
        m_y = kMargin;
    }

    // Text with its baseline at (x, y); its width in points.
    double text(double x, double y, double size, const std::string& s, bool bold = false) {
        // Font, size and colour are set on each call because drawing() and the link text leave
        // their own in the context.
        cairo_select_font_face(m_cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(m_cr, size);
        cairo_set_source_rgb(m_cr, 0, 0, 0);
        cairo_move_to(m_cr, x, y);
        // cairo takes UTF-8 here, and an invalid sequence puts the context into an error state
        // that makes write() return nothing. Names therefore pass through printable_name first.
        cairo_show_text(m_cr, s.c_str());
        cairo_text_extents_t ext;
        cairo_text_extents(m_cr, s.c_str(), &ext);
        return ext.x_advance;
    }

    void line(const std::string& s, double size = 11, bool bold = false) {
        // Moves down before drawing because y is the baseline: size 12 advances 16.2 points. The
        // page's bottom is not tested here; callers with long lists do that.
        m_y += size * 1.35;
        text(kMargin, m_y, size, s, bold);
    }

    void cover() {
        // Must be the first page made, since the bookmark below names page 1.
        new_page();
        cairo_pdf_surface_add_outline(m_surface, CAIRO_PDF_OUTLINE_ROOT, "Cover",
                                      page_link(1).c_str(), CAIRO_PDF_OUTLINE_FLAG_OPEN);
        const Catalogue& c = m_catalogue;
        m_y += 60;
        text(kMargin, m_y, 24, "KORVANEX unit catalogue", true);
        m_y += 20;
        line("Data set: " + printable_name(c.source.folder), 12);
        line("Parts: " + std::to_string(c.parts.size()), 12);
        line("Units: " + std::to_string(c.units.size()), 12);
        line("Unit store: " + std::to_string(c.store_bytes) + " of " + std::to_string(UNITMAX) +
                 " bytes used",
             12);
        line("Files of: " + c.source.date, 12);
        line("Grid step: " + decimal_text(c.pitch_mm) + " mm; drawings at 1:1", 12);
        m_y += 12;
        line("One page per unit in use, then the library with each part's unit.", 10);
    }

    // The unit's pins as pads, pin 1 square, with the grid and the numbers when full; the
    // drawing's top left grid corner at (x, y) points, scale points per millimetre.
    void drawing(const UnitShape& shape, double x, double y, double scale, bool full) {
        // p is one grid step in points. A border of 1.5 steps on each side makes the drawing three
        // steps larger than the unit's extent, hence the + 3 where callers work out its size: 3 x
        // 6 steps at 1.27 mm take 6 x 9 steps, or 7.62 x 11.43 mm.
        const double p = m_catalogue.pitch_mm * scale;
        const double margin = 1.5 * p;
        // Grid lines are placed by whole steps and pads by millimetres, both counted from the
        // unit's minimum, so a pin between grid points is still drawn at its own place.
        auto px = [&](int gx) { return x + margin + (gx - shape.min_x) * p; };
        auto py = [&](int gy) { return y + margin + (gy - shape.min_y) * p; };
        // A pin's centre from its place in millimetres.
        auto mx = [&](double x_mm) { return x + margin + (x_mm - shape.min_x_mm()) * scale; };
        auto my = [&](double y_mm) { return y + margin + (y_mm - shape.min_y_mm()) * scale; };
        if (full) {
            cairo_set_source_rgb(m_cr, 0.78, 0.82, 0.88);
            // At 1:1 a 1.27 mm step gives 0.144, raised to 0.2 points so that the lines stay
            // visible; at 8:1 it gives 1.152.
            cairo_set_line_width(m_cr, std::max(0.2, 0.04 * p));
            // The grid runs one step past the outermost pins, which leaves half a step to the
            // drawing's edge.
            for (int gx = shape.min_x - 1; gx <= shape.max_x + 1; ++gx) {
                cairo_move_to(m_cr, px(gx), y);
                cairo_line_to(m_cr, px(gx), y + 2 * margin + shape.steps_down() * p);
            }
            for (int gy = shape.min_y - 1; gy <= shape.max_y + 1; ++gy) {
                cairo_move_to(m_cr, x, py(gy));
                cairo_line_to(m_cr, x + 2 * margin + shape.steps_across() * p, py(gy));
            }
            // Draws all the lines at once and clears the path, so the pads below start with an
            // empty one.
            cairo_stroke(m_cr);
        }
        // Pads on neighbouring grid points keep a gap of 0.4 step.
        const double pad = 0.6 * p;
        cairo_set_source_rgb(m_cr, 0.72, 0.45, 0.2);
        for (const PinPlace& pin : shape.pins) {
            if (pin.number == 1) {
                cairo_rectangle(m_cr, mx(pin.x_mm) - pad / 2, my(pin.y_mm) - pad / 2, pad, pad);
            } else {
                // Without a new sub-path the arc would be joined by a line to the end of the
                // previous pad, and the fill would cover the area between them.
                cairo_new_sub_path(m_cr);
                cairo_arc(m_cr, mx(pin.x_mm), my(pin.y_mm), pad / 2, 0, 2 * M_PI);
            }
        }
        cairo_fill(m_cr);
        if (!full) return;
        cairo_select_font_face(m_cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(m_cr, 0.4 * p);
        cairo_set_source_rgb(m_cr, 0, 0, 0);
        for (const PinPlace& pin : shape.pins) {
            const std::string n = std::to_string(pin.number);
            cairo_text_extents_t ext;
            cairo_text_extents(m_cr, n.c_str(), &ext);
            // Centres the number by half its advance; the baseline lies a little below the pad's
            // centre because digits rise above it.
            cairo_move_to(m_cr, mx(pin.x_mm) - ext.x_advance / 2, my(pin.y_mm) + 0.14 * p);
            cairo_show_text(m_cr, n.c_str());
        }
    }

    // Fills one page whatever the unit's size or number of entries: the drawing is reduced and the
    // list cut short when needed.
    void unit_page(const CatalogueUnit& u, int parent) {
        new_page();
        const UnitShape& s = u.shape;
        const std::string title = std::to_string(s.slot) + " " + printable_name(s.name);
        cairo_pdf_surface_add_outline(m_surface, parent, title.c_str(),
                                      page_link(m_page_number).c_str(),
                                      cairo_pdf_outline_flags_t{});
        m_y += 20;
        text(kMargin, m_y, 18, "Unit " + title, true);
        line("Slot " + std::to_string(s.slot) + ", " + std::to_string(s.pins.size()) + " pins", 12);
        line("Extent " + extent_text(s, m_catalogue.pitch_mm), 12);
        // At its real size when it fits; smaller, and said so, when it does not.
        const double width_mm = (s.steps_across() + 3) * m_catalogue.pitch_mm;
        const double height_mm = (s.steps_down() + 3) * m_catalogue.pitch_mm;
        const double room_w = m_page.width_pt - 2 * kMargin;
        // The drawing may use 60% of the height left, which keeps room for the entries below it.
        const double room_h = (m_bottom - m_y) * 0.6;
        // The smallest of the three limits, never above 1. On A4 the room is about 180.4 mm wide,
        // so a drawing 200 mm wide gets a fit of 0.902. The label rounds the inverse, 1.109, up to
        // a tenth and says 1:1.2, while the drawing uses fit itself.
        const double fit = std::min(
            {1.0, room_w / (width_mm * kPointsPerMm), room_h / (height_mm * kPointsPerMm)});
        line(fit >= 1.0 ? "Drawn at 1:1"
                        : "Drawn at 1:" + decimal_text(std::ceil(1 / fit * 10) / 10),
             10);
        m_y += 10;
        drawing(s, kMargin, m_y, kPointsPerMm * fit, true);
        // Beside it, enlarged to the room left, for reading the pin numbers.
        const double left = kMargin + width_mm * kPointsPerMm * fit + 24;
        // A whole factor of at most 8. On A4 a drawing of 7.62 x 11.43 mm is 21.6 points wide at
        // 1:1 and would fit about 21 times across and 13 times down, so it gets 8. With no room
        // left the value drops below 2 or even below zero, and the test below skips the second
        // drawing.
        const double enlarge = std::floor(
            std::min({8.0, (m_page.width_pt - kMargin - left) / (width_mm * kPointsPerMm),
                      room_h / (height_mm * kPointsPerMm)}));
        double drawn_h = height_mm * kPointsPerMm * fit;
        if (enlarge >= 2 && fit >= 1.0) {
            text(left, m_y + 8, 9, "Enlarged " + decimal_text(enlarge) + ":1");
            drawing(s, left, m_y + 12, kPointsPerMm * enlarge, true);
            // The second drawing starts 12 points lower to clear its caption, so its height counts
            // from there; the list goes below the taller of the two.
            drawn_h = std::max(drawn_h, height_mm * kPointsPerMm * enlarge + 12);
        }
        m_y += drawn_h + 16;
        if (u.parts.empty()) {
            line("Used by no library entry.", 11);
            return;
        }
        line("Used by " + std::to_string(u.parts.size()) +
                 (u.parts.size() == 1 ? " library entry:" : " library entries:"),
             11, true);
        // The names in four columns.
        const double col_w = (m_page.width_pt - 2 * kMargin) / 4;
        const double top = m_y + 4;
        std::size_t k = 0;
        for (; k < u.parts.size(); ++k) {
            // Rows of four, 13 points apart: k = 5 is in the second row and second column, 26
            // points below top. The loop stops at the first row past the bottom, leaving k as the
            // number of names printed.
            const double row_y = top + static_cast<double>(k / 4 + 1) * 13;
            if (row_y > m_bottom) break;
            const CataloguePart& part = m_catalogue.parts[static_cast<std::size_t>(u.parts[k])];
            text(kMargin + static_cast<double>(k % 4) * col_w, row_y, 10,
                 printable_name(part.name));
        }
        if (k < u.parts.size()) {
            // Written inside the bottom margin, below m_bottom, where no name can be, so it needs
            // no room kept in the list.
            text(kMargin, m_bottom + 14, 9,
                 "and " + std::to_string(u.parts.size() - k) + " more in the library pages");
        }
    }

    // Starts a library page and its bookmark. Both arguments are shared with the callers: parent
    // is -1 until the first page makes the "Library" bookmark, and the page count runs on through
    // the findings.
    void library_page(int& parent, int& page_in_library) {
        new_page();
        ++page_in_library;
        const std::string title = "Library page " + std::to_string(page_in_library);
        if (parent < 0) {
            parent = cairo_pdf_surface_add_outline(m_surface, CAIRO_PDF_OUTLINE_ROOT, "Library",
                                                   page_link(m_page_number).c_str(),
                                                   cairo_pdf_outline_flags_t{});
        }
        cairo_pdf_surface_add_outline(m_surface, parent, title.c_str(),
                                      page_link(m_page_number).c_str(),
                                      cairo_pdf_outline_flags_t{});
        m_y += 14;
        text(kMargin, m_y, 14, "Library, page " + std::to_string(page_in_library), true);
        m_y += 8;
    }

    void library_pages() {
        int parent = -1;
        int page_in_library = 0;
        const double x_entry = kMargin, x_part = kMargin + 40, x_unit = kMargin + 170,
                     x_pins = kMargin + 330, x_draw = kMargin + 370;
        // Called after each page the table starts; pages begun by findings() carry no column
        // heads.
        auto header = [&] {
            m_y += 14;
            text(x_entry, m_y, 9, "Entry", true);
            text(x_part, m_y, 9, "Part", true);
            text(x_unit, m_y, 9, "Unit", true);
            text(x_pins, m_y, 9, "Pins", true);
            text(x_draw, m_y, 9, "Drawing", true);
            m_y += 4;
        };
        // Made before the loop, so an empty library still gets a page and the findings have a
        // bookmark to hang under.
        library_page(parent, page_in_library);
        header();
        for (const CataloguePart& part : m_catalogue.parts) {
            // m_y is the top of the row, so the whole row must fit before any of it is drawn.
            if (m_y + kRow > m_bottom) {
                library_page(parent, page_in_library);
                header();
            }
            // The baseline for 10 point text in the middle of the row: a row starting at 100 has
            // it at 114.
            const double base = m_y + kRow / 2 + 3.5;
            text(x_entry, base, 10, std::to_string(part.entry));
            text(x_part, base, 10, printable_name(part.name));
            if (part.unit >= 0) {
                const CatalogueUnit& u = m_catalogue.units[static_cast<std::size_t>(part.unit)];
                const std::string label =
                    std::to_string(part.slot) + " " + printable_name(u.shape.name);
                // The rectangle is x, y, width and height in points, so the clickable area is 150
                // x 17 whatever the label's length. For unit index 4 the target is page 6.
                const std::string attrs = page_link(kFirstUnitPage + part.unit) + " rect=[" +
                                          decimal_text(x_unit) + " " + decimal_text(m_y + 2) +
                                          " 150 " + decimal_text(kRow - 4) + "]";
                cairo_tag_begin(m_cr, CAIRO_TAG_LINK, attrs.c_str());
                // Drawn here rather than by text(), which would set the colour back to black.
                cairo_set_source_rgb(m_cr, 0.1, 0.37, 0.7);
                cairo_select_font_face(m_cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                                       CAIRO_FONT_WEIGHT_NORMAL);
                cairo_set_font_size(m_cr, 10);
                cairo_move_to(m_cr, x_unit, base);
                cairo_show_text(m_cr, label.c_str());
                cairo_tag_end(m_cr, CAIRO_TAG_LINK);
                text(x_pins, base, 10, std::to_string(u.shape.pins.size()));
                // A small drawing, kRow - 4 points high at most.
                const double w_mm = (u.shape.steps_across() + 3) * m_catalogue.pitch_mm;
                const double h_mm = (u.shape.steps_down() + 3) * m_catalogue.pitch_mm;
                // Fits the drawing, border included, into 19 points of height and 120 of width: at
                // 7.62 x 11.43 mm the height decides, 19 / 11.43 = 1.66 points per millimetre.
                const double scale = std::min((kRow - 2) / h_mm, 120 / w_mm);
                drawing(u.shape, x_draw, m_y + 1, scale, false);
            } else {
                text(x_unit, base, 10,
                     part.slot >= 0 ? std::to_string(part.slot) + " (no unit)" : "none");
            }
            m_y += kRow;
        }
        findings("Entries without a unit", m_catalogue.source.without_unit, parent,
                 page_in_library);
        findings("Units no entry uses", m_catalogue.source.unused_units, parent, page_in_library);
    }

    void findings(const std::string& heading, const std::vector<std::string>& lines, int& parent,
                  int& page_in_library) {
        // The gap and heading take 12 + 16.2 points, so 40 leaves about one more line and the
        // heading does not end a page alone.
        if (m_y + 40 > m_bottom) library_page(parent, page_in_library);
        m_y += 12;
        line(heading, 12, true);
        if (lines.empty()) line("None.", 10);
        for (const std::string& l : lines) {
            // A finding at size 9 advances 12.15 points, which the 14 tested here cover.
            if (m_y + 14 > m_bottom) library_page(parent, page_in_library);
            line(printable_name(l), 9);
        }
    }

    // Held by reference, so the catalogue must outlive the writer.
    const Catalogue& m_catalogue;
    PageSize m_page;
    // Declared after m_page because its initialiser reads the page height, and members are
    // initialised in the order of declaration.
    double m_bottom;
    std::string m_bytes;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    int m_page_number = 0;
    // In points from the top of the page, growing downwards; new_page() sets it back to the
    // margin.
    double m_y = 0;
};

}  // namespace

std::string catalogue_pdf(const Catalogue& catalogue, Paper paper) {
    std::string bytes;
    {
        // The inner block destroys the writer, and with it the surface and context, before the
        // resets below, which cairo allows only when none of its objects are left.
        PdfWriter writer(catalogue, paper);
        bytes = writer.write();
    }
    // cairo keeps its fonts and fontconfig its configuration for the next document; a command
    // makes one, so they are given back here.
    cairo_debug_reset_static_data();
    // Comes after cairo's reset because cairo's cached fonts hold fontconfig objects. Both calls
    // act on the whole process, so no other code may be using cairo or fontconfig at that moment.
    FcFini();
    return bytes;
}

}  // namespace korv
