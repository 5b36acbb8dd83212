/*
 * Pins down the arbitrary-size integer BigNumber: parsing, arithmetic, short texts, packing into
 * an int, scaling by floats and reading from JSON. A BigNumber carries a number and a text that
 * are brought in line only at certain moments, such as the first read or OnBeforeSerialize, so
 * several tests check both sides after each step. Most expected values come in tables whose rows
 * sit on either side of a rounding or size limit.
 */
#include <gtest/gtest.h>

#include "assets/values/BigNumber.h"
#include "assets/values/BigNumberCodec.h"
#include "assets/values/BigNumberExtensions.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/json/Json.h"
#include "platform/json/RecordBuilder.h"

using vantor::core::BigNumber;
using vantor::core::BigNumberExtensions;

namespace {

// Exact at sizes no built-in integer holds, such as 10^300.
mpz_class Pow10(unsigned n) {
    mpz_class r;
    mpz_ui_pow_ui(r.get_mpz_t(), 10, n);
    return r;
}

class BigNumberTest : public ::testing::Test {
protected:
    // The cached texts are shared state and would otherwise carry over from one test to the next.
    void SetUp() override { BigNumberExtensions::ResetCache(); }
    platform::ScopedLogCapture log;
};

TEST_F(BigNumberTest, ShortFormTable) {
    struct Case {
        mpz_class value;
        const char* text;
    };
    // Digits are cut, not rounded: 1999999 gives 1,99M. A fraction of 00 is dropped, so 1009 gives
    // 1K, but a single trailing zero stays, as in 100,50K.
    const Case cases[] = {
        {0, "0"},          {999, "999"},           {1000, "1K"},           {1009, "1K"},
        {1010, "1,01K"},   {1050, "1,05K"},        {1234, "1,23K"},        {12345, "12,34K"},
        {100500, "100,50K"}, {999999, "999,99K"},  {1000000, "1M"},        {1999999, "1,99M"},
        {Pow10(9), "1B"},  {Pow10(12), "1T"},      {mpz_class("999999999999999"), "999,99T"},
        {Pow10(15), "1ab"}, {Pow10(18), "1ac"},    {Pow10(45), "1al"},     {Pow10(90), "1ba"},
        {-1234, "-1,23K"}, {-999, "-999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BigNumberExtensions::ToPrettyString(c.value), c.text) << c.value.get_str();
        // Cached texts come back the same.
        EXPECT_EQ(BigNumberExtensions::ToPrettyString(c.value), c.text) << c.value.get_str();
    }
    EXPECT_EQ(BigNumber(1010).ToString(), "1,01K");
}

TEST_F(BigNumberTest, SuffixTable) {
    // The number is the count of three-digit groups. From 6 on the suffix is n - 5 written in two
    // base-26 letters: 6 gives 1 = ab, 31 gives 26 = ba, and 680 gives 675 = zz, the last pair.
    const std::pair<int, const char*> cases[] = {{1, ""}, {2, "K"}, {3, "M"}, {4, "B"}, {5, "T"},
                                                 {6, "ab"}, {7, "ac"}, {30, "az"}, {31, "ba"}, {680, "zz"}};
    for (auto& [n, text] : cases) EXPECT_EQ(BigNumberExtensions::GetStringModifier(n), text) << n;
}

TEST_F(BigNumberTest, FormsKeepSeparateCaches) {
    // The same number goes through different forms in turn; with one shared cache the second call
    // would answer 1,0K.
    EXPECT_EQ(BigNumberExtensions::ToFracturedPrettyString(1000), "1,0K");
    EXPECT_EQ(BigNumberExtensions::ToPrettyString(1000), "1K");
    EXPECT_EQ(BigNumberExtensions::ToPrettyFracturedString(1000), "1K");
    EXPECT_EQ(BigNumberExtensions::ToFracturedPrettyString(1000), "1,0K");
    EXPECT_EQ(BigNumberExtensions::ToFracturedPrettyString(1590), "1,5K");
    EXPECT_EQ(BigNumberExtensions::ToFracturedPrettyString(15), "15");
    EXPECT_EQ(BigNumberExtensions::ToPrettyFracturedString(1234567, 2), "1,23M");
    // Same value as above with one digit less, so a text kept for two digits must not come back.
    EXPECT_EQ(BigNumberExtensions::ToPrettyFracturedString(1234567, 1), "1,2M");
    // More digits asked than there are: all of them, no failure.
    EXPECT_EQ(BigNumberExtensions::ToPrettyFracturedString(1234, 10), "1,234K");
    EXPECT_EQ(BigNumberExtensions::ToPrettyFracturedString(1234, -3), "1K");
}

TEST_F(BigNumberTest, ParseAcceptsAndRejects) {
    // A leading zero does not mean octal, which would make 0123 into 83.
    const std::pair<const char*, long> accepted[] = {
        {"0123", 123}, {"42", 42}, {" 42 ", 42}, {"\t9\n", 9}, {"+7", 7}, {"-15", -15}, {"-0", 0}, {"000", 0},
    };
    for (auto& [text, value] : accepted) {
        mpz_class out;
        ASSERT_TRUE(BigNumber::TryParse(text, out)) << text;
        EXPECT_EQ(out, value) << text;
    }
    // The last literal is split because a hex escape takes in all hex digits that follow, and the
    // 1 would become part of it.
    const char* rejected[] = {"12a", "1 2", "0x1A", "", "   ", "+", "-", "--1", "+-1", "1.5", "1e3", "1,000",
                              "\xD9\xA1\xD9\xA2" /* Arabic-Indic digits */, "\xC2\xA0" "1" /* NBSP */};
    for (const char* text : rejected) {
        mpz_class out;
        EXPECT_FALSE(BigNumber::TryParse(text, out)) << text;
    }
    mpz_class huge;
    ASSERT_TRUE(BigNumber::TryParse(std::string(300, '9'), huge));
    EXPECT_EQ(huge, Pow10(300) - 1);
}

TEST_F(BigNumberTest, ConstructorsAndFirstRead) {
    BigNumber empty("");
    EXPECT_EQ(empty.Value(), 0);
    EXPECT_EQ(empty.stringValue, "0");
    EXPECT_EQ(BigNumber(static_cast<const char*>(nullptr)).stringValue, "0");

    // The constructor replaces a text it cannot parse with 0, while a parsable one such as " 0123"
    // below is kept as written.
    BigNumber bad("12a");
    EXPECT_EQ(bad.Value(), 0);
    EXPECT_EQ(bad.stringValue, "0");
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "Cannot parse big int 12a"));

