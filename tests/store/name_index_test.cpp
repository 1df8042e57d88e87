// The library's search by name (SYMSEARCHMASTER, answered from its name index) against the
// plain comparison with every entry, on random libraries changed in every way the store
// allows, and on every word the token reader reads from random error lists.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "store/library.h"
#include "store/token_reader.h"
#include "store_fixture.h"

namespace korv::test {
namespace {

// Few distinct names, so that duplicates, reserved words of every kind and the words of
// an error list meet often; some longer than a record holds.
const std::vector<std::string> kNames = {"ERROR",
                                         "PARTS",
                                         "R1",
                                         "R2",
                                         "C10",
                                         "IC-3",
                                         "U_7",
                                         "A/B",
                                         "NE555",
                                         "X",
                                         "LM",
                                         "LM3",
                                         "ABCDEFGHIJKLMNO",
                                         "ABCDEFGHIJKLMNOP",
                                         "ABCDEFGHIJKLMNOPQ",
                                         ""};

class NameIndex : public StoreTest {
  protected:
    std::mt19937 rng{2024};
    int pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng); }
    std::string name() { return kNames[static_cast<std::size_t>(pick(int(kNames.size())))]; }
    SYMREC record() {
        return {static_cast<uint8_t>(pick(31)), static_cast<int16_t>(pick(2000) - 1), name()};
    }

    // Loads a library of count - 1 random entries.
    void load_random(int count) {
        char line[16];
        std::snprintf(line, sizeof line, "%8d\r\n", count);
        std::string f = line;
        for (int n = 1; n < count; ++n) {
            const SYMREC r = record();
            char entry[64];  // a blank before the name, which may be 15 characters long
            std::snprintf(entry, sizeof entry, "%8d%8d %15s\r\n", r.TYP, r.PAT, r.WOD.c_str());
            f += entry;
        }
        write_file("tezo.lib", f);
        ASSERT_TRUE(data.load_library());
    }

    // One change of the kinds the store and its users make.
    void change() {
        const int count = library.next_entry();
        switch (pick(10)) {
            case 0:
            case 1:
                library.add_entry(record());
                break;
            case 2:
                library.insert_entry(static_cast<int16_t>(SYSTEMSYM + pick(count - SYSTEMSYM + 2)),
                                     record());
                break;
            case 3:
                library.erase_entry(static_cast<int16_t>(SYSTEMSYM + pick(count - SYSTEMSYM + 1)));
                break;
            case 4:
                library.put_entry(static_cast<int16_t>(pick(count + 2)), record());
                break;
            case 5:
                // Index elements moved by hand, as a caller of SYMAPEMASTER does.
                library.set_entry_position(
                    static_cast<int16_t>(1 + pick(count + 1)),
                    library.entry_position(static_cast<int16_t>(1 + pick(count))));
                break;
            case 6:
                library.append_entry(static_cast<int16_t>(1 + pick(count)), record());
                break;
            case 7:
                // The count set directly, as some tests and tools do.
                if (count > 2) library.cut_at(static_cast<uint16_t>(count - 1 - pick(2)));
                break;
            case 8:
                // An element pointing at or across where the next record will be written.
                library.set_entry_position(
                    static_cast<int16_t>(1 + pick(count)),
                    static_cast<uint16_t>(library.bytes_used() - 19 + pick(39)));
                break;
            default:
                library.set_entry_position(static_cast<int16_t>(1 + pick(count)),
                                           static_cast<uint16_t>(pick(int(SYMBUFF_SIZE) + 40)));
                break;
        }
    }

    void expect_same_answers(int step) {
        for (const std::string& n : kNames) {
            int16_t pin_fast = 1234, pin_slow = 1234;
            SYMBOL_SET kind_fast = UNKNOWN, kind_slow = UNKNOWN;
            const int16_t fast = library.search_name(n, pin_fast, kind_fast);
            const int16_t slow = library.search_master_linear(n, pin_slow, kind_slow);
            ASSERT_EQ(fast, slow) << "name " << n << " after change " << step;
            ASSERT_EQ(pin_fast, pin_slow) << n;
            ASSERT_EQ(kind_fast, kind_slow) << n;
        }
    }
};

TEST_F(NameIndex, AnswersAsTheComparisonWithEveryEntryThroughRandomChanges) {
    for (int round = 0; round < 40; ++round) {
        load_random(1 + pick(120));
        expect_same_answers(0);
        for (int step = 1; step <= 150; ++step) {
            change();
            // Searched only now and then, so that changes also pile up unsearched.
            if (pick(3) == 0) expect_same_answers(step);
            if (HasFatalFailure()) return;
        }
        expect_same_answers(-1);
    }
}

TEST_F(NameIndex, AnswersAsTheComparisonWhileALibraryFillsUp) {
    // The import's way: append after append, each name looked up first, to the full
    // library and past it.
    load_random(SYSTEMSYM);
    for (int i = 0; i < SYMCTRM_MAX + 50; ++i) {
        const SYMREC r = record();
        int16_t pin_fast = 0, pin_slow = 0;
        SYMBOL_SET kind_fast = UNKNOWN, kind_slow = UNKNOWN;
        ASSERT_EQ(library.search_name(r.WOD, pin_fast, kind_fast),
                  library.search_master_linear(r.WOD, pin_slow, kind_slow));
        ASSERT_EQ(pin_fast, pin_slow);
        ASSERT_EQ(kind_fast, kind_slow);
        SYMREC fresh = r;
        fresh.WOD += std::to_string(i);  // mostly new names, some cut to the same 16
        library.add_entry(fresh);
    }
    EXPECT_EQ(library.next_entry(), SYMCTRM_MAX);
    expect_same_answers(-1);
}

TEST_F(NameIndex, EveryWordOfARandomListComesBackAsTheComparisonFindsIt) {
    const char* kGlue[] = {" ", "  ", "\r\n", ":", " : ", ",", "\t", "(", ")", "=", "+", "-"};
    for (int round = 0; round < 30; ++round) {
        load_random(1 + pick(200));
        std::string list;
        for (int i = 0; i < 400; ++i) {
            std::string word = name();
            // Lower case too: the reader folds it.
            if (pick(4) == 0)
                for (char& c : word)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            list += word;
            list += kGlue[pick(int(std::size(kGlue)))];
        }
        tokens.token_init_bytes(list);
        for (int guard = 0; guard < 10000; ++guard) {
            std::string s;
            int16_t tc = 0, sw = 0;
            const SYMBOL_SET kind = tokens.next_token(s, tc, sw);
            if (kind == EOFSYM && s == std::string(1, '\x1a')) break;
            // Numbers and marks are not looked up. (A word of the kind UNKNOWN is passed
            // over, and the reader's word flag stays set for the mark after it.)
            const char first = s.empty() ? ' ' : s[0];
            if (sw != 1 || !(std::isalnum(static_cast<unsigned char>(first)) || first == '-'))
                continue;
            int16_t pin = 0;
            SYMBOL_SET found_kind = UNKNOWN;
            const int16_t found = library.search_master_linear(s, pin, found_kind);
            if (found == -1) {
                EXPECT_EQ(kind, IDSYM) << s;
            } else {
                EXPECT_EQ(kind, found_kind) << s;
                EXPECT_EQ(tc, found_kind == LABELSYM ? found : pin) << s;
            }
        }
        tokens.close_token_file();
    }
}

}  // namespace
}  // namespace korv::test
