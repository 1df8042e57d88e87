// The catalogue as one web page. Everything it shows is inside the file: the drawings are
// inline SVG, the style and the filter script are inline, and the page's content security
// policy lets it load nothing from anywhere, so opening it never reaches the network.
#include "base/text.h"
#include "catalogue/catalogue.h"

namespace korv {

namespace {

// Works on its own copy, one byte at a time, so the caller's name keeps its case for display.
std::string lower_ascii(std::string s) {
    for (char& c : s) c = ascii_lower(c);
    return s;
}

// For text the reader sees. The page is declared UTF-8 while names are raw bytes, so they become
// printable ASCII before the markup characters are escaped.
std::string html_name(const std::string& name) {
    return xml_escaped(printable_name(name));
}

// Attribute text the filter compares with what is typed, in lower case.
std::string filter_key(const std::string& name) {
    // The browser undoes the escaping when it reads the attribute, so the script compares plain
    // text: "SO<8>" is stored as "so&lt;8&gt;" and read back as "so<8>". The script puts what is
    // typed in lower case too, so both sides must keep doing so.
    return xml_escaped(lower_ascii(printable_name(name)));
}

// Goes into the style element unescaped, so it must not contain a closing style tag. The [hidden]
// rule makes the script's hidden flag win over any display value set here.
constexpr const char kStyle[] = R"(
body{font-family:"DejaVu Sans",sans-serif;margin:0 1.5em;color:#111;background:#fff}
header{position:sticky;top:0;background:#fff;padding:.5em 0;border-bottom:1px solid #999}
h1{font-size:1.4em;margin:.2em 0}
dl.cover{display:grid;grid-template-columns:max-content auto;gap:0 1em;margin:.3em 0}
dl.cover dt{font-weight:bold}
dl.cover dd{margin:0}
#filter{font-size:1.1em;width:20em}
a:focus,input:focus,article:focus,tr:focus{outline:3px solid #1a5fb4;outline-offset:2px}
.units{display:flex;flex-wrap:wrap;gap:1em}
article.unit{border:1px solid #bbb;padding:.5em;min-width:12em}
article.unit h3{margin:.1em 0;font-size:1.1em}
article.unit p{margin:.2em 0}
table{border-collapse:collapse}
td,th{border-bottom:1px solid #ddd;padding:.2em .6em;text-align:left;vertical-align:middle}
[hidden]{display:none!important}
)";

// Filters by hiding elements. A query matches part of a name; one of digits alone also matches a
// slot or pin count exactly, so "8" finds slot 8 and 8 pins but not 18 pins, unless the name holds
// an 8. A part also matches by its unit's name, and an empty query shows everything. reveal()
// clears the filter when a link leads to a hidden element, as that could be neither seen nor
// focused. The data-* attributes and ids written by catalogue_html must keep the names used here.
constexpr const char kScript[] = R"(
(function () {
  "use strict";
  var filter = document.getElementById("filter");
  var shown = document.getElementById("shown");
  var units = Array.prototype.slice.call(document.querySelectorAll("article.unit"));
  var parts = Array.prototype.slice.call(document.querySelectorAll("tr.part"));
  function holds(el, q) {
    if (el.dataset.name.indexOf(q) >= 0) return true;
    if (/^[0-9]+$/.test(q)) return el.dataset.slot === q || el.dataset.pins === q;
    return false;
  }
  function apply() {
    var q = filter.value.trim().toLowerCase();
    var nu = 0, np = 0;
    units.forEach(function (u) {
      var on = q === "" || holds(u, q);
      u.hidden = !on;
      if (on) nu++;
    });
    parts.forEach(function (p) {
      var on = q === "" || holds(p, q) || p.dataset.unitName.indexOf(q) >= 0;
      p.hidden = !on;
      if (on) np++;
    });
    shown.textContent = nu + " of " + units.length + " units, " + np + " of " +
        parts.length + " parts";
  }
  function reveal() {
    var id = decodeURIComponent(location.hash.slice(1));
    var target = id ? document.getElementById(id) : null;
    if (!target) return;
    if (target.hidden) { filter.value = ""; apply(); }
    target.focus();
  }
  filter.addEventListener("input", apply);
  document.addEventListener("keydown", function (e) {
    if (e.key === "/" && document.activeElement !== filter) {
      e.preventDefault();
      filter.focus();
      filter.select();
    } else if (e.key === "Escape" && document.activeElement === filter) {
      filter.value = "";
      apply();
    }
  });
  window.addEventListener("hashchange", reveal);
  apply();
  reveal();
})();
)";

}  // namespace

// Appends the page to one string from top to bottom. Units and library rows link to each other
// through the ids "unit-" plus slot and "part-" plus entry number, so slots and entry numbers must
// be unique within the catalogue.
std::string catalogue_html(const Catalogue& c) {
    const double p = c.pitch_mm;
    // Each unit's thumbnail, made once: many parts share a unit.
    std::vector<std::string> thumbnails;
    thumbnails.reserve(c.units.size());
    for (const CatalogueUnit& u : c.units) {
        // Stored at the unit's own index, so a part's unit index picks its thumbnail as well. The
        // drawing is 48 pixels wide.
        thumbnails.push_back(unit_svg(u.shape, p, SvgUse::thumbnail, 48));
    }
    std::string out;
    // Only an estimate to spare reallocations; the string still grows when it is low. Ten units
    // and 100 parts reserve 4096 + 40960 + 102400 = 147456 bytes.
    out.reserve(4096 + c.units.size() * 4096 + c.parts.size() * 1024);
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    // 'none' forbids every kind of load, and the two exceptions admit just the inline style and
    // script. Without them the page would be unstyled and the filter dead.
    out +=
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<title>KORVANEX unit catalogue</title>\n<style>";
    out += kStyle;
    out += "</style>\n</head>\n<body>\n<header>\n<h1>KORVANEX unit catalogue</h1>\n";
    out += "<dl class=\"cover\"><dt>Data set</dt><dd>" + html_name(c.source.folder) + "</dd>";
    out += "<dt>Parts</dt><dd>" + std::to_string(c.parts.size()) + "</dd>";
    out += "<dt>Units</dt><dd>" + std::to_string(c.units.size()) + "</dd>";
    out += "<dt>Unit store</dt><dd>" + std::to_string(c.store_bytes) + " of " +
           std::to_string(UNITMAX) + " bytes</dd>";
    out += "<dt>Files of</dt><dd>" + xml_escaped(c.source.date) + "</dd>";
    out += "<dt>Grid step</dt><dd>" + decimal_text(p) + " mm</dd></dl>\n";
    out +=
        "<label for=\"filter\">Filter by name, slot or pin count (/ to focus, Esc to "
        "clear):</label>\n<input id=\"filter\" type=\"search\" autocomplete=\"off\" "
        "autofocus>\n<span id=\"shown\" aria-live=\"polite\"></span>\n</header>\n<main>\n";

    out +=
        "<section aria-labelledby=\"units-h\">\n<h2 id=\"units-h\">Units</h2>\n"
        "<div class=\"units\">\n";
    for (std::size_t i = 0; i < c.units.size(); ++i) {
        const CatalogueUnit& u = c.units[i];
        const std::string slot = std::to_string(u.shape.slot);
        const std::string pins = std::to_string(u.shape.pins.size());
        // The id is built from the slot, not from the index i, because the library rows link by
        // slot. The tabindex of -1 lets the script focus the article while keeping it out of the
        // Tab order.
        out += "<article class=\"unit\" id=\"unit-" + slot + "\" tabindex=\"-1\" data-name=\"" +
               filter_key(u.shape.name) + "\" data-slot=\"" + slot + "\" data-pins=\"" + pins +
               "\">\n<h3>" + slot + " " + html_name(u.shape.name) + "</h3>\n<p>Slot " + slot +
               ", " + pins + " pins, " + extent_text(u.shape, p) + ", drawn at " +
               decimal_text(kWebEnlargement) + ":1</p>\n";
        out += unit_svg(u.shape, p, SvgUse::element);
        if (u.parts.empty()) {
            out += "<p>Used by no library entry.</p>\n";
        } else {
            out += "<p>Used by:</p>\n<ul class=\"used\">";
            for (int k : u.parts) {
                // k is an index into c.parts, while the link needs the entry number, which is what
                // the row's id carries.
                const CataloguePart& part = c.parts[static_cast<std::size_t>(k)];
                out += "<li><a href=\"#part-" + std::to_string(part.entry) + "\">" +
                       html_name(part.name) + "</a></li>";
            }
            out += "</ul>\n";
        }
        out += "</article>\n";
    }
    out += "</div>\n</section>\n";

    out +=
        "<section aria-labelledby=\"library-h\">\n<h2 id=\"library-h\">Library</h2>\n"
        "<table>\n<thead><tr><th>Entry</th><th>Part</th><th>Unit</th><th>Pins</th>"
        "<th>Drawing</th></tr></thead>\n<tbody>\n";
    for (const CataloguePart& part : c.parts) {
        // A unit index of -1 becomes a null pointer, and the tests below leave the pin count, unit
        // name and drawing empty. An empty pin count can't equal a typed number, so such a row
        // never matches by pins.
        const CatalogueUnit* u =
            part.unit >= 0 ? &c.units[static_cast<std::size_t>(part.unit)] : nullptr;
        const std::string pins = u != nullptr ? std::to_string(u->shape.pins.size()) : "";
        out += "<tr class=\"part\" id=\"part-" + std::to_string(part.entry) +
               "\" tabindex=\"-1\" data-name=\"" + filter_key(part.name) + "\" data-slot=\"" +
               (part.slot >= 0 ? std::to_string(part.slot) : "") + "\" data-pins=\"" + pins +
               "\" data-unit-name=\"" + (u != nullptr ? filter_key(u->shape.name) : "") +
               "\"><td>" + std::to_string(part.entry) + "</td><td>" + html_name(part.name) +
               "</td><td>";
        // Three cases: slot 12 holding a unit gives a link, slot 12 without one gives "12 (no
        // unit)", and slot -1 gives "none". The link works only while part.slot equals the slot in
        // the unit's shape.
        if (u != nullptr) {
            out += "<a href=\"#unit-" + std::to_string(part.slot) + "\">" +
                   std::to_string(part.slot) + " " + html_name(u->shape.name) + "</a>";
        } else if (part.slot >= 0) {
            out += std::to_string(part.slot) + " (no unit)";
        } else {
            out += "none";
        }
        out += "</td><td>" + pins + "</td><td>";
        if (u != nullptr) out += thumbnails[static_cast<std::size_t>(part.unit)];
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n</section>\n";

    out += "<section aria-labelledby=\"check-h\">\n<h2 id=\"check-h\">Check</h2>\n";
    // Appends to out through the captured reference, so the calls must stand where their sections
    // belong. An empty list still gets its heading, followed by "None."
    auto findings = [&](const char* heading, const std::vector<std::string>& lines) {
        out += "<h3>" + std::string(heading) + "</h3>\n";
        if (lines.empty()) {
            out += "<p>None.</p>\n";
            return;
        }
        out += "<ul>";
        for (const std::string& line : lines) out += "<li>" + xml_escaped(line) + "</li>";
        out += "</ul>\n";
    };
    findings("Entries without a unit", c.source.without_unit);
    findings("Units no entry uses", c.source.unused_units);
    // The script comes last because it runs as soon as it is parsed and looks up the filter, units
    // and rows at once; higher up it would not find them.
    out += "</section>\n</main>\n<script>";
    out += kScript;
    out += "</script>\n</body>\n</html>\n";
    return out;
}

}  // namespace korv