    BigNumber kept(" 0123");
    EXPECT_EQ(kept.Value(), 123);
    EXPECT_EQ(kept.stringValue, " 0123");

    BigNumber zeroFilled;
    EXPECT_EQ(zeroFilled.Value(), 0);
    EXPECT_EQ(zeroFilled.stringValue, "0");

    // A reader fills the text; it is parsed on first read, an unparsable one logs and reads 0.
    log->Clear();
    BigNumber read;
    read.stringValue = "x9";
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);
    EXPECT_EQ(read.Value(), 0);
    EXPECT_EQ(read.stringValue, "x9");
    EXPECT_EQ(log->Messages(platform::LogLevel::Error), std::vector<std::string>{"Cannot parse big int x9"});

    BigNumber engineRead;
    engineRead.stringValue = "x9";
    // OnAfterDeserialize handles the bad text without logging: the one error counted below is
    // still that of `read`.
    engineRead.OnAfterDeserialize();
    EXPECT_EQ(engineRead.Value(), 0);
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 1u);
}

TEST_F(BigNumberTest, CopiesAndSerialisedText) {
    BigNumber a("100");
    BigNumber b = a + 5;
    EXPECT_EQ(a.Value(), 100);
    EXPECT_EQ(b.Value(), 105);
    b.OnBeforeSerialize();
    EXPECT_EQ(b.stringValue, "105");
    EXPECT_EQ(a.stringValue, "100");

    BigNumber c = a - BigNumber(250);
    EXPECT_EQ(c.Value(), -150);
    EXPECT_EQ(a.Value(), 100);
    EXPECT_EQ((a + BigNumber(1)).Value(), 101);
    EXPECT_EQ((a * 3).Value(), 300);
    // The right side is an unevaluated GMP expression rather than an mpz_class, so this also
    // checks that a BigNumber can be built from one.
    BigNumber fromExpression = a.Value() * 4 + 1;
    EXPECT_EQ(fromExpression.Value(), 401);

    // Setting the value leaves the text until the next serialisation.
    BigNumber d("7");
    d.SetValue(mpz_class(8));
    EXPECT_EQ(d.stringValue, "7");
    EXPECT_EQ(d.Value(), 8);
    d.OnBeforeSerialize();
    EXPECT_EQ(d.stringValue, "8");

    BigNumber e;
    e.OnBeforeSerialize();
    EXPECT_EQ(e.stringValue, "0");
    e.SetStringValue("-42");
    EXPECT_EQ(e.Value(), -42);
}

