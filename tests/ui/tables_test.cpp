// The constant tables are well formed: every icon entry in use lies on the screen and
// holds its caption, every menu's title counts its items, shortcut letters are unique,
// and the pointer image is the crosshair.
#include <gtest/gtest.h>

#include <set>

#include "platform/scripted/scripted_platform.h"
#include "shell/system.h"

namespace korv {
namespace {

// Checks the constant tables against the rules that drawing and choosing depend on, without
// drawing anything. The predicates here sort icon entries by index range into used, outlined and
// nested ones, and the tests walk CADICON and the menu tables with them. Menus and lists refer to
// icon entries by number, so moving an entry means changing these ranges too. The last test reads
// the pointer image bit by bit.
bool in_use_by_the_screens(int i) {
    return (i >= 6 && i <= 16) || (i >= 20 && i <= 30) || (i >= 33 && i <= 35) ||
           (i >= 39 && i <= 56) || (i >= 69 && i <= 86) || i == 93 || (i >= 100 && i <= 116) ||
           i == 129 || (i >= 140 && i <= 148) || (i >= 150 && i <= 166) || i == 171;
}

// Menu items and list rows are drawn without outlines: their OPT1 is read by nobody.
bool outlines_drawn(int i) {
    // The titles and frames around these ranges, such as 140 and 148 for the unit menu, are left
    // out because their outlines are drawn.
    bool menu_item = (i >= 11 && i <= 15) || (i >= 21 && i <= 29) || (i >= 141 && i <= 147);
    bool list_row = (i >= 41 && i <= 56) || (i >= 71 && i <= 86) || (i >= 101 && i <= 116) ||
                    (i >= 151 && i <= 166);
    return !menu_item && !list_row;
}

bool contains(const ICONREC& outer, const ICONREC& inner) {
    // Edges may coincide: an inner plate that touches its frame still counts as contained.
    return outer.TX <= inner.TX && inner.EX <= outer.EX && outer.TY <= inner.TY &&
           inner.EY <= outer.EY;
}

TEST(Tables, EveryIconEntryInUseIsOnTheScreenAndHoldsItsCaption) {
    for (int i = 0; i < ICONMAX; ++i) {
        SCOPED_TRACE(i);
        const ICONREC& r = CADICON[static_cast<std::size_t>(i)];
        if (!in_use_by_the_screens(i)) {
            // An entry outside the ranges must be marked unused, so adding one to the table
            // without extending the ranges fails here.
            EXPECT_EQ(r.USE, 0);
            continue;
        }
        EXPECT_EQ(r.USE, 0xC0);
        EXPECT_LE(r.PRC, 8);
        EXPECT_LE(0, r.TX);
        EXPECT_LT(r.TX, r.EX);
        EXPECT_LE(r.EX, 639);
        EXPECT_LE(0, r.TY);
        EXPECT_LT(r.TY, r.EY);
        EXPECT_LE(r.EY, 399);
        EXPECT_LE(r.MSG.size(), MSGMAX);
        if (!r.MSG.empty()) {
            // The centred caption's cells stay inside the plate.
            int L = static_cast<int>(r.MSG.size());
            // Half of the space left over, with characters 8 by 16 pixels. A plate with EX - TX =
            // 180 and five characters gives NX = (180 - 40) / 2 = 70.
            int NX = (r.EX - r.TX - 8 * L) / 2, NY = (r.EY - r.TY - 16) / 2;
            EXPECT_GE(NX, 0);
            EXPECT_GE(NY, 0);
            // EX and EY belong to the plate, hence the - 1 here and the 15 below. A caption
            // exactly as wide as the plate leaves -1, which the division truncates to 0, and its
            // last pixel falls on EX.
            EXPECT_LE(r.TX + NX + 8 * L - 1, r.EX);
            EXPECT_LE(r.TY + NY + 15, r.EY);
        }
        if (outlines_drawn(i)) {
            // Opposite outlines must not meet. A side with a difference of 18 spans 19 pixels and
            // so allows at most 9 outlines, as 2 * 9 < 19.
            EXPECT_LT(2 * r.OPT1, std::min(r.EX - r.TX, r.EY - r.TY) + 1) << "outlines fit";
        }
    }
}

TEST(Tables, ListsAndFramesHoldTheirRowsAndButtons) {
    struct List {
        int title, frame;
    };
    for (List l : {List{40, 69}, List{70, 93}, List{100, 129}, List{150, 171}}) {
        SCOPED_TRACE(l.title);
        const auto& t = CADICON;
        EXPECT_TRUE(contains(t[l.frame], t[l.title]));
        for (int k = 1; k <= 16; ++k) {
            // The sixteen rows directly follow their title in the table, so row k is entry title +
            // k.
            const ICONREC& row = t[static_cast<std::size_t>(l.title + k)];
            EXPECT_TRUE(contains(t[l.frame], row)) << k;
            // Rows are 20 pixels apart and 19 high: row 1 covers 60 to 78 and row 16 covers 360 to
            // 378, with one free line between neighbours.
            EXPECT_EQ(row.TY, 40 + 20 * k);
            EXPECT_EQ(row.EY, 58 + 20 * k);
            EXPECT_EQ(row.TX, t[l.title].TX);
        }
    }
    // Frames and the buttons that follow them; a question frame counts its buttons.
    EXPECT_TRUE(contains(CADICON[6], CADICON[7]));
    EXPECT_TRUE(contains(CADICON[8], CADICON[9]));
    EXPECT_EQ(CADICON[33].OPT2, 2);
    std::set<char> keys;
    for (int b = 34; b <= 35; ++b) {
        EXPECT_TRUE(contains(CADICON[33], CADICON[b]));
        // The first letter of a caption acts as the button's key, so two buttons of one question
        // may not share it.
        EXPECT_TRUE(keys.insert(CADICON[b].MSG[0]).second) << "button keys differ";
        EXPECT_EQ(CADICON[b].OPT2, b - 34);
    }
}

TEST(Tables, EveryMenuCountsItsItemsLiesInItsFrameAndHasUniqueLetters) {
    ScriptedPlatform p;
    System sys(p);
    struct Menu {
        const char* name;
        MenuTable table;
    };
    MenuTables& m = sys.menus;
    const Menu menus[] = {{"WEMMENU", m.WEMMENU}, {"LIBMENU", m.LIBMENU}, {"UNITMENU", m.UNITMENU}};
    for (const Menu& menu : menus) {
        SCOPED_TRACE(menu.name);
        // The first entry of a menu table is the title and the last is the frame; what lies
        // between are the items.
        const std::size_t n = menu.table.size() - 2;
        const ICONREC& title = CADICON[menu.table[0].ICON];
        const ICONREC& frame = CADICON[menu.table[n + 1].ICON];
        // OPT3 depends on the kind of entry: a count in a title, a shortcut letter in an item.
        EXPECT_EQ(title.OPT3, n) << "the title counts the items";
        EXPECT_TRUE(contains(frame, title));
        std::set<uint8_t> letters;
        // Starting from the title's bottom makes the first item clear the title as well.
        int previous_bottom = title.EY;
        for (std::size_t i = 1; i <= n; ++i) {
            const MENUREC& e = menu.table[i];
            const ICONREC& item = CADICON[e.ICON];
            EXPECT_EQ(item.USE, 0xC0) << i;
            EXPECT_EQ(e.EN, 1) << i;
            EXPECT_TRUE(contains(frame, item)) << i;
            EXPECT_GT(item.TY, previous_bottom) << "items go down without overlap";
            previous_bottom = item.EY;
            // An item has up to two shortcut codes, and 0 means none, so it may repeat. The set
            // spans the whole menu, as a code shared by two items would be ambiguous.
            for (uint8_t k : {item.OPT2, item.OPT3}) {
                if (k != 0) {
                    EXPECT_TRUE(letters.insert(k).second) << "letter " << int(k);
                }
            }
        }
    }
    // The pin editor's menu names entries 94 to 99 and starts with MOVE and BLOCK off.
    for (std::size_t i = 0; i < m.EDITMENU.size(); ++i) {
        EXPECT_EQ(m.EDITMENU[i].ICON, 94 + i);
        EXPECT_EQ(m.EDITMENU[i].EN, (i == 1 || i == 2) ? 0 : 1);
    }
}

TEST(Tables, ThePointerImageIsAOnePixelCrosshair) {
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 16; ++col) {
            // Each row takes two bytes, with the leftmost pixel in the highest bit. Row 7, column
            // 9 is bit 6 of byte 15.
            uint8_t byte = USERMOUSECURSOR[row * 2 + col / 8];
            bool set = (byte >> (7 - col % 8)) & 1;
            // Both arms run from 0 to 14 and cross at (7, 7), which leaves row 15 and column 15
            // empty.
            bool want = (row == 7 && col <= 14) || (col == 7 && row <= 14);
            EXPECT_EQ(set, want) << row << "," << col;
        }
    }
    for (int i = 32; i < 64; ++i) EXPECT_EQ(USERMOUSECURSOR[i], 0) << i;
}

}  // namespace
}  // namespace korv
