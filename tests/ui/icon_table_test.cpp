// The widgets as the operator sees them: plates, frames, boxes and buttons drawn from the
// icon table, and the hit test.
#include <algorithm>

#include "ui_fixture.h"

namespace korv {
namespace {

using test::UiTest;

// Distance of (x, y) from the nearest edge of the rectangle: 0 on the edge ring.
int inset(const ICONREC& r, int x, int y) {
    // The smallest of the four distances. It is negative outside the rectangle, so callers test
    // inside first or walk only points within it. On 100, 100 .. 200, 160 the point 101, 130 gives
    // min(1, 30, 99, 30) = 1.
    return std::min({x - r.TX, y - r.TY, r.EX - x, r.EY - y});
}

// All four edges belong to the rectangle, so its width in pixels is EX - TX + 1.
bool inside(const ICONREC& r, int x, int y) {
    return r.TX <= x && x <= r.EX && r.TY <= y && y <= r.EY;
}

// Adds a free entry whose rectangle, kind and caption the tests choose, so that a widget can be
// checked apart from the real screens.
class IconTableTest : public UiTest {
  protected:
    // Installs a test entry at number 0 (unused by the screens).
    ICONREC install(int prc, int tx, int ty, int ex, int ey, const char* msg) {
        ICONREC r;
        r.TX = static_cast<int16_t>(tx);
        r.TY = static_cast<int16_t>(ty);
        r.EX = static_cast<int16_t>(ex);
        r.EY = static_cast<int16_t>(ey);
        // The use flags have to be set, since an entry without bit 7 is not drawn at all.
        r.USE = ICONUSE;
        r.PRC = static_cast<uint8_t>(prc);
        // Two outline rings, and three colours that differ from each other and from the screen's
        // 5, so a probe tells which field a pixel was painted from.
        r.OPT1 = 2;
        r.RCL = 12;
        r.FCL = 14;
        r.BCL = 4;
        r.MSG = msg;
        sys.icons.load(&r, 0, 1);
        return r;
    }
};

// Walks all 640 by 400 pixels, so paint outside the frame is caught as well as a wrong ring inside
// it.
TEST_F(IconTableTest, FillFrameOfTheMainMenuFrameLeavesABlackEdgeAroundASixPixelYellowBorder) {
    sys.planes.clear(5);
    sys.icons.fill_frame(16);
    const ICONREC& r = sys.icons.icon(16);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            int want = 5;
            if (inside(r, x, y)) {
                int i = inset(r, x, y);
                // Ring 0 is the black edge, rings 1 to 6 are the border, and from ring 7 inwards
                // it is black again.
                want = (i >= 1 && i <= 6) ? GLYELLOW : GBLACK;
            }
            // ASSERT stops at the first wrong pixel. EXPECT could report up to 256000 of them.
            ASSERT_EQ(px(x, y), want) << x << "," << y;
        }
    }
}

TEST_F(IconTableTest, DrawPlateOfTheMessageButtonIsALightBluePlateWithPushCentred) {
    // Once in GSET, once under GXOR on a coloured screen: the plate looks the same and
    // the mode in force stays GXOR.
    for (uint16_t mode : {GSET, GXOR}) {
        SCOPED_TRACE(mode);
        sys.planes.clear(5);
        sys.planes.set_mode(mode);
        sys.icons.draw_plate(7);
        // The plate has to be painted as in GSET and the caller's mode put back, because under
        // GXOR the colours would mix with the 5 on the screen.
        EXPECT_EQ(sys.planes.write_mode, mode);
        const ICONREC& r = sys.icons.icon(7);
        for (int y = r.TY; y <= r.EY; ++y) {
            for (int x = r.TX; x <= r.EX; ++x) {
                // PUSH takes 4 cells of 8 by 16. On the plate 160, 160 .. 200, 190 it starts at
                // 160 + (40 - 32) div 2 = 164 and 160 + (30 - 16) div 2 = 167. Those cells are
                // left to expect_text, since they hold both text and plate colours.
                bool in_text = x >= 164 && x < 164 + 32 && y >= 167 && y < 167 + 16;
                if (in_text) continue;
                // The single outline lies one pixel in, so the outermost ring still has the
                // plate's colour.
                int want = inset(r, x, y) == 1 ? GBLACK : GLBLUE;
                ASSERT_EQ(px(x, y), want) << x << "," << y;
            }
        }
        expect_text("PUSH", 164, 167, GWHITE, GLBLUE);
        EXPECT_EQ(px(159, 160), 5);
        EXPECT_EQ(px(201, 190), 5);
    }
}

