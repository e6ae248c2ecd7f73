/*
 * Checks how fw::Variant converts values between kinds, how a Variant made by Ref writes into a
 * caller's variable, and how arrays of mixed values round-trip. A table of cases drives the To*
 * converters. Each row checks both the success flag and the value left in the output variable, so
 * a failed conversion is seen to leave that variable untouched.
 */
#include "framework/core/Variant.h"

#include <gtest/gtest.h>

#include <cmath>

using fw::Variant;

namespace {

// One row of the table: target picks which converter runs; number is the expected result for
// numeric and bool targets, and text is used only by "text" rows.
struct Conversion {
    Variant input;
    const char* target; // "short", "long", "double", "bool", "text"
    bool converts;
    double number; // expected number (bool: 0/1)
    const char* text;
};

} // namespace

TEST(Variant, ConvertsBetweenKindsByTheAutomationRules) {
    // The rows pin the rules: halves round to even (2.5 to 2, 3.5 to 4, -2.5 to -2); values past
    // the target's range fail; strings parse only with a dot; an empty Variant reads as 0;
    // Bool(true) reads as -1 when taken as a long.
    const Conversion cases[] = {
        {Variant(2.5), "short", true, 2, ""}, // half to even
        {Variant(3.5), "short", true, 4, ""},
        {Variant(-2.5), "long", true, -2, ""},
        {Variant(40000.0), "short", false, 0, ""}, // out of range
        {Variant(int32_t(70000)), "short", false, 0, ""},
        {Variant(int16_t(-3)), "double", true, -3, ""},
        {Variant("12.5"), "double", true, 12.5, ""},
        {Variant(" 7 "), "short", true, 7, ""},
        {Variant("12,5"), "double", false, 0, ""}, // never the user's decimal comma
        {Variant(), "double", true, 0, ""},
        {Variant::Bool(true), "long", true, -1, ""},
        {Variant(int32_t(0)), "bool", true, 0, ""},
        {Variant(0.25), "bool", true, 1, ""},
        {Variant("True"), "bool", true, 1, ""},
        {Variant(1.5), "text", true, 0, "1.5"},
        {Variant(int16_t(42)), "text", true, 0, "42"},
        {Variant(fw::DispatchPtr()), "double", false, 0, ""},
    };
    for (const Conversion& c : cases) {
        // The row index is found by pointer difference from the array start, so a failure names
        // the row that broke.
        SCOPED_TRACE(std::string(c.target) + " case " + std::to_string(&c - cases));
        const std::string t = c.target;
        if (t == "short") {
            // The output starts at 99, so a failed conversion such as 40000.0 to short must keep
            // 99 rather than write a clipped value.
            int16_t v = 99;
            ASSERT_EQ(c.input.ToShort(v), c.converts);
            EXPECT_EQ(v, c.converts ? int16_t(c.number) : 99);
        } else if (t == "long") {
            int32_t v = 99;
            ASSERT_EQ(c.input.ToLong(v), c.converts);
            EXPECT_EQ(v, c.converts ? int32_t(c.number) : 99);
        } else if (t == "double") {
            double v = 99;
            ASSERT_EQ(c.input.ToDouble(v), c.converts);
            EXPECT_EQ(v, c.converts ? c.number : 99);
        } else if (t == "bool") {
            bool v = false;
            ASSERT_EQ(c.input.ToBool(v), c.converts);
            // Every bool row converts, so only the value is compared; 0.25 gives true because any
            // non-zero number counts.
            EXPECT_EQ(v, c.number != 0);
        } else {
            std::string v = "unchanged";
            ASSERT_EQ(c.input.ToText(v), c.converts);
            EXPECT_EQ(v, c.text);
        }
    }
}

TEST(Variant, ReferenceWritesIntoTheCallersVariableInItsOwnType) {
    double d = 1.0;
    int16_t s = 0;
    int32_t l = 0;
    fw::VariantBool b = 0;
    std::string text;
    Variant any;

    // Assign converts into the referenced variable's own type: the long 3 becomes 3.0, and 2.5
    // into a short becomes 2 by the same half-to-even rule as the table.
    EXPECT_TRUE(Variant::Ref(d).Assign(Variant(int32_t(3))));
    EXPECT_EQ(d, 3.0);
    EXPECT_TRUE(Variant::Ref(s).Assign(Variant(2.5)));
    EXPECT_EQ(s, 2);
    EXPECT_TRUE(Variant::Ref(l).Assign(Variant("-17")));
    EXPECT_EQ(l, -17);
    EXPECT_TRUE(Variant::RefBool(b).Assign(Variant::Bool(true)));
    EXPECT_EQ(b, fw::kVariantTrue);
    EXPECT_TRUE(Variant::Ref(text).Assign(Variant(int16_t(5))));
    EXPECT_EQ(text, "5");
    EXPECT_TRUE(Variant::Ref(any).Assign(Variant("map.cmp")));
    EXPECT_EQ(any, Variant("map.cmp"));

    // A value the variable cannot hold leaves it as it was; a value passed by value takes no result.
    EXPECT_FALSE(Variant::Ref(s).Assign(Variant("not a number")));
    EXPECT_EQ(s, 2);
    // A Variant that holds its value directly has no variable behind it, so Assign reports false.
    EXPECT_FALSE(Variant(4.0).Assign(Variant(5.0)));

    // Reading through a reference sees the variable as it is now.
    Variant ref = Variant::Ref(d);
    d = 8.5;
    EXPECT_TRUE(ref.IsByRef());
    // Value() reads the referenced double at the time of the call, giving 8.5 and not the 1.0 it
    // held when the reference was made.
    EXPECT_EQ(ref.Value(), Variant(8.5));
    EXPECT_EQ(ref.GetType(), Variant::Type::Double);
}

TEST(Variant, ArraysHoldValuesOfEveryKind) {
    std::vector<Variant> items{Variant(int16_t(1)), Variant("two"), Variant(3.0), Variant::Bool(false)};
    Variant array(items);
    std::vector<Variant> out;
    ASSERT_TRUE(array.ToArray(out));
    EXPECT_EQ(out, items);
    std::vector<Variant> target;
    EXPECT_TRUE(Variant::Ref(target).Assign(array));
    EXPECT_EQ(target.size(), 4u);
    double d;
    EXPECT_FALSE(array.ToDouble(d));
}
