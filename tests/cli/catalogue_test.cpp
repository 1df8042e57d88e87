// korvlib catalogue as a maintainer uses it: the PDF read back by poppler and qpdf, the
// SVG drawings read back pin by pin, the web page's links, printing and the usage errors.
#include "catalogue/catalogue.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>

#include "cli/catalogue_command.h"
#include "cli_fixture.h"
#include "store/dataset.h"

namespace korv {
namespace {

// Standard output of a shell command line.
std::string output_of(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
}

// The demo's stores, loaded on their own (not through the catalogue).
struct Demo {
    DataSet data;
    Demo() {
        const std::string back = std::filesystem::current_path().string();
        std::filesystem::current_path(test::demo_folder());
        const bool loaded = !data.load().has_value();
        std::filesystem::current_path(back);
        EXPECT_TRUE(loaded);
    }
    std::vector<int> slots() const {
        std::vector<int> s;
        for (int k = 0; k < UINXMAX; ++k) {
            if (data.units.slot_in_use(k)) s.push_back(k);
        }
        return s;
    }
    std::vector<std::string> part_names() const {
        std::vector<std::string> names;
        for (int n = SYSTEMSYM; n < data.library.next_entry(); ++n) {
            SYMREC r;
            data.library.get_entry(static_cast<int16_t>(n), r);
            names.push_back(r.WOD);
        }
        return names;
    }
};

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

TEST(Catalogue, PdfOfTheDemoHasAPagePerUnitTheirNamesAndBookmarks) {
    test::Folder f;
    const Demo demo;
    const std::string pdf = f / "demo.pdf";
    const test::Run r = test::run_korvlib({"catalogue", test::demo_folder(), "-o", pdf});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(f.read("demo.pdf").compare(0, 5, "%PDF-"), 0);

    // The outline: every unit by slot and name, and the library pages.
    const std::string outline = output_of("qpdf --json --json-key=outlines " + quoted(pdf));
    ASSERT_NE(outline.find("\"outlines\""), std::string::npos) << outline;
    for (int s : demo.slots()) {
        const std::string title =
            "\"title\": \"" + std::to_string(s) + " " + demo.data.units.slot_name(s) + "\"";
        EXPECT_NE(outline.find(title), std::string::npos) << title;
    }
    int library_pages = 0;
    const std::regex page_title("\"title\": \"Library page [0-9]+\"");
    for (auto it = std::sregex_iterator(outline.begin(), outline.end(), page_title);
         it != std::sregex_iterator(); ++it) {
        ++library_pages;
    }
    EXPECT_GE(library_pages, 1);

    // A cover, one page per unit, the library pages.
    const std::string info = output_of("pdfinfo " + quoted(pdf));
    std::smatch pages;
    ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages: +([0-9]+)"))) << info;
    EXPECT_EQ(std::stoi(pages[1]), 1 + static_cast<int>(demo.slots().size()) + library_pages);
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;

    const std::string text = output_of("pdftotext -layout " + quoted(pdf) + " -");
    for (int s : demo.slots()) {
        const std::string& name = demo.data.units.slot_name(s);
        EXPECT_NE(text.find("Unit " + std::to_string(s) + " " + name), std::string::npos) << name;
    }
    for (const std::string& name : demo.part_names()) {
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }

    // Every font is embedded.
    const std::string fonts = output_of("pdffonts " + quoted(pdf));
    int font_lines = 0;
    std::istringstream lines(fonts);
    std::string line;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 2 || line.empty()) continue;
        ++font_lines;
        EXPECT_NE(line.find(" yes yes "), std::string::npos) << line;
    }
    EXPECT_GE(font_lines, 1) << fonts;
}