// A colour of -1 selects the entry's own, here GGRAY; other values are used as given.
TEST_F(IconTableTest, DispcolorplateFillsWithTheGivenColourOrTheEntrysOwnAndHasNoOutline) {
    struct Case {
        int c;
        int fill;
    };
    for (Case k : {Case{-1, GGRAY}, Case{GMAGENTA, GMAGENTA}, Case{GLMAGENTA, GLMAGENTA}}) {
        SCOPED_TRACE(k.c);
        sys.planes.clear(0);
        sys.icons.draw_plate_in(141, k.c);  // "JUMP TOP    #T" on 158, 100, 292, 118
        EXPECT_EQ(px(158, 100), k.fill);
        EXPECT_EQ(px(159, 101), k.fill) << "no outline";
        EXPECT_EQ(px(292, 118), k.fill);
        // 14 characters: NX = (134 - 112) div 2 = 11, NY = (18 - 16) div 2 = 1.
        expect_text("JUMP TOP    #T", 169, 101, GWHITE, k.fill);
        // The pixel left of the first cell and, below, the first row under the cells, 101 + 16 =
        // 117: the caption's background must not reach beyond its own cells.
        EXPECT_EQ(px(168, 101), k.fill);
        EXPECT_EQ(px(169, 117), k.fill) << "the row below the cells keeps the fill";
    }
}