TEST_F(BigNumberTest, DivisionTruncatesAndZeroDivisorIsAnError) {
    EXPECT_EQ((BigNumber(7) / 2).Value(), 3);
    // Cut toward zero; rounding down would give -4.
    EXPECT_EQ((BigNumber(-7) / 2).Value(), -3);
    EXPECT_EQ((BigNumber(7) / -2).Value(), -3);
    EXPECT_EQ((BigNumber(Pow10(40)) / BigNumber(Pow10(38))).Value(), 100);
    // GMP itself traps on a zero divisor instead of throwing, so the operator has to raise this
    // error before it divides.
    try {
        (void)(BigNumber(7) / 0);
        FAIL() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Kind(), platform::ErrorKind::DivideByZero);
    }
    EXPECT_THROW((void)(BigNumber(7) / BigNumber("")), platform::DivideByZeroException);
}

TEST_F(BigNumberTest, ComparisonsAndFloatRange) {
    EXPECT_TRUE(BigNumber(5) < BigNumber(6));
    EXPECT_TRUE(BigNumber("-5") < BigNumber(0));
    EXPECT_TRUE(BigNumber("0123") == BigNumber(123));
    EXPECT_TRUE(BigNumber(Pow10(30)) > BigNumber(Pow10(29)));
    EXPECT_TRUE(BigNumber(3) >= BigNumber(3));
    EXPECT_TRUE(BigNumber(3) != BigNumber(4));
    // Numbers that compare equal must hash alike, even when their texts differ.
    EXPECT_EQ(BigNumber("0123").GetHashCode(), BigNumber(123).GetHashCode());
    EXPECT_EQ(BigNumber::MAX_FLOAT(), mpz_class("340282346638528859811704183484516925440"));
    EXPECT_TRUE(BigNumber(mpz_class(BigNumber::MAX_FLOAT() - 1)).FitsInFloat());
    // The limit is exclusive: the largest finite float itself does not count as fitting.
    EXPECT_FALSE(BigNumber(BigNumber::MAX_FLOAT()).FitsInFloat());
}

