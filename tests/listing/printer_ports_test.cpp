// The printer ports of today's machines, seen through the listings: KORVANEX_PRINTER's
// choices, the file that collects the byte stream, and the error frame where the
// destination cannot take the listing.
#include "platform/printer_ports.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "listing_rig.h"
#include "support/test_support.h"

namespace korv {
namespace {

using test::ListingRig;

TEST(PrinterChoice, KorvanexPrinterSelectsThePort) {
    using K = PrinterChoice::Kind;
    struct Case {
        const char* value;
        K kind;
        const char* path;
    };
    const Case cases[] = {
        {nullptr, K::Cups, ""},
        {"", K::Cups, ""},
        {"none", K::None, ""},
        {"file:/tmp/listing.prn", K::File, "/tmp/listing.prn"},
        {"file:out.prn", K::File, "out.prn"},
        {"file:", K::None, ""},  // no path: no printer rather than a file named ""
        {"FILE:out.prn", K::None, ""},
        {"lpt1", K::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        PrinterChoice got = parse_printer_choice(c.value);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.path, c.path);
    }
}

TEST(PrinterChoice, QueueIsTheOneLpWouldUse) {
    struct Case {
        const char* lpdest;
        const char* printer;
        const char* queue;
    };
    const Case cases[] = {
        {nullptr, nullptr, ""},  {"office", nullptr, "office"},
        {nullptr, "lab", "lab"}, {"office", "lab", "office"},
        {"", "lab", "lab"},      {nullptr, "lp", ""},
        {"lp", nullptr, "lp"},   {"lab/duplex", nullptr, "lab/duplex"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cups_queue_from_env(c.lpdest, c.printer), c.queue)
            << (c.lpdest ? c.lpdest : "-") << " " << (c.printer ? c.printer : "-");
    }
}

TEST(PrinterChoice, LpoptionsDefaultIsTheDesktopsChoice) {
    struct Case {
        const char* text;
        const char* queue;
    };
    const Case cases[] = {
        {"", ""},
        {"Default office\n", "office"},
        {"Dest lab copies=2\nDefault office/duplex sides=two-sided-long-edge\n", "office/duplex"},
        {"default office\r\n", "office"},
        {"  Default\toffice\n", "office"},
        {"Dest lab\n", ""},
        {"Default\n", ""},
        {"Defaults office\n", ""},
        {"Default a\nDefault b\n", "b"},
    };
    for (const Case& c : cases) EXPECT_EQ(lpoptions_default(c.text), c.queue) << c.text;
}

// A rig that runs the library listing on a port and answers each error frame with a
// key, counting the frames and noting how many screen areas were saved under the last.
struct Printing : ListingRig {
    struct Run {
        int frames = 0;
        int saved_areas = 0;
    };
    int frames = 0;
    int saved_areas = 0;

    Run list(PrinterPort& port) {
        const int frames_before = frames;
        p.set_printer(&port);
        if (p.script_done()) {
            p.call([this] {
                 ++frames;
                 saved_areas = sys.planes.saves_pushed;
             }).chr(' ');
        }
        sys.listings.print_library_list();
        EXPECT_EQ(sys.planes.plane, before) << "frames and notice are gone";
        return {frames - frames_before, saved_areas};
    }
};

std::string expected_stream(const std::vector<std::string>& lines) {
    std::string s =
        "KORVANEX Master Library  Symbol List    \r\n"
        "Lib No. Library Name  Unit No. Unit Name\r\n"
        "=====================================================\r\n";
    for (const auto& l : lines) s += l + "\r\n";
    return s + "     \r\n     TOTAL " + std::string(6 - std::to_string(lines.size()).size(), ' ') +
           std::to_string(lines.size()) + "   SYMBOLS\r\n\f";
}

TEST(FilePrinter, AppendsEachListingToTheFileUnchanged) {
    test::TempDir dir;
    dir.write("listing.prn", "OLD");
    auto port = make_printer_port(("file:" + (dir.path() / "listing.prn").string()).c_str(),
                                  nullptr, nullptr);
    Printing r;
    r.unit(7, "DIP14", 14);
    r.entry("74LS00", 7);
    const std::string one = expected_stream({"     1 74LS00               7 DIP14     "});
    EXPECT_EQ(r.list(*port).frames, 0);
    EXPECT_EQ(dir.read("listing.prn"), "OLD" + one) << "on disk when the listing returns";
    EXPECT_EQ(r.list(*port).frames, 0);
    EXPECT_EQ(dir.read("listing.prn"), "OLD" + one + one);
}

TEST(FilePrinter, AFileThatCannotBeOpenedIsAPrinterThatIsOff) {
    test::TempDir dir;
    const std::filesystem::path file = dir.path() / "spool" / "listing.prn";
    FilePrinterPort port(file.string());
    Printing r;
    r.entry("74LS00", -1);
    Printing::Run run = r.list(port);
    EXPECT_EQ(run.frames, 1);
    EXPECT_EQ(run.saved_areas, 1) << "at the first byte, before the notice";
    EXPECT_FALSE(std::filesystem::exists(file));

    // The next listing asks again: the folder now exists and the listing prints.
    std::filesystem::create_directory(dir.path() / "spool");
    EXPECT_EQ(r.list(port).frames, 0);
    EXPECT_EQ(dir.read("spool/listing.prn"),
              expected_stream({"     1 74LS00              -1 --------------"}));
}

TEST(FilePrinter, AFullDiskIsReportedNotTakenForPrinted) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
    struct Case {
        const char* what;
        int entries;
    };
    // A short listing fails when the file is closed at the end of the job, a long one
    // when the first buffer is written in the middle; either way one frame.
    const Case cases[] = {{"short listing", 2}, {"long listing", 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilePrinterPort port("/dev/full");
        Printing r;
        for (int i = 0; i < c.entries; ++i) r.entry("P" + std::to_string(i), -1);
        Printing::Run run = r.list(port);
        EXPECT_EQ(run.frames, 1);
        EXPECT_EQ(run.saved_areas, 2) << "over the notice";
    }
}

TEST(NoPrinter, EveryListingShowsTheErrorAtItsFirstByte) {
    for (const char* value : {"none", "lpt1"}) {
        SCOPED_TRACE(value);
        auto port = make_printer_port(value, nullptr, nullptr);
        Printing r;
        r.entry("74LS00", -1);
        Printing::Run run = r.list(*port);
        EXPECT_EQ(run.frames, 1);
        EXPECT_EQ(run.saved_areas, 1);
    }
}

}  // namespace
}  // namespace korv