// The probes are written as offsets from an edge, so TX + 2 or EX - 2 reads as the line two pixels
// in. Opposite sides are probed separately because a bevel has different colours at top left and
// bottom right. A 5 means that the widget leaves the screen alone there, as UPBUTTON does along
// its outer edge; a 4 at a corner is the fill showing where the line is cut short.
TEST_F(IconTableTest, EachBevelledWidgetPutsItsLineColoursAtTheirInsets) {
    // Rectangle 100, 100 .. 200, 160, fill colour 4, caption colour 14, on a screen of 5.
    constexpr int TX = 100, TY = 100, EX = 200, EY = 160;
    struct Probe {
        int x, y, colour;
    };
    struct Case {
        const char* name;
        int prc;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"UPBOX", 0, {{TX, TY, 4},           {TX + 2, TY, 4},       {TX + 3, TY, 0},
                      {EX - 3, TY, 0},       {EX - 2, TY, 4},       {TX, TY + 3, 0},
                      {TX, TY + 2, 4},       {TX + 10, EY, 0},      {EX, TY + 10, 0},
                      {TX + 10, TY + 1, 15}, {TX + 1, TY + 10, 15}, {TX + 10, EY - 1, 0},
                      {EX - 1, TY + 10, 0},  {EX - 1, TY + 1, 0},   {TX + 1, EY - 1, 0},
                      {TX + 10, TY + 2, 8},  {TX + 2, TY + 10, 8},  {TX + 10, EY - 2, 8},
                      {TX + 10, TY + 3, 0},  {TX + 3, TY + 10, 0},  {TX + 10, EY - 3, 8},
                      {EX - 3, TY + 10, 8},  {TX + 10, TY + 4, 4},  {TX + 50, TY + 30, 4}}},
        {"DOWNBOX",
         1,
         {{TX + 10, TY, 0},
          {TX, TY + 10, 0},
          {TX + 10, EY, 15},
          {EX, TY + 10, 15},
          {EX, TY, 15},
          {TX + 10, TY + 1, 0},
          {TX + 10, EY - 1, 8},
          {TX + 10, TY + 2, 15},
          {EX - 2, TY + 10, 8},
          {TX + 10, TY + 3, 0},
          {TX + 10, EY - 3, 8},
          {TX + 4, TY + 4, 4},
          {TX + 50, TY + 30, 4}}},
        {"UPBUTTON",
         2,
         {{TX, TY, 5},
          {TX + 10, TY, 5},
          {EX, TY + 10, 5},
          {TX + 10, TY + 1, 15},
          {TX + 1, TY + 10, 15},
          {TX + 10, EY - 1, 0},
          {EX - 1, TY + 10, 0},
          {TX + 10, TY + 2, 8},
          {EX - 2, TY + 10, 8},
          {TX + 10, TY + 3, 4}}},
        {"DOWNBUTTON",
         3,
         {{TX, TY, 4},
          {TX + 10, TY + 1, 0},
          {TX + 1, TY + 10, 0},
          {TX + 10, EY - 1, 8},
          {EX - 1, TY + 10, 8},
          {TX + 10, TY + 2, 0},
          {TX + 2, TY + 10, 0},
          {TX + 10, EY - 2, 4},
          {EX - 2, TY + 10, 4},
          {TX + 10, TY + 3, 15},
          {TX + 3, TY + 10, 15},
          {TX + 10, TY + 4, 0},
          {TX + 10, TY + 5, 4}}},
        {"ROUNDBUTTON",
         4,
         {{TX, TY, 4},
          {TX + 7, TY, 4},
          {TX + 8, TY, 14},
          {EX - 8, TY, 14},
          {EX - 7, TY, 4},
          {TX, TY + 8, 14},
          {TX + 20, EY, 14},
          {EX, TY + 20, 14},
          {TX + 20, TY + 16, 15},
          {TX + 16, TY + 20, 15},
          {TX + 20, EY - 16, 0},
          {EX - 16, TY + 20, 0},
          {TX + 20, TY + 17, 8},
          {TX + 20, TY + 18, 0},
          {TX + 20, EY - 18, 8},
          {TX + 20, TY + 19, 4},
          {TX + 1, TY + 1, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All kinds use the same rectangle, so the screen is cleared each time. Otherwise the edge
        // that UPBUTTON leaves untouched would show the lines of the DOWNBOX drawn before it.
        sys.planes.clear(5);
        install(c.prc, TX, TY, EX, EY, "AB");
        sys.icons.draw_entry(0);
        for (const Probe& pr : c.probes) {
            EXPECT_EQ(px(pr.x, pr.y), pr.colour) << "at " << pr.x << "," << pr.y;
        }
        // One pixel beyond the left and the right edge must keep the screen's colour.
        EXPECT_EQ(px(TX - 1, TY), 5);
        EXPECT_EQ(px(EX + 1, EY), 5);
        // Captions: NX = (100 - 16) div 2 = 42, NY = (60 - 16) div 2 = 22; pressed +2, +2.
        if (c.prc == 2 || c.prc == 4) expect_text("AB", TX + 42, TY + 22, 14, 4);
        if (c.prc == 3) expect_text("AB", TX + 44, TY + 24, 14, 4);
        if (c.prc <= 1) {
            // This point lies inside the 16 by 16 block at 142, 122 where a centred caption of two
            // letters would stand.
            EXPECT_EQ(px(TX + 45, TY + 28), 4) << "boxes have no caption";
        }
    }
}

TEST_F(IconTableTest, DrawEntryDrawsTheKindInPrcAndNothingForOtherValues) {
    // Plate kinds: frame outlines in FCL (14), plate outlines in RCL (12).
    struct Case {
        int prc;
        int fill, ring1;  // colour at (TX, TY) and at inset 1
    };
    // Kinds 5 and 6 are the frames and 7 and 8 the plates. In each pair the first of the table's
    // columns after the kind tells whether the inside is filled, and of these four only 8 writes
    // the caption. The values 9 and 200 must leave the 5 everywhere.
    const Case cases[] = {{5, 5, 14}, {6, 4, 14}, {7, 4, 12}, {8, 4, 12}, {9, 5, 5}, {200, 5, 5}};
    // (draw_frame draws outlines only, so its inside keeps the screen's colour 5.)
    for (Case c : cases) {
        SCOPED_TRACE(c.prc);
        sys.planes.clear(5);
        install(c.prc, 100, 100, 200, 160, "AB");
        sys.icons.draw_entry(0);
        EXPECT_EQ(px(100, 100), c.fill);
        EXPECT_EQ(px(101, 130), c.ring1);
        EXPECT_EQ(px(102, 130), c.ring1) << "OPT1 = 2 outlines";
        // Inset 3 is the first pixel inside the two outlines, so a third ring would show here.
        EXPECT_EQ(px(103, 130), c.fill);
        if (c.prc == 8) {
            // 142 is 100 + (100 - 16) div 2 and 122 is 100 + (60 - 16) div 2.
            expect_text("AB", 142, 122, 14, 4);
        } else {
            EXPECT_EQ(px(145, 128), c.fill) << "no caption";
        }
    }
}

// Bit 7 governs drawing, while bit 6 alone is enough for the hit test. An area can therefore
// answer the pointer without being visible.
TEST_F(IconTableTest, AnEntryWithoutBit7IsNeitherDrawnNorHitAndBit6AloneIsHitOnly) {
    ICONREC r;
    r.TX = 100;
    r.TY = 100;
    r.EX = 200;
    r.EY = 160;
    r.OPT1 = 2;
    r.BCL = 4;
    r.FCL = 14;
    r.MSG = "AB";
    for (uint8_t use : {uint8_t{0}, uint8_t{0x40}}) {
        SCOPED_TRACE(use);
        r.USE = use;
        sys.icons.load(&r, 0, 1);
        paint_background();
        sys.pointer.show();
        // The version counts pointer changes, so a hide followed by a show is noticed although the
        // pointer ends up visible.
        uint64_t pointer_version = p.mouse.version();
        auto before = planes();
        // Goes through all the drawn kinds, 0 to 8, loading the entry again so that the table has
        // the new PRC.
        for (int prc = 0; prc <= 8; ++prc) {
            r.PRC = static_cast<uint8_t>(prc);
            sys.icons.load(&r, 0, 1);
            sys.icons.draw_entry(0);
        }
        // The widget functions are also called directly, since the check of the use bits must hold
        // without draw_entry in front of them.
        sys.icons.draw_frame(0);
        sys.icons.fill_frame(0);
        sys.icons.erase_frame(0, 3);
        sys.icons.draw_plate(0);
        sys.icons.fill_plate(0);
        sys.icons.draw_plate_in(0, 3);
        sys.icons.draw_raised_box(0);
        sys.icons.draw_sunken_box(0);
        sys.icons.draw_button(0);
        sys.icons.draw_pressed_button(0);
        sys.icons.draw_round_button(0, 1);
        sys.function_menu.draw_name_plate(0, 3, "AB");
        EXPECT_TRUE(planes() == before) << "nothing drawn";
        EXPECT_EQ(p.mouse.version(), pointer_version) << "the pointer is not touched";
        // The point is inside the rectangle, so the use bits alone decide between a hit and -1.
        EXPECT_EQ(sys.icons.entry_at(150, 130, 0, 0), use == 0 ? -1 : 0);
    }
}

TEST_F(IconTableTest, WidgetsHideThePointerWhileDrawingAndShowItAgain) {
    sys.pointer.show();
    uint64_t v = p.mouse.version();
    sys.icons.draw_plate(9);
    EXPECT_TRUE(p.mouse.visible());
    // The toolkit's own flag must agree with the driver, not just the driver be right.
    EXPECT_TRUE(sys.pointer.cursor_shown);
    EXPECT_EQ(p.mouse.version(), v + 2) << "hidden once, shown once";
    // The widget puts back the state it found. Showing the pointer unconditionally at the end
    // would uncover one that the caller had hidden.
    sys.pointer.hide();
    sys.icons.fill_frame(16);
    EXPECT_FALSE(p.mouse.visible()) << "a hidden pointer stays hidden";
}

// Entries top to last, both included, are searched and the lowest number that contains the point
// wins. At 170, 170 the answer is 6 for 6..9, 7 for 7..9 and 9 for 9..9, so a caller keeps an
// enclosing entry out by starting above it. A range with top above last finds nothing.
TEST_F(IconTableTest, CheckiconFindsTheCornersAndTheLowestOverlappingEntry) {
    struct Case {
        int x, y, top, last, want;
    };
    const Case cases[] = {
        {160, 160, 9, 9, 9},    {200, 160, 9, 9, 9},     {160, 190, 9, 9, 9},
        {200, 190, 9, 9, 9},    {159, 160, 9, 9, -1},    {201, 190, 9, 9, -1},
        {160, 159, 9, 9, -1},   {200, 191, 9, 9, -1},    {170, 170, 6, 9, 6},
        {170, 170, 7, 9, 7},    {400, 170, 7, 9, 8},     {170, 170, 9, 6, -1},
        {0, 32, 0, 199, 16},    {308, 386, 40, 199, 69}, {-5, 40, 0, 199, -1},
        {170, 165, 33, 35, 33}, {170, 165, 34, 35, 34},  {170, 177, 34, 35, -1},
    };
    for (Case c : cases) {
        EXPECT_EQ(sys.icons.entry_at(c.x, c.y, c.top, c.last), c.want)
            << c.x << "," << c.y << " in " << c.top << ".." << c.last;
    }
}

// Uses a bare System without start_ui, because start_ui would already have loaded the table.
TEST(IconTable, LoadFillsEntries0To198AndKeepsTheModulesOwnEntry199) {
    ScriptedPlatform p;
    System sys(p);
    const ICONREC& own = sys.icons.icon(199);
    EXPECT_EQ(own.MSG, "PRINT OUT SIDE");
    EXPECT_EQ(own.TX, 8);
    EXPECT_EQ(own.TY, 39);
    EXPECT_EQ(own.EX, 146);
    EXPECT_EQ(own.EY, 57);
    EXPECT_EQ(sys.icons.icon(9).USE, 0) << "empty until start-up";
    // The count of 199 covers entries 0 to 198. It is this count that spares entry 199: load
    // itself writes there when asked, as the last step of the test shows.
    sys.icons.load(CADICON.data(), 0, 199);
    EXPECT_EQ(sys.icons.icon(9).MSG, "PUSH");
    EXPECT_EQ(sys.icons.icon(199).MSG, "PRINT OUT SIDE");
    ICONREC copy;
    sys.icons.copy_entry(35, copy);
    EXPECT_EQ(copy.MSG, "N O");
    EXPECT_EQ(copy.OPT2, 1);
    sys.icons.copy_entry(250, copy);  // outside the table: an empty entry, nothing read
    EXPECT_EQ(copy.USE, 0);
    ICONREC big;
    big.USE = ICONUSE;
    // Twenty letters, of which the first fifteen, A to O, are kept.
    big.MSG = "ABCDEFGHIJKLMNOPQRST";
    sys.icons.load(&big, 198, 1);
    EXPECT_EQ(sys.icons.icon(198).MSG, "ABCDEFGHIJKLMNO") << "captions hold 15 characters";
    // The source is a single record, so the count of 5 has to be cut to the table's end before
    // reading. Without that, load would read past big as well as write past the table.
    sys.icons.load(&big, 199, 5);  // only entry 199 lies inside the table
    EXPECT_EQ(sys.icons.icon(199).MSG, "ABCDEFGHIJKLMNO");
}

}  // namespace
}  // namespace korv
