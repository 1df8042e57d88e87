// The numbers of footprint files both ways: a pad's position is the value strtod gives for
// its text, to the last bit, whatever form the text has; and a length is written as printf's
// six decimals of it rounded to micrometres, without trailing zeros. The reader and the
// writer take short cuts for the usual forms, so both are held against those rules here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "kicad/kicad_mod.h"

namespace korv {
namespace {

// The rule a length is written by.
std::string printf_mm(double mm) {
    double rounded = std::round(mm * 1e6) / 1e6;
    if (rounded == 0) rounded = 0;
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.6f", rounded);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(KicadNumbers, APadPositionIsWhatStrtodReadsInItsText) {
    const char* const texts[] = {"0",
                                 "-0",
                                 "+0.5",
                                 ".5",
                                 "-.25",
                                 "1.",
                                 "1.27",
                                 "-2.54",
                                 "0.000001",
                                 "0.0000005",
                                 "123456.789012",
                                 "999999999999999",
                                 "1234567890123456",
                                 "12345678901234567890",
                                 "0.1234567890123456789",
                                 "1e-3",
                                 "-2.5E2",
                                 "0x10",
                                 "00000000000000000001.5",
                                 "3.14159265358979",
                                 "1e308",
                                 "-1e-320",
                                 "7.0000000000000001"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const std::string text = std::string("(footprint \"N\" (pad \"1\" thru_hole circle (at ") +
                                 t + " " + t + ") (size 1 1) (drill 0.5)))";
        std::string error;
        const auto fp = read_kicad_footprint(text, error);
        ASSERT_TRUE(fp.has_value()) << error;
        ASSERT_EQ(fp->pads.size(), 1u);
        const double want = std::strtod(t, nullptr);
        EXPECT_TRUE(same_bits(fp->pads[0].x_mm, want)) << fp->pads[0].x_mm << " vs " << want;
        EXPECT_TRUE(same_bits(fp->pads[0].y_mm, want));
    }
    // Texts that are no number leave the pad without a position, as strtod would not
    // take them whole.
    for (const char* t : {"-", ".", "+", "1.2.3", "--1", "1-", "inf", "nan", "1e999"}) {
        SCOPED_TRACE(t);
        const std::string text =
            std::string("(footprint \"N\" (pad \"1\" thru_hole circle (at ") + t + " 0)))";
        std::string error;
        EXPECT_FALSE(read_kicad_footprint(text, error).has_value());
        EXPECT_NE(error.find("has no position"), std::string::npos) << error;
    }
}

TEST(KicadNumbers, ALengthIsWrittenAsPrintfsSixDecimalsOfItsMicrometres) {
    // Where the rounding, the sign and the short cut's bound lie.
    const double values[] = {0,          -0.0,    5e-7,           -5e-7,      4.9999e-7,
                             1.5e-6,     -2.5e-6, 1.27,           -2.54,      0.1 + 0.2,
                             100,        -1e-300, 999999.9999995, 1e9 - 1e-6, 1e9,
                             -1e9 - 0.5, 1.5e9,   1e15,           -3e20};
    for (const double v : values) EXPECT_EQ(mm_text(v), printf_mm(v)) << v;
    EXPECT_EQ(mm_text(-4e-7), "0");  // no "-0"
    EXPECT_EQ(mm_text(2.5400004), "2.54");
    EXPECT_EQ(mm_text(-0.05), "-0.05");
    // And lengths of every kind a footprint has, from a fixed seed.
    std::mt19937_64 random(33);
    std::uniform_real_distribution<double> mm(-500, 500);
    for (int i = 0; i < 200000; ++i) {
        const double any = mm(random);
        const double on_microns = std::round(any * 1e6) / 1e6;
        const double on_hundredths = std::round(any * 100) / 100;
        EXPECT_EQ(mm_text(any), printf_mm(any)) << any;
        EXPECT_EQ(mm_text(on_microns), printf_mm(on_microns)) << on_microns;
        EXPECT_EQ(mm_text(on_hundredths), printf_mm(on_hundredths)) << on_hundredths;
    }
}

}  // namespace
}  // namespace korv