TEST_F(BigNumberTest, CompressedInts) {
    // The packed form is the count of dropped digits followed by the first three: 123456 drops 3
    // and keeps 123, giving 3123, and 10^9 drops 7 and keeps 100, giving 7100.
    const std::pair<mpz_class, int> packed[] = {
        {99, 99}, {123, 123}, {1234, 1123}, {123456, 3123}, {Pow10(9), 7100}, {-12345, 0}, {-12, 0}, {-1, -1},
    };
    for (auto& [value, expected] : packed) EXPECT_EQ(BigNumberExtensions::ToCompressedInt(value), expected) << value.get_str();
    // The last three digits are multiplied by ten to the power of what stands before them: 1099 is
    // 99 x 10 = 990. Values below 1000 stand for themselves.
    const std::pair<int, mpz_class> unpacked[] = {{3123, 123000}, {7100, Pow10(9)}, {999, 999},
                                                  {-5, -5},       {1123, 1230},     {1099, 990}};
    for (auto& [value, expected] : unpacked) EXPECT_EQ(BigNumber::FromCompressedInt(value), expected) << value;
    // Beyond 32 bits once packed: "293" followed by eight digits.
    EXPECT_EQ(BigNumberExtensions::ToCompressedInt(Pow10(300), 8), 0);
    // With six digits kept, 295 of the 301 are dropped, and 295100000 still fits an int.
    EXPECT_EQ(BigNumberExtensions::ToCompressedInt(Pow10(300), 6), 295100000);
    EXPECT_EQ(BigNumber(9).ConvertToCompressedInt(), 0);
    EXPECT_EQ(BigNumber(123456).ConvertToCompressedInt(), 3123);
    // Packing loses the digits after the third: eight are dropped, 8987 is stored, and 987 x 10^8
    // comes back.
    EXPECT_EQ(BigNumber::FromCompressedInt(BigNumber(mpz_class("98765432101")).ConvertToCompressedInt()),
              mpz_class("98700000000"));
}

