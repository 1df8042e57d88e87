// The demo data set of examples/demo loads in the start-up order, is as the savers write
// it, and its error list yields the part names it reports.
#include <gtest/gtest.h>

#include "store/library.h"
#include "store/system_file.h"
#include "store/token_reader.h"
#include "store/unit_store.h"
#include "store_fixture.h"

namespace korv::test {
namespace {

// The closing slash is needed because file names are appended to this directly.
const std::string kDemo = std::string(KORV_SOURCE_DIR) + "/examples/demo/";

// Gives each test its own copy of the demo set in the test folder. The base set-up runs first,
// since the copies are written under relative names.
class DemoSet : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A copy, so that nothing is ever written into the tree.
        for (const char* f : {"tezo.sys", "tezo.lib", "tezo.unt", "tezo.nam"}) {
            write_file(f, read_file(kDemo + f));
        }
        ::mkdir("err", 0755);
        write_file("err/sample.err", read_file(kDemo + "err/sample.err"));
    }
};

TEST_F(DemoSet, LoadsInTheStartUpOrderAndIsAsTheSaversWriteIt) {
    units.clear_names();
    ASSERT_TRUE(data.load_system());
    ASSERT_TRUE(data.load_library());
    ASSERT_TRUE(data.load_units());
    ASSERT_TRUE(data.load_names());

    EXPECT_EQ(sysfile.WORKPATH, "err\\");
    const Library& lib = library;
    // Part types start at entry SYSTEMSYM and next_entry is one past the last, so this asks for at
    // least 25 of them.
    ASSERT_GT(lib.next_entry(), SYSTEMSYM + 24) << "a few dozen part types";
    const UnitStore& u = units;
    EXPECT_GE(u.units_in_use(), 24);
    EXPECT_EQ(u.unit_count(), u.units_in_use());
    // Compares both ways: a record without a name fails just as a name without a record does. TYP
    // 0 marks a name in use.
    for (int16_t s = 0; s < UINXMAX; ++s) {
        const bool named = u.name_entry(s).TYP == 0;
        EXPECT_EQ(u.record_of_slot(s) != nullptr, named) << "slot " << s << ": a record iff a name";
    }
    for (int n = 1; n < lib.next_entry(); ++n) {
        SYMREC r;
        lib.get_entry(static_cast<int16_t>(n), r);
        EXPECT_FALSE(r.WOD.empty()) << n;
        if (n < SYSTEMSYM) {
            EXPECT_NE(r.TYP, CAMPAT) << "entry " << n << " is a reserved word";
        } else {
            EXPECT_EQ(r.TYP, CAMPAT) << n;
            // PAT -1 means no unit is bound. Any other value must pass the range check before it
            // serves as a slot number, hence the ASSERT.
            if (r.PAT != -1) {
                ASSERT_TRUE(r.PAT >= 0 && r.PAT < UINXMAX) << r.WOD;
                EXPECT_EQ(u.name_entry(r.PAT).TYP, 0) << r.WOD << " is bound to a unit in use";
            }
        }
    }

    // The saves overwrite the copies with unchanged data, so each must come out byte for byte like
    // its original.
    ASSERT_TRUE(data.save_library());
    ASSERT_TRUE(data.save_name_file());
    ASSERT_TRUE(data.save_unit_file());
    for (const char* f : {"tezo.lib", "tezo.unt", "tezo.nam"}) {
        EXPECT_EQ(read_file(f), read_file(kDemo + f)) << f;
    }
    for (const char* f : {"tezo.sys", "tezo.lib", "tezo.unt", "tezo.nam", "err/sample.err"}) {
        const std::string bytes = read_file(kDemo + f);
        // The test for i > 0 keeps a line feed at the very start from reading before the string.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << f << ": CR LF";
            }
        }
    }
}

TEST_F(DemoSet, TheSampleErrorListIsReadFromTheWorkDirectory) {
    ASSERT_TRUE(data.load_system());
    ASSERT_TRUE(data.load_library());
    TokenReader& tok = tokens;
    // WORKPATH ends in a backslash, so the name asked for is err\sample.err, and it must still
    // open err/sample.err.
    ASSERT_TRUE(tok.open_token_file(sysfile.WORKPATH + "sample" + ".err"));
    std::vector<std::string> texts;
    std::string s;
    int16_t tc = 0, sw = 0;
    while (tok.next_token(s, tc, sw) != EOFSYM) texts.push_back(s);
    tok.close_token_file();
    std::vector<std::string> reported;
    // The colon is a token of its own and the part name is the fourth. Writing the bound as i + 3
    // also copes with fewer than four tokens, where size() - 3 would wrap round.
    for (std::size_t i = 0; i + 3 < texts.size(); ++i) {
        if (texts[i] == "ERROR" && texts[i + 1] == "PARTS" && texts[i + 2] == ":") {
            reported.push_back(texts[i + 3]);
        }
    }
    // Names come in list order and repeats stay, as 74HC14 shows.
    EXPECT_EQ(reported, (std::vector<std::string>{"74HC14", "LM317T", "74LS00", "SN75176BP",
                                                  "74HC14", "2SK30ATM-GR"}));
    int16_t pin = 0;
    SYMBOL_SET kind = UNKNOWN;
    // A hit below SYSTEMSYM would be a reserved word, not a part; -1 means not found.
    EXPECT_GT(library.search_name("74LS00", pin, kind), SYSTEMSYM - 1)
        << "one report names a part type the library already has";
    EXPECT_EQ(library.search_name("LM317T", pin, kind), -1);
}

}  // namespace
}  // namespace korv::test
