// The edit histories of the stores: steps kept within the memory bound, redo dropped by a new
// change, the clean position (data as loaded or saved) followed through all of it, and undo
// and redo that give back the store's exact state without using up its fixed storage.
#include "store/history.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

// The id tells the steps apart when a test asks which one is next to undo.
struct Dummy {
    int id = 0;
    std::size_t bytes = 0;
};

TEST(StepList, KeepsTheNewestStepsWithinTheBoundAndFollowsTheCleanPosition) {
    // Two steps of this size fit within the bound and a third goes over it.
    constexpr std::size_t half = StepList<Dummy>::kMemoryBound / 2;
    struct Case {
        const char* what;
        std::vector<std::size_t> pushes;  // bytes of each new step, all done
        std::size_t undos;
        std::size_t steps;  // kept
        bool can_redo;
        bool modified;
    };
    // In the third case the pushes come to one and a half times the bound, so step 1 is dropped.
    // Undoing the two that remain leads back to the state after step 1, not to the clean start,
    // and the list still counts as modified.
    const Case cases[] = {
        {"three small steps, all undone", {10, 10, 10}, 3, 3, true, false},
        {"three small steps, one undone", {10, 10, 10}, 1, 3, true, true},
        {"three halves: the oldest goes, its clean start with it",
         {half, half, half},
         2,
         2,
         true,
         true},
        {"one step larger than the bound is still kept", {3 * half}, 1, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepList<Dummy> list;
        int id = 0;
        for (std::size_t b : c.pushes) list.push(Dummy{++id, 0}, b);
        for (std::size_t i = 0; i < c.undos && list.can_undo(); ++i) list.undone();
        EXPECT_EQ(list.size(), c.steps);
        // The newest step stays even when it alone exceeds the bound, so the limit is the larger
        // of the two.
        EXPECT_LE(list.bytes(), std::max(StepList<Dummy>::kMemoryBound, c.pushes.back()));
        EXPECT_EQ(list.can_redo(), c.can_redo);
        EXPECT_EQ(list.modified(), c.modified);
    }
}

TEST(StepList, ANewChangeDropsTheRedoAndASavedStateItCanNoLongerReach) {
    StepList<Dummy> list;
    list.push(Dummy{1, 0}, 1);
    list.push(Dummy{2, 0}, 1);
    list.undone();
    list.push(Dummy{3, 0}, 1);  // step 2 is gone
    EXPECT_FALSE(list.can_redo());
    EXPECT_EQ(list.to_undo().id, 3);
    list.undone();
    EXPECT_EQ(list.to_undo().id, 1);
    list.undone();
    EXPECT_FALSE(list.modified());  // back at the start, which was clean

    // Step 1 is done again before the mark, which moves the clean position from the start to just
    // after step 1. Going back to the start therefore counts as modified from here on.
    list.redone();
    list.mark_clean();  // saved after step 1
    list.undone();
    EXPECT_TRUE(list.modified());
    list.push(Dummy{4, 0}, 1);  // the saved state lay on the dropped branch
    list.undone();
    EXPECT_TRUE(list.modified()) << "no position holds what was saved any more";
}

SYMREC part(const std::string& name, int16_t unit) {
    SYMREC r;
    r.TYP = CAMPAT;
    r.PAT = unit;
    r.WOD = name;
    return r;
}

// After cut_at(1) entries are numbered from 1, so the reserved words fill 1 to SYSTEMSYM - 1 and
// P0 lands on SYSTEMSYM. The entry numbers 50 and 52 used below for P0 and P2 rely on that being
// 50.
TEST(LibraryHistory, UndoAndRedoGiveTheSameFileAndTakeNoRecordStorage) {
    Library lib;
    lib.cut_at(1);
    for (int i = 1; i < SYSTEMSYM; ++i) lib.add_entry(part("RSV" + std::to_string(i), 0));
    for (int i = 0; i < 5; ++i) lib.add_entry(part("P" + std::to_string(i), 1));
    LibraryHistory history(lib);
    history.reset();
    const std::string loaded = lib.lib_file_bytes();

    // The store is changed first and recorded afterwards. The call passes just the command word,
    // yet the label expected later names P2, so the history has to work out which entry changed.
    ASSERT_TRUE(lib.erase_entry(52));
    history.record("DELETE");
    SYMREC r;
    lib.get_entry(50, r);
    r.WOD = "RENAMED";
    lib.put_entry(50, r);
    history.record("RENAME");
    const std::string changed = lib.lib_file_bytes();
    const uint16_t used = lib.bytes_used();
    // Each round undoes newest first, the rename and then the deletion, and redoes in the opposite
    // order, so entry 52 is reported before 50. Many rounds make even a small growth in storage
    // show up in bytes_used.
    for (int round = 0; round < 500; ++round) {
        EXPECT_EQ(history.undo().label, "RENAME P0 TO RENAMED");
        EXPECT_EQ(history.undo().label, "DELETE P2");
        ASSERT_EQ(lib.lib_file_bytes(), loaded);
        EXPECT_FALSE(history.modified());
        EXPECT_EQ(history.redo().target, 52);
        EXPECT_EQ(history.redo().target, 50);
        ASSERT_EQ(lib.lib_file_bytes(), changed);
    }
    EXPECT_EQ(lib.bytes_used(), used) << "undo and redo append no record";
    // The last round ended with both steps redone, so nothing is left and the call reports that it
    // did nothing.
    EXPECT_FALSE(history.redo().done);
}

// The second erase bypasses record, so the recorded step no longer fits the library. The following
// sync must notice this and give up the step rather than let it be undone onto different data.
TEST(LibraryHistory, AChangeMadeBehindItsBackStartsItAfresh) {
    Library lib;
    lib.cut_at(1);
    for (int i = 1; i < SYSTEMSYM + 3; ++i) lib.add_entry(part("E" + std::to_string(i), 0));
    LibraryHistory history(lib);
    history.sync();
    lib.erase_entry(50);
    history.record("DELETE");
    lib.erase_entry(50);  // not recorded
    history.sync();
    EXPECT_FALSE(history.can_undo());
    EXPECT_TRUE(history.modified()) << "what the library is now was never loaded or saved";
}

// Lays the pins out in rows of 30, shifted right by x0: with x0 = 3, pin index 31 lands at (4, 1).
// NUM is a single byte, so pins must not exceed 255.
BYTETYP unit_record(int pins, int x0) {
    UNITREC r{};
    r.NUM = static_cast<uint8_t>(pins);
    for (int k = 0; k < pins; ++k)
        r.LOC[k] = {static_cast<uint8_t>(x0 + k % 30), static_cast<uint8_t>(k / 30)};
    return unitrec_to_bytes(r);
}

TEST(UnitHistory, UndoAndRedoOfEditsOnANearlyFullStoreKeepWorking) {
    UnitStore units;
    units.clear_units();
    // Sixty units of 255 pins: 31,080 of the 32,768 bytes.
    for (int s = 0; s < 60; ++s) {
        ASSERT_TRUE(units.create_unit(static_cast<int16_t>(s), "U" + std::to_string(s),
                                      unit_record(255, 0)));
    }
    // The units must all exist before reset, which takes the store as it stands for the loaded
    // state.
    UnitHistory history(units);
    history.reset();
    // Both files are joined because a deletion has to restore the name as well as the record.
    const std::string loaded = units.unit_file_bytes() + units.uname_file_bytes();
    ASSERT_TRUE(units.put_unit(7, unit_record(255, 3)));
    history.record();
    units.delete_unit(8);
    history.record();
    const std::string changed = units.unit_file_bytes() + units.uname_file_bytes();
    // By the count above 1,688 bytes are free, room for three more records of 518 bytes. If undo
    // or redo used up new space each time, the store would be full within a few rounds.
    for (int round = 0; round < 200; ++round) {
        ASSERT_EQ(history.undo().label, "DELETE U8");
        ASSERT_EQ(history.undo().label, "EDIT U7");
        ASSERT_EQ(units.unit_file_bytes() + units.uname_file_bytes(), loaded) << round;
        ASSERT_TRUE(history.redo().done);
        ASSERT_TRUE(history.redo().done);
        ASSERT_EQ(units.unit_file_bytes() + units.uname_file_bytes(), changed) << round;
    }
    // The loop ends with both steps redone, so U8 is deleted and 59 of the 60 units remain.
    EXPECT_EQ(units.unit_count(), 59);
}

}  // namespace
}  // namespace korv
