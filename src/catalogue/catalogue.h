// The unit catalogue: every unit in use drawn to scale with the library entries bound to
// it, the library as a table of part names with their units, and what the data set's
// check finds unbound or unused. The document is built once from a loaded data set and
// written as PDF, SVG or one web page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/unit_shape.h"
#include "store/dataset.h"

namespace korv {

// What the catalogue says about the data set that the stores do not know.
struct CatalogueSource {
    std::string folder;   // the data set's folder, as an absolute path
    std::string date;     // the newest modification of its files, "YYYY-MM-DD HH:MM"
    double pitch_mm = 0;  // one grid step of the data set
    // The check's findings of library entries without a unit and of units that no entry
    // uses, as the check words them.
    std::vector<std::string> without_unit;
    std::vector<std::string> unused_units;
};

// One entry of the library proper.
struct CataloguePart {
    int entry = 0;     // its number, as the editor shows it
    std::string name;  // as tezo.lib holds it
    int slot = -1;     // the bound slot, -1 for none
    int unit = -1;     // index into Catalogue::units, -1 when the slot holds no unit
};

struct CatalogueUnit {
    UnitShape shape;
    std::vector<int> parts;  // indexes into Catalogue::parts: the entries bound to it
};

struct Catalogue {
    CatalogueSource source;
    double pitch_mm = 0;
    int store_bytes = 0;               // bytes of the unit store the records use
    std::vector<CatalogueUnit> units;  // the units in use, by slot
    std::vector<CataloguePart> parts;  // the library proper, in entry order
};

Catalogue make_catalogue(const DataSet& data, CatalogueSource source);

// A name as the catalogue prints it: printable ASCII as it is, every other byte as \xNN
// (names are bytes of the old system, not UTF-8).
std::string printable_name(const std::string& name);

// Text made safe inside XML and HTML (& < > " ').
std::string xml_escaped(const std::string& text);

// "1.27", "7.62", "0.5": at most three decimals, no trailing zeros.
std::string decimal_text(double v);

// "3 x 6 grid steps, 3.81 x 7.62 mm".
std::string extent_text(const UnitShape& shape, double pitch_mm);

// The drawing of one unit as an SVG element, in millimetres: grid points at the pins'
// own coordinates times the pitch, so a pad's centre divided by the pitch is its pin's
// grid position. Every form carries the unit's title.
// A web page shows the drawings five times their size: a DIP8 at 1:1 is a centimetre
// wide on the screen, too small to read its pin numbers.
inline constexpr double kWebEnlargement = 5;
enum class SvgUse {
    document,   // a whole SVG file with its XML declaration, sized in millimetres
    element,    // an <svg> element for a web page, in millimetres at kWebEnlargement:1
    nested,     // an <svg> inside another whose user unit is the millimetre
    thumbnail,  // width_px wide, no grid and no numbers
};
std::string unit_svg(const UnitShape& shape, double pitch_mm, SvgUse use, int width_px = 0);

// One sheet of every unit's drawing, each with its slot and name; a valid SVG document.
std::string catalogue_svg_sheet(const Catalogue& catalogue);
// The file name of a unit's drawing in a folder of drawings.
std::string unit_svg_file_name(const UnitShape& shape);

// The whole catalogue as one web page: nothing it shows comes from outside the file.
std::string catalogue_html(const Catalogue& catalogue);

enum class Paper { a4, letter };

// The catalogue as a PDF document: a cover, one page per unit, then the library pages;
// bookmarks for every unit and every library page, links from each part to its unit's
// page. Empty when cairo could not make it.
std::string catalogue_pdf(const Catalogue& catalogue, Paper paper);

}  // namespace korv
