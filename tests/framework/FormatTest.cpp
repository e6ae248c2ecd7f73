#include "framework/core/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <iterator>
#include <limits>
#include <string>

namespace {

// Switches the process to a locale with a decimal comma for one test, when the machine has one.
class CommaLocale {
public:
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name)) {
                m_ok = true;
                break;
            }
        }
    }
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
};

} // namespace

TEST(Format, UsesTheCLocaleWhateverTheProcessLocale) {
    EXPECT_EQ(fw::Format("%.4f", 0.1), "0.1000");
    CommaLocale comma;
    if (!comma.ok())
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5"); // the process locale really changed
    EXPECT_EQ(fw::Format("%.4f", 0.1), "0.1000");
    EXPECT_EQ(fw::Format("%.12f", -2.5), "-2.500000000000");
    EXPECT_DOUBLE_EQ(fw::ToDouble("1.5"), 1.5);
}

TEST(Format, LongOutputIsComplete) {
    std::string s = fw::Format("%s|%d", std::string(1000, 'x').c_str(), 42);
    EXPECT_EQ(s.size(), 1003u);
    EXPECT_EQ(s.substr(1000), "|42");
}

TEST(Format, ParsingTellsWhetherTheWholeTextWasANumber) {
    struct Case {
        const char* text;
        double value;
        bool whole;
    };
    const Case cases[] = {
        {"1.5", 1.5, true},     {"  -2.25 \r\n", -2.25, true}, {"12.345abc", 12.345, false},
        {"", 0.0, false},       {"abc", 0.0, false},           {"1e3", 1000.0, true},
        {"0,5", 0.0, false},
    };
    for (const Case& c : cases) {
        bool whole = !c.whole;
        EXPECT_DOUBLE_EQ(fw::ToDouble(c.text, &whole), c.value) << c.text;
        EXPECT_EQ(whole, c.whole) << c.text;
    }
    bool whole = false;
    EXPECT_EQ(fw::ToInt(" 42 ", &whole), 42);
    EXPECT_TRUE(whole);
    EXPECT_EQ(fw::ToInt("7.9", &whole), 7);
    EXPECT_FALSE(whole);
    EXPECT_EQ(fw::ToInt("99999999999", &whole), 2147483647);
    EXPECT_FALSE(whole);
}

TEST(Format, ShownNumbersNeverReadAsNegativeZero) {
    struct Case {
        std::string shown;
        const char* expected;
    };
    const double negativeZero = -0.0;
    const Case cases[] = {
        // Rounded to zero, or a zero with its sign bit: zero as a plain 0.0 shows it.
        {fw::FormatShown("%.2f", -0.001), "0.00"},
        {fw::FormatShown("%+2.2f", -0.004), "+0.00"},
        {fw::FormatShown("%+6.4f", -0.00001), "+0.0000"},
        {fw::FormatShown("%6.2f", negativeZero), "  0.00"},
        {fw::FormatShown("%06.2f", -0.001), "000.00"},
        {fw::FormatShown("%-6.1f|", -0.01), "0.0   |"},
        {fw::FormatShown("% .1f", -0.01), " 0.0"},
        {fw::FormatShown("%.*f", 1, -0.04), "0.0"},
        {fw::FormatShown("%*.*f", 5, 1, -0.04), "  0.0"},
        {fw::FormatShown("%.0f", -0.4), "0"},
        {fw::FormatShown("%g", negativeZero), "0"},
        {fw::FormatShown("%.1e", negativeZero), "0.0e+00"},
        {fw::FormatShown("%a", negativeZero), "0x0p+0"},
        {fw::FormatShown("%Lf", -0.0000001L), "0.000000"},
        // Values that show digits keep their sign, exponents included.
        {fw::FormatShown("%.2f", -0.01), "-0.01"},
        {fw::FormatShown("%.3e", -1e-5), "-1.000e-05"},
        {fw::FormatShown("%g", 1e-10), "1e-10"},
        {fw::FormatShown("%.1f", -std::numeric_limits<double>::infinity()), "-inf"},
        {fw::FormatShown("%a", -1.0), "-0x1p+0"},
        // Everything around the numbers as Format writes it.
        {fw::FormatShown("Drift %s = %+.1f (%i) %u%%", "X", -0.04, -3, 7u), "Drift X = +0.0 (-3) 7%"},
        {fw::FormatShown("%zu|%lld|%ld|%hhd|%x|%c|%5s", size_t(12), -5LL, -6L, 'A', 255u, 'z', "ab"),
         "12|-5|-6|65|ff|z|   ab"},
        {fw::FormatShown("%d degrees", 0), "0 degrees"},
        {fw::FormatShown("no numbers"), "no numbers"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].shown, cases[i].expected) << "case " << i;
    // Files and wires keep the bytes they always had.
    EXPECT_EQ(fw::Format("%.2f", -0.001), "-0.00");
}

TEST(Format, DecimalsShowWhatTheValueCarriesWithinTheirBounds) {
    const struct {
        double value;
        int fewest, most;
        const char* text;
    } cases[] = {
        {0.005, 2, 4, "0.005"},      // a fine increment keeps its decimals
        {25.0, 2, 4, "25.00"},       // padded to the fewest
        {1.0, 0, 6, "1"},            // no bare point
        {0.3, 0, 6, "0.3"},          // a double's binary tail stays beyond the most
        {double(0.1f), 0, 6, "0.1"}, // and so does a float's
        {149.9f, 2, 3, "149.90"},    // a float limit
        {24.442622950819672, 2, 4, "24.4426"},
        {123.4567, 2, 2, "123.46"}, // rounded at the most
        {0.0005, 2, 3, "0.001"},
        {-25.0, 0, 6, "-25"},
        {-20.5, 2, 4, "-20.50"},
        {-0.00001, 2, 4, "0.00"}, // no negative zero
        {-0.0, 0, 3, "0"},
        {1000.0, 0, 0, "1000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::FormatDecimals(c.value, c.fewest, c.most), c.text)
            << c.value << " " << c.fewest << ".." << c.most;
    CommaLocale comma;
    if (comma.ok()) {
        EXPECT_EQ(fw::FormatDecimals(2.5, 0, 3), "2.5");
    }
}