TEST(Catalogue, PartsLinkToTheirUnitsPage) {
    test::Folder f;
    const Demo demo;
    const std::string pdf = f / "demo.pdf";
    ASSERT_EQ(test::run_korvlib({"catalogue", test::demo_folder(), "-o", pdf}).status, 0);
    // Every part bound to a unit has a link annotation whose destination is its unit.
    const std::string json = output_of("qpdf --json " + quoted(pdf));
    int bound = 0;
    for (int n = SYSTEMSYM; n < demo.data.library.next_entry(); ++n) {
        SYMREC r;
        demo.data.library.get_entry(static_cast<int16_t>(n), r);
        if (r.PAT >= 0 && r.PAT < UINXMAX && demo.data.units.slot_in_use(r.PAT)) {
            ++bound;
        }
    }
    int links = 0;
    for (std::size_t at = json.find("/Subtype\": \"/Link\""); at != std::string::npos;
         at = json.find("/Subtype\": \"/Link\"", at + 1)) {
        ++links;
    }
    EXPECT_EQ(links, bound);
    // And the file is whole: qpdf finds nothing to mend.
    const std::string check = output_of("qpdf --check " + quoted(pdf) + " 2>&1");
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
}

TEST(Catalogue, LetterPaperAndPrinting) {
    test::Folder f;
    const std::string pdf = f / "letter.pdf";
    ASSERT_EQ(test::run_korvlib({"catalogue", test::demo_folder(), "-o", pdf, "--paper", "letter"})
                  .status,
              0);
    EXPECT_NE(output_of("pdfinfo " + quoted(pdf)).find("612 x 792 pts (letter)"),
              std::string::npos);

    // The printer of KORVANEX_PRINTER gets the PDF as one job.
    const std::string printed = f / "printer.out";
    ::setenv("KORVANEX_PRINTER", ("file:" + printed).c_str(), 1);
    const test::Run r = test::run_korvlib({"catalogue", test::demo_folder(), "--print"});
    ::setenv("KORVANEX_PRINTER", "none", 1);
    EXPECT_EQ(r.status, 0) << r.err;
    // The job is the PDF the command writes to a file: the same data gives the same bytes.
    const std::string job = f.read("printer.out");
    EXPECT_EQ(job.compare(0, 5, "%PDF-"), 0);
    ASSERT_EQ(test::run_korvlib({"catalogue", test::demo_folder(), "-o", f / "a4.pdf"}).status, 0);
    EXPECT_EQ(job, f.read("a4.pdf"));
    EXPECT_NE(output_of("pdfinfo " + quoted(printed)).find("KORVANEX unit catalogue"),
              std::string::npos);

    // No printer: said, and the status says it.
    const test::Run none = test::run_korvlib({"catalogue", test::demo_folder(), "--print"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("not printed"), std::string::npos) << none.err;
}

// The centre of every pad of a drawing, by pin number, in the drawing's millimetres.
std::map<int, std::pair<double, double>> pad_centres(const std::string& svg) {
    std::map<int, std::pair<double, double>> centres;
    const std::regex circle(
        "<circle class=\"pad\" data-pin=\"([0-9]+)\" cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle);
         it != std::sregex_iterator(); ++it) {
        centres[std::stoi((*it)[1])] = {std::stod((*it)[2]), std::stod((*it)[3])};
    }
    const std::regex square(
        "<rect class=\"pad pin1\" data-pin=\"1\" x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" "
        "width=\"([0-9.]+)\" height=\"([0-9.]+)\"");
    std::smatch m;
    if (std::regex_search(svg, m, square)) {
        centres[1] = {std::stod(m[1]) + std::stod(m[3]) / 2, std::stod(m[2]) + std::stod(m[4]) / 2};
    }
    return centres;
}

TEST(Catalogue, SvgDrawingsPlaceEveryPinOfTheDemoOnItsGridPoint) {
    test::Folder f;
    const Demo demo;
    const test::Run r = test::run_korvlib({"catalogue", test::demo_folder(), "-o", f / "svg/"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (int s : demo.slots()) {
        const std::string svg = f.read("svg/unit-" + std::to_string(s) + ".svg");
        ASSERT_FALSE(svg.empty()) << s;
        std::smatch pitch;
        ASSERT_TRUE(std::regex_search(svg, pitch, std::regex("data-pitch-mm=\"([0-9.]+)\"")));
        const double p = std::stod(pitch[1]);
        EXPECT_GT(p, 0);
        const std::string& name = demo.data.units.slot_name(s);
        EXPECT_NE(svg.find("<title>Unit " + std::to_string(s) + " " + name), std::string::npos);
        const uint8_t* rec = demo.data.units.record_of_slot(static_cast<int16_t>(s));
        ASSERT_NE(rec, nullptr);
        const auto centres = pad_centres(svg);
        ASSERT_EQ(centres.size(), rec[0]) << name;
        for (int k = 0; k < rec[0]; ++k) {
            const auto& [x, y] = centres.at(k + 1);
            EXPECT_NEAR(x / p, rec[8 + 2 * k], 1e-6) << name << " pin " << k + 1;
            EXPECT_NEAR(y / p, rec[9 + 2 * k], 1e-6) << name << " pin " << k + 1;
        }
    }
    // One sheet of all of them holds every unit's drawing with its pads.
    ASSERT_EQ(test::run_korvlib({"catalogue", test::demo_folder(), "-o", f / "sheet.svg"}).status,
              0);
    const std::string sheet = f.read("sheet.svg");
    std::size_t drawings = 0;
    for (std::size_t at = sheet.find("<svg "); at != std::string::npos;
         at = sheet.find("<svg ", at + 1)) {
        ++drawings;
    }
    EXPECT_EQ(drawings, demo.slots().size() + 1);
}

TEST(Catalogue, WebPageLinksStayInsideTheFile) {
    test::Folder f;
    const Demo demo;
    const test::Run r =
        test::run_korvlib({"catalogue", test::demo_folder(), "--format", "html", "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& html = r.out;
    std::set<std::string> ids;
    const std::regex id_attr(" id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), id_attr);
         it != std::sregex_iterator(); ++it) {
        ids.insert((*it)[1]);
    }
    // Every link is to a place in the page that is there; nothing is loaded from outside.
    const std::regex link("(href|src)=\"([^\"]*)\"");
    int links = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link);
         it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[2];
        ASSERT_EQ((*it)[1], "href") << target;
        ASSERT_FALSE(target.empty());
        ASSERT_EQ(target[0], '#') << target;
        EXPECT_EQ(ids.count(target.substr(1)), 1u) << target;
        ++links;
    }
    EXPECT_GT(links, 0);
    for (int s : demo.slots()) EXPECT_EQ(ids.count("unit-" + std::to_string(s)), 1u) << s;
}

TEST(Catalogue, UsageErrors) {
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"catalogue", test::demo_folder()}, "say the format"},
        {{"catalogue", test::demo_folder(), "-o", "x.txt"}, "say the format"},
        {{"catalogue", test::demo_folder(), "--format", "png", "-o", "-"}, "pdf, svg or html"},
        {{"catalogue", test::demo_folder(), "-o", "x.html", "--print"}, "--print prints the PDF"},
        {{"catalogue", test::demo_folder(), "-o", "x.svg", "--paper", "letter"}, "PDF only"},
        {{"catalogue", test::demo_folder(), "-o", "x.pdf", "--paper", "a3"}, "a4 or letter"},
    };
    for (const auto& c : cases) {
        const test::Run r = test::run_korvlib(c.args);
        EXPECT_EQ(r.status, 2) << c.said;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    test::Folder empty;
    const test::Run r = test::run_korvlib({"catalogue", empty.path(), "-o", empty / "x.pdf"});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(empty.exists("x.pdf"));
}

// What check finds unbound and unused is in the catalogue in check's own words, and an
// entry without a unit is in the library table with no link.
TEST(Catalogue, UnboundEntriesAndUnusedUnitsAsCheckFindsThem) {
    test::Folder f;
    test::write_data_set(f, {{"BOUND", 3}, {"NOWHERE", 7}},
                         {{3, "SOT23", {{0, 0}, {2, 0}, {1, 2}}}, {5, "LONELY", {{0, 0}, {1, 0}}}});
    const test::Run check = test::run_korvlib({"check", f.path()});
    std::vector<std::string> messages;
    std::istringstream lines(check.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("NOWHERE") != std::string::npos || line.find("LONELY") != std::string::npos) {
            messages.push_back(line.substr(line.find(": ", line.find(": ") + 2) + 2));
        }
    }
    ASSERT_EQ(messages.size(), 2u) << check.out;

    const test::Run html = test::run_korvlib({"catalogue", f.path(), "--format", "html"});
    ASSERT_EQ(html.status, 0) << html.err;
    for (const std::string& m : messages) {
        EXPECT_NE(html.out.find("<li>" + xml_escaped(m) + "</li>"), std::string::npos) << m;
    }
    EXPECT_NE(html.out.find("<td>NOWHERE</td><td>7 (no unit)</td>"), std::string::npos);
    EXPECT_NE(html.out.find("<a href=\"#unit-3\">3 SOT23</a>"), std::string::npos);

    ASSERT_EQ(test::run_korvlib({"catalogue", f.path(), "-o", f / "c.pdf"}).status, 0);
    const std::string text = output_of("pdftotext " + quoted(f / "c.pdf") + " -");
    for (const std::string& m : messages) {
        // pdftotext may break a long line; its first words are on one.
        EXPECT_NE(text.find(m.substr(0, 20)), std::string::npos) << m << "\n" << text;
    }
}