TEST_F(BigNumberTest, FixedPointScaling) {
    struct Case {
        long value;
        float factor;
        long expected;
    };
    // Small values round up, so 101 x 1.15 = 116.15 gives 117 and -7.5 gives -7. Larger ones are
    // cut: 12345 x 1.15 = 14196.75 gives 14196. The change lies between 9999, where 4999.5 still
    // becomes 5000, and 12345, where 3703.5 becomes 3703.
    const Case multiply[] = {
        {100, 1.5f, 150},     {101, 1.15f, 117},    {9999, 0.5f, 5000},   {9999, 1.15f, 11499},
        {10000, 1.15f, 11500}, {20000, 1.5f, 30000}, {12345, 1.15f, 14196}, {12345, 0.3f, 3703},
        {12345, 0.0f, 0},     {5, 0.0f, 0},         {-5, 1.5f, -7},
    };
    for (const Case& c : multiply)
        EXPECT_EQ(BigNumberExtensions::MultiplyByFloat(c.value, c.factor), c.expected) << c.value << " x " << c.factor;
    // The result is that of a divisor of 0.001, so a smaller one neither counts in full nor turns
    // into a division by zero.
    EXPECT_EQ(BigNumberExtensions::DivideByFloat(7, 0.0001f), 7000);
    EXPECT_EQ(BigNumberExtensions::DivideByFloat(12345, 1.5f), 8230);
    EXPECT_EQ(BigNumberExtensions::MultiplyByDouble(1000, 2.5), 2500);
    EXPECT_EQ(BigNumberExtensions::MultiplyByDouble(100, 0.0), 0);
    // Non-finite factors give defined results instead of undefined conversions.
    EXPECT_EQ(BigNumberExtensions::MultiplyByFloat(5, std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(BigNumberExtensions::MultiplyByFloat(20000, std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(BigNumberTest, PowerTable) {
    // Results are cut to whole numbers, as in 3.7^1 = 3. The row for 1.15^60 expects 4390 although
    // the exact power is near 4384, so a more precise method would fail here. The two rows with a
    // power of 10^12 need an answer that does not multiply step by step.
    const std::tuple<float, long, long> cases[] = {
        {2.0f, 10, 1024}, {2.0f, 20, 1048576}, {10.0f, 4, 10000}, {1.15f, 2, 1},   {1.15f, 10, 4},
        {1.15f, 50, 1083}, {1.15f, 51, 1246},  {1.15f, 60, 4390}, {3.0f, 0, 1},    {3.7f, 1, 3},
        {-1.0f, 5, -1},    {-1.0f, 6, 1},     {1.0f, 1000000000000L, 1},          {0.5f, 1000000000000L, 0},
    };
    for (auto& [number, power, expected] : cases)
        EXPECT_EQ(BigNumberExtensions::BigNumberPow(number, power), expected) << number << "^" << power;
}

}  // namespace

namespace {

struct BigNumberHolder {
    static constexpr std::string_view kTypeName = "Tests.BigNumberHolder";
    static constexpr std::string_view kModuleName = "Tests";
    // Starts at -1 so that an amount the reader left alone differs from one read as 0 or as empty
    // text.
    BigNumber amount{"-1"};
    std::vector<BigNumber> list;
    int after = 0;
};

}  // namespace

TEST_F(BigNumberTest, TextReadGivesWhatTheDocumentGives) {
    // Each text read through its document and straight from the text: the same stored texts and
    // the same warnings, in order.
    platform::reflect::TypeRegistry registry;
    platform::json::RegisterRecord<BigNumberHolder>(registry)
        .Field("amount", &BigNumberHolder::amount)
        .Field("list", &BigNumberHolder::list)
        .Field("after", &BigNumberHolder::after);
    std::vector<std::string> warnings;
    platform::json::ReadOptions options;
    options.registry = &registry;
    options.warning = [&](const std::string& message) { warnings.push_back(message); };
    // `after` follows the other fields, so a reader that stops at the wrong place inside an odd
    // value shows up in it. The texts cover unknown members, null, wrong types, a repeated key,
    // escapes and, last, an object that is never closed.
    const char* texts[] = {
        R"({"amount":{"stringValue":"123456789012345678901234567890"},"after":1})",
        R"({"amount":{"x":[1,{"y":2}],"stringValue":"5","z":null},"list":[{"stringValue":"7"},{}],"after":2})",
        R"({"amount":{"stringValue":null},"list":[{"stringValue":""}],"after":3})",
        R"({"amount":{},"after":4})",
        R"({"amount":{"stringValue":12},"list":[{"stringValue":[1]},{"stringValue":"8"},3,"9",null],"after":5})",
        R"({"amount":"12","after":6})",
        R"({"amount":{"stringValue":"1","stringValue":"2"},"after":7})",
        R"({"amount":{"stringValue":"a\u00e9\"b"},"after":8})",
        R"({"amount":{"stringValue":"1"},"after":9)",
    };
    // Compares the raw texts, not Value(), so no number is parsed here.
    auto stored = [](const BigNumberHolder& holder) {
        std::string out = holder.amount.stringValue + "|";
        for (const BigNumber& n : holder.list) out += n.stringValue + ",";
        return out + std::to_string(holder.after);
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        warnings.clear();
        std::shared_ptr<BigNumberHolder> tree = platform::json::Json::Deserialize<BigNumberHolder>(text, options);
        // Copied because the same vector is cleared and filled again by the direct read.
        const std::vector<std::string> treeWarnings = warnings;
        warnings.clear();
        std::shared_ptr<BigNumberHolder> direct =
            platform::json::Json::DeserializeDirect<BigNumberHolder>(text, options);
        EXPECT_EQ(warnings, treeWarnings);
        ASSERT_EQ(direct == nullptr, tree == nullptr);
        if (tree) {
            EXPECT_EQ(stored(*direct), stored(*tree));
        }
    }
    // The common form is read without falling back to the document of the whole text.
    BigNumberHolder holder;
    EXPECT_TRUE(platform::json::Json::ReadDirect(texts[1], options, [&](auto& in, auto& ctx) {
        platform::json::ReadFieldsText(&holder, *registry.Find<BigNumberHolder>(), in, ctx);
    }));
    // The empty object in the list gives an element with empty text, hence the two commas in a
    // row.
    EXPECT_EQ(stored(holder), "5|7,,2");
}
