/*
 * Checks number formatting by itself and then inside composite patterns with placeholders such as
 * {0,6:0.0}. The cases are tables that pair a value or argument list with the exact text expected.
 * Both layers have two ways in: a Try call that reports failure through its result, and a Format
 * call that throws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "assets/helpers/CompositeFormat.h"
#include "assets/helpers/NumberFormat.h"
#include "assets/values/BigNumberExtensions.h"
#include "platform/base/Errors.h"

using namespace vantor::core;

namespace {

// Zeros set a minimum width that does not count the sign and does not cut longer numbers. # writes
// nothing for a zero. Semicolons split a format into positive, negative and zero sections, and the
// negative one replaces the minus sign, so -5 gives (5). Each comma after the last digit divides
// by 1000: two turn 1500000000 into 1500.
TEST(NumberFormatTest, IntegerFormats) {
    const std::tuple<int64_t, const char*, const char*> cases[] = {
        {1, "00", "01"},          {-1, "00", "-01"},       {100, "00", "100"},     {0, "00", "00"},
        {7, "0", "7"},            {42, "D5", "00042"},     {-42, "D5", "-00042"},  {255, "X", "FF"},
        {255, "x4", "00ff"},      {1234567, "N0", "1,234,567"}, {1234567, "#,##0", "1,234,567"},
        {5, "F2", "5.00"},        {0, "#", ""},            {5, "'x'0", "x5"},      {5, "\\#0", "#5"},
        {-5, "0;(0);zero", "(5)"}, {0, "0;(0);zero", "zero"}, {5, "0;(0);zero", "5"},
        {1500000000, "0,,", "1500"}, {12345, "G", "12345"}, {123, "", "123"},
    };
    for (auto& [value, format, text] : cases) EXPECT_EQ(NumberFormat::Format(value, format), text) << value << " " << format;
}

// Rounding can carry into a new digit (99.96 gives 100.0), and a negative number that rounds to
// zero loses its sign (-0.01 gives 0.0). A percent sign multiplies by 100.
TEST(NumberFormatTest, FloatOneDecimalRoundsHalfAwayOnDecimalText) {
    // The binary values lie just below the decimal halves (1.15f = 1.1499999761...): rounding the
    // binary value would give 1.1, 0.3 and -1.1.
    const std::tuple<float, const char*, const char*> cases[] = {
        {1.15f, "0.0", "1.2"},  {0.35f, "0.0", "0.4"},  {-1.15f, "0.0", "-1.2"}, {1.04f, "0.0", "1.0"},
        {1.06f, "0.0", "1.1"},  {2.0f, "0.0", "2.0"},   {1.5f, "0.00", "1.50"},  {2.0f, "0.#", "2"},
        {0.25f, "0%", "25%"},   {1234.5f, "#,##0.00", "1,234.50"}, {-0.01f, "0.0", "0.0"},
        {0.5f, ".00", ".50"},   {99.96f, "0.0", "100.0"}, {1.5f, "0", "2"},      {2.4f, "0", "2"},
    };
    for (auto& [value, format, text] : cases) EXPECT_EQ(NumberFormat::Format(value, format), text) << value << " " << format;
    EXPECT_EQ(NumberFormat::Format(1.15, "0.0"), "1.2");
}

// The digit after the letter counts decimals for F, N, P and E but significant digits for G:
// 0.0001234 with G2 keeps 1 and 2. E writes at least three exponent digits, G at least two.
TEST(NumberFormatTest, StandardFloatFormats) {
    const std::tuple<double, const char*, const char*> cases[] = {
        {3.14159, "F2", "3.14"},   {3.14159, "F0", "3"},       {1234.5678, "N2", "1,234.57"},
        {12345.0, "E2", "1.23E+004"}, {0.125, "P1", "12.5 %"}, {1234.5, "G3", "1.23E+03"},
        {0.1, "G", "0.1"},          {0.1, "", "0.1"},          {1e20, "R", "1E+20"},
        {0.0001234, "G2", "0.00012"}, {-2.5, "F1", "-2.5"},
    };
    for (auto& [value, format, text] : cases) EXPECT_EQ(NumberFormat::Format(value, format), text) << value << " " << format;
    // NaN and the infinities have fixed texts, whatever the format asks for.
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<double>::quiet_NaN(), "0.0"), "NaN");
    EXPECT_EQ(NumberFormat::Format(-std::numeric_limits<float>::infinity(), "F2"), "-Infinity");
}

// D and X apply to integers only, and Q is unknown even for them. On failure the output text must
// stay as the caller left it.
TEST(NumberFormatTest, UnsupportedSpecifiers) {
    std::string out = "untouched";
    EXPECT_FALSE(NumberFormat::TryFormat(1.5f, "D2", out));
    EXPECT_FALSE(NumberFormat::TryFormat(1.5, "X", out));
    EXPECT_FALSE(NumberFormat::TryFormat(int64_t(3), "Q", out));
    EXPECT_EQ(out, "untouched");
    EXPECT_THROW(NumberFormat::Format(1.5, "D"), platform::FormatException);
}

TEST(CompositeFormatTest, Successes) {
    // Starts from a reset cache, so that the BigNumber rows do not depend on earlier tests.
    BigNumberExtensions::ResetCache();
    struct Case {
        const char* pattern;
        FormatArguments args;
        const char* text;
    };
    // A positive width pads on the left, a negative one on the right, and longer text is not cut.
    // Width counts characters, not bytes: the accented word has five bytes but three characters,
    // so a width of 4 adds one space. Surplus arguments are ignored, as is a number format on a
    // text.
    const Case cases[] = {
        {"{0} days", {3}, "3 days"},
        {"{0} Tage", {int64_t(3)}, "3 Tage"},
        {"[{0,5}]", {3}, "[    3]"},
        {"[{0,-5}]", {3}, "[3    ]"},
        {"[{0 , 3}]", {7}, "[  7]"},
        {"[{0,3}]", {"long text"}, "[long text]"},
        {"[{0,4}]", {"\xC3\xA9t\xC3\xA9"}, "[ \xC3\xA9t\xC3\xA9]"},
        {"{0:0.0}", {1.15f}, "1.2"},
        {"{0:00}:{1:00}", {-1, 5}, "-01:05"},
        {"{1} {0}", {"a", "b"}, "b a"},
        {"{0}{0}", {"x"}, "xx"},
        {"{{0}} {{", {}, "{0} {"},
        {"}}", {}, "}"},
        {"no placeholders", {1, 2}, "no placeholders"},
        {"{0} {1} {2}", {true, false, BigNumber(1500)}, "True False 1,50K"},
        {"{0:F2}", {BigNumber(1500)}, "1,50K"},
        {"{0:0.00}", {"text"}, "text"},
        {"{0}", {0.1}, "0.1"},
        {"{0}", {0.1f}, "0.1"},
        {"{0,6:0.0}|", {2.25}, "   2.3|"},
        {"{0}", {UINT64_MAX}, "18446744073709551615"},
        {"{0}", {INT64_MIN}, "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        FormatResult r = CompositeFormat::TryFormat(c.pattern, c.args);
        EXPECT_TRUE(r.ok) << c.pattern << ": " << r.error;
        EXPECT_EQ(r.text, c.text) << c.pattern;
    }
}

TEST(CompositeFormatTest, FailuresAreReturnedNotThrown) {
    struct Case {
        const char* pattern;
        FormatArguments args;
    };
    // A space before the index is an error, though one after it is accepted above. Huge indexes
    // and widths must fail as well, without a long padding being built.
    const Case cases[] = {
        {"{1} x", {1}},  {"{0}", {}},         {"{", {1}},        {"}", {1}},      {"a } b", {1}},
        {"{a}", {1}},    {"{0", {1}},         {"{0,}", {1}},     {"{0,x}", {1}},  {"{-1}", {1}},
        {"{ 0}", {1}},   {"{0:D2}", {1.5}},   {"{0:0{0}", {1}},  {"{9999999}", {1}}, {"{0,99999999}", {1}},
    };
    for (const Case& c : cases) {
        FormatResult r;
        EXPECT_NO_THROW(r = CompositeFormat::TryFormat(c.pattern, c.args)) << c.pattern;
        EXPECT_FALSE(r.ok) << c.pattern << " gave " << r.text;
        EXPECT_FALSE(r.error.empty()) << c.pattern;
    }
    // The throwing form gives one general message, while the Try form returns its own error text.
    try {
        CompositeFormat::Format("{1} x", {1});
        FAIL() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Kind(), platform::ErrorKind::Format);
        EXPECT_EQ(e.Message(), "Input string was not in a correct format.");
    }
}

}  // namespace