// A unit wider than the page is drawn smaller, and says at what scale; one that fits is
// drawn at its real size.
TEST(Catalogue, AUnitTooLargeForThePageSaysItsScale) {
    test::Folder f;
    test::write_data_set(
        f, {{"BIG", 1}, {"SMALL", 2}},
        {{1, "HUGE", {{0, 0}, {250, 0}, {250, 200}}}, {2, "TINY", {{0, 0}, {2, 0}}}});
    ASSERT_EQ(test::run_korvlib({"catalogue", f.path(), "-o", f / "c.pdf"}).status, 0);
    const std::string text = output_of("pdftotext -layout " + quoted(f / "c.pdf") + " -");
    const std::size_t huge = text.find("Unit 1 HUGE");
    const std::size_t tiny = text.find("Unit 2 TINY");
    ASSERT_NE(huge, std::string::npos) << text;
    ASSERT_NE(tiny, std::string::npos) << text;
    const std::string huge_page = text.substr(huge, tiny - huge);
    EXPECT_NE(huge_page.find("250 x 200 grid steps, 317.5 x 254 mm"), std::string::npos)
        << huge_page;
    std::smatch scale;
    ASSERT_TRUE(std::regex_search(huge_page, scale, std::regex("Drawn at 1:([0-9.]+)")));
    // The drawing (the extent and a step and a half round it, 321.3 mm wide) within the
    // 180 mm between an A4 page's margins.
    EXPECT_GE(std::stod(scale[1]), 253 * 1.27 / (595.28 - 2 * 42) * 72 / 25.4);
    EXPECT_NE(text.find("Drawn at 1:1", tiny), std::string::npos);
}

// The format the operator means: --format over the name, the name in any case, a folder
// of drawings, PDF when it is only printed.
TEST(Catalogue, TheFormatComesFromTheOptionOrTheName) {
    const struct {
        const char* option;
        const char* output;
        bool print;
        const char* format;
    } cases[] = {
        {"", "demo.pdf", false, "pdf"},
        {"", "DEMO.PDF", false, "pdf"},
        {"", "units.Svg", false, "svg"},
        {"", "drawings/", false, "svg"},
        {"", "page.html", false, "html"},
        {"", "page.HTM", false, "html"},
        {"html", "x.pdf", false, "html"},
        {"", "", true, "pdf"},
        {"", "-", true, ""},
        {"", "", false, ""},
        {"", "notes.txt", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(catalogue_format(c.option, c.output, c.print), c.format) << c.output;
    }
}

// Names are bytes of the old system: what is not printable ASCII is shown as \xNN, and
// markup in a name stays text.
TEST(Catalogue, NamesAreShownSafely) {
    const struct {
        std::string name;
        std::string printed;
        std::string in_markup;
    } cases[] = {
        {"DIP8", "DIP8", "DIP8"},
        {"A<B>&\"'", "A<B>&\"'", "A&lt;B&gt;&amp;&quot;&#39;"},
        {std::string("\xB1\x01Z", 3), "\\xB1\\x01Z", "\\xB1\\x01Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printable_name(c.name), c.printed);
        EXPECT_EQ(xml_escaped(printable_name(c.name)), c.in_markup);
    }
}

}  // namespace
}  // namespace korv
