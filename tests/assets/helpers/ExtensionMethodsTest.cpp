/*
 * Checks the asset helpers: durations and their texts, file sizes, text case and trimming, number,
 * colour and collection functions, 2D angles, relative paths and the installed-package query. Most
 * cases are tables of inputs and expected results, with the input streamed into the failure
 * message so that a broken row names itself. Two pieces of shared state matter: the shared random
 * generator, which the shuffle test seeds and takes snapshots of, and the installed-apps query,
 * which the last test sets and must clear again.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "assets/helpers/AndroidUtils.h"
#include "assets/helpers/ExtensionMethods.h"
#include "assets/helpers/GeometryHelper.h"
#include "assets/helpers/PathUtils.h"
#include "assets/helpers/TextUtils.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/device/InstalledApps.h"

using namespace vantor::core;
using EM = vantor::core::ExtensionMethods;

namespace {

// Rounding is to the nearest millisecond and keeps the sign: 59.9996 s is 59999.6 ms and becomes
// 60000, while -0.0006 s is -0.6 ms and becomes -1. The row with the float cast checks that a
// value widened from single precision still lands on the same millisecond.
TEST(DurationTest, FromSecondsRoundsToMilliseconds) {
    const std::pair<double, int64_t> cases[] = {
        {1.0, 1000}, {59.9996, 60000}, {double(59.9996f), 60000}, {0.0004, 0}, {0.0006, 1}, {-0.0006, -1}, {-65.0, -65000},
    };
    for (auto& [seconds, ms] : cases) EXPECT_EQ(Duration::FromSeconds(seconds).Ticks(), ms * Duration::TicksPerMillisecond) << seconds;
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit. In a negative duration every part carries
    // the minus sign; nothing is borrowed from the next larger unit.
    Duration d = Duration::FromSeconds(-90061.0);
    EXPECT_EQ(d.Days(), -1);
    EXPECT_EQ(d.Hours(), -1);
    EXPECT_EQ(d.Minutes(), -1);
    EXPECT_EQ(d.Seconds(), -1);
    EXPECT_DOUBLE_EQ(Duration::FromSeconds(5400).TotalHours(), 1.5);
    // NaN and a number too large for the tick count fail with different exception types, so
    // callers can tell them apart.
    EXPECT_THROW(Duration::FromSeconds(std::nan("")), platform::ArgumentException);
    EXPECT_THROW(Duration::FromSeconds(1e300), platform::OverflowException);
}

// The layout follows the size: mm:ss below an hour, hh:mm:ss below a day, then days and hours with
// the rest dropped, so 90061 gives 01d01h. Two digits are a minimum width, as 100d00h shows. For
// negative input each part keeps its own sign, hence -01:-05.
TEST(TimeTextTest, TimerStrings) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00"},        {59, "00:59"},       {60, "01:00"},       {65, "01:05"},     {3599, "59:59"},
        {3600, "01:00:00"},  {3725, "01:02:05"},  {86399, "23:59:59"}, {86400, "01d00h"}, {90061, "01d01h"},
        {104400, "01d05h"},  {8640000, "100d00h"}, {-65, "-01:-05"},
    };
    for (auto& [seconds, text] : cases) {
        EXPECT_EQ(EM::ToTimerString(seconds), text) << seconds;
        // Every row fits in 32 bits, so the cast loses nothing and both integer overloads must
        // give the same text.
        EXPECT_EQ(EM::ToTimerString(int32_t(seconds)), text) << seconds;
    }
    // 59.9996f reads as a full minute, in line with the rounding to 60000 ms checked above.
    EXPECT_EQ(EM::ToTimerString(59.9996f), "01:00");
    EXPECT_EQ(EM::ToTimerString(59.4f), "00:59");
}

// The largest unit that fits is chosen and the remainder is cut off, not rounded: 3599 s is 59
// minutes, and 90000 s, which is 25 hours, is one day.
TEST(TimeTextTest, DurationStringsGoThroughTheLookup) {
    std::vector<std::string> asked;
    // Stands in for the translation table. It returns the key followed by each argument in
    // parentheses, so the expected texts show both which unit key was chosen and which number was
    // passed with it.
    LocalizedText local = [&](std::string_view key, const FormatArguments& args) {
        std::string text = std::string(key);
        for (auto& a : args) {
            std::string t;
            a.TryToText("", t);
            text += "(" + t + ")";
        }
        asked.push_back(text);
        return text;
    };
    const std::pair<int64_t, const char*> cases[] = {
        {59, "#seconds(59)"}, {60, "#minutes(1)"},  {3599, "#minutes(59)"}, {3600, "#hours(1)"},
        {86400, "#days(1)"},  {90000, "#days(1)"},  {0, "#seconds(0)"},     {200000, "#days(2)"},
    };
    for (auto& [seconds, text] : cases) EXPECT_EQ(EM::ToDurationString(seconds, local), text) << seconds;
    EXPECT_EQ(EM::ToDurationString(90.4f, local), "#minutes(1)");
    // 120 s gives the plain duration text first, then the #ago key after a space.
    EXPECT_EQ(EM::ToTimeAgoString(Duration::FromSeconds(120), local), "#minutes(2) #ago");
    // Seconds beyond 2^24 go through single precision: 16777217 becomes 16777216.
    asked.clear();
    EXPECT_EQ(EM::ToDurationString(int64_t(16777217), local), "#days(194)");
}

// Units step by 1024, and a decimal is written only when it is not zero. The unit is picked before
// rounding: 1048575 bytes is just under 1 MB, so it is shown as 1024KB and does not move up to
// 1MB.
TEST(NumberTextTest, FileSizes) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0B"},          {1, "1B"},            {1023, "1023B"},          {1024, "1KB"},
        {1536, "1.5KB"},    {-2048, "-2KB"},      {1048575, "1024KB"},      {1048576, "1MB"},
        {1024LL * 1024 * 1024, "1GB"}, {1024LL * 1024 * 1024 * 1024, "1TB"}, {1100, "1.1KB"},
    };
    for (auto& [bytes, text] : cases) EXPECT_EQ(EM::ToFileSize(bytes), text) << bytes;
    // Beyond the unit table: stays in TB, no crash.
    EXPECT_EQ(EM::ToFileSize(int64_t(1) << 60), "1048576TB");
    // The minimum is -2^63, and divided by 2^40 that is -2^23, or -8388608. It needs its own check
    // because its magnitude does not fit in int64_t, so simply negating it would overflow.
    std::string minimum = EM::ToFileSize(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(minimum, "-8388608TB");
    std::vector<uint8_t> bytes(1536);
    // For a span the size is its length in bytes; the contents do not matter.
    EXPECT_EQ(EM::ToFileSize(std::span<const uint8_t>(bytes)), "1.5KB");
    EXPECT_EQ(EM::ToFileSize(int32_t(2048)), "2KB");
}

// Zero gives an empty text, so a caller shows nothing instead of "x 0". 1.15f is stored slightly
// below 1.15 but still gives 1.2, because the rounding follows the decimal text.
TEST(NumberTextTest, Multipliers) {
    EXPECT_EQ(EM::ToMultiplierString(0.0f), "");
    EXPECT_EQ(EM::ToMultiplierString(2.0f), "x 2");
    EXPECT_EQ(EM::ToMultiplierString(1.5f), "x 1.5");
    EXPECT_EQ(EM::ToMultiplierString(-1.0f), "x -1");
    EXPECT_EQ(EM::ToMultiplierString(1.15f), "x 1.2");
    EXPECT_EQ(EM::ToMultiplierString(int32_t(3)), "x 3");
    EXPECT_EQ(EM::ToMultiplierString(int64_t(0)), "");
}

TEST(TextHelpersTest, MarkupAndCase) {
    EXPECT_EQ(EM::Bold("hi"), "<b>hi</b>");
    // The channels are written as two hex digits in RGBA order. 0.5 * 255 is 127.5, which rounds
    // up to 128, or 80 in hex.
    EXPECT_EQ(EM::Paint("hi", platform::Color(1.0f, 0.5f, 0.0f, 1.0f)), "<color=#FF8000FF>hi</color>");
    EXPECT_EQ(EM::FirstCharToUpper("abc"), "Abc");
    // The first character may take several bytes, so the case change has to work on a whole UTF-8
    // code point; changing only the first byte would leave the text as it was or break it.
    EXPECT_EQ(EM::FirstCharToUpper("\xC3\xA9t\xC3\xA9"), "\xC3\x89t\xC3\xA9");  // été -> Été
    EXPECT_EQ(EM::FirstCharToUpper("\xCE\xB1\xCE\xB2"), "\xCE\x91\xCE\xB2");    // αβ -> Αβ
    EXPECT_EQ(EM::FirstCharToUpper("1a"), "1a");
    EXPECT_EQ(EM::FirstCharToLower("ABC"), "aBC");
    EXPECT_EQ(EM::FirstCharToLower("\xC3\x89T"), "\xC3\xA9T");
    struct Bad {
        const char* input;
        const char* message;
    };
    // Null and empty input are both rejected, by both functions. They share one error kind, so the
    // message is what tells them apart.
    for (Bad bad : {Bad{"", "input cannot be empty (Parameter 'input')"},
                    Bad{nullptr, "Value cannot be null. (Parameter 'input')"}}) {
        for (bool upper : {true, false}) {
            try {
                // The result is dropped because the call is expected to throw. If it returns, FAIL
                // on the next line records the failure and leaves the test.
                upper ? EM::FirstCharToUpper(bad.input) : EM::FirstCharToLower(bad.input);
                FAIL() << "no error";
            } catch (const platform::Exception& e) {
                EXPECT_EQ(e.Kind(), platform::ErrorKind::InvalidArgument);
                EXPECT_EQ(e.Message(), bad.message);
            }
        }
    }
}

// Only the last dot after the last separator starts an extension: a/b.c.txt loses .txt alone, and
// a.b/c stays whole because its dot belongs to the folder.
TEST(TextHelpersTest, RemoveExtentionAndTrim) {
    const std::pair<const char*, const char*> paths[] = {
        {"a/b.c.txt", "a/b.c"}, {"a.b/c", "a.b/c"}, {"file", "file"}, {"file.json", "file"}, {"a\\b.png", "a\\b"}, {"", ""},
    };
    for (auto& [path, text] : paths) EXPECT_EQ(EM::RemoveExtention(path), text) << path;

    // NBSP, ideographic space, line separator, NEL, tab: all white space; zero-width space is not.
    EXPECT_EQ(TextUtils::Trim("\xC2\xA0\xE3\x80\x80 key \xE2\x80\xA8\xC2\x85\t"), "key");
    EXPECT_EQ(TextUtils::Trim("\xE2\x80\x8Bkey"), "\xE2\x80\x8Bkey");
    EXPECT_EQ(TextUtils::Trim("  #days "), "#days");
    // Text made up of white space alone trims to empty; the trim from the start and the trim from
    // the end must not run past each other.
    EXPECT_EQ(TextUtils::Trim(" \xE2\x80\x80\xE2\x80\x8A "), "");
    // The last letter is two bytes long, and both must survive. Trimming has to step back by code
    // points, not by single bytes.
    EXPECT_EQ(TextUtils::TrimEnd("a\xC3\xA9 "), "a\xC3\xA9");
    // The literal is split because a hex escape takes in every hex digit that follows: written as
    // one piece, the letter a would become part of the escape.
    EXPECT_EQ(TextUtils::TrimStart("\xC2\xA0" "a "), "a ");
}

TEST(NumberHelpersTest, FloatsAndBigIntegers) {
    EXPECT_TRUE(EM::IsValid(1.0f));
    EXPECT_FALSE(EM::IsValid(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(EM::IsValid(-std::numeric_limits<float>::infinity()));
    EXPECT_FLOAT_EQ(EM::Remap(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
    // Values outside the source range are extrapolated, not clamped: 20 on a range of 0 to 10 maps
    // to 2 on a range of 0 to 1.
    EXPECT_FLOAT_EQ(EM::Remap(int32_t(20), 0.0f, 10.0f, 0.0f, 1.0f), 2.0f);
    // A source range of zero width raises no error. The result is not finite, and IsValid is how a
    // caller can notice that.
    EXPECT_FALSE(EM::IsValid(EM::Remap(1.0f, 2.0f, 2.0f, 0.0f, 1.0f)));
    EXPECT_FLOAT_EQ(EM::Sigmoid(0.0f), 0.5f);
    // The quotient is cut to three decimals, so a third is 0.333. A zero divisor gives 0 instead
    // of infinity.
    EXPECT_FLOAT_EQ(EM::DivideFloat(1, 3), 0.333f);
    EXPECT_EQ(EM::DivideFloat(5, 0), 0.0f);
    // The second argument is multiplied by the first raised to the third: 100 * 1.5 is 150, 3 *
    // 2^10 is 3072, and a power of zero returns the 7 unchanged.
    EXPECT_EQ(EM::BigPow(1.5f, 100, 1, 1000), 150);
    EXPECT_EQ(EM::BigPow(2.0f, 3, 10), 3072);
    EXPECT_EQ(EM::BigPow(1.5f, 7, 0), 7);
    EXPECT_EQ(EM::SetAlpha(platform::Color::red(), 0.25f), platform::Color(1, 0, 0, 0.25f));
    platform::Vector3 v = EM::SetZ({1, 2, 3}, 9);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 2);
    EXPECT_EQ(v.z, 9);
}

// std::list has no index access, so these helpers may rely on iteration alone. An empty collection
// gives the default value of its element type, and an average of 0 instead of a division by zero.
TEST(CollectionHelpersTest, CountFirstLastAverage) {
    std::list<int> items{4, 5, 6};
    std::vector<int> none;
    EXPECT_EQ(EM::CountFast(items), 3);
    EXPECT_EQ(EM::FirstOrDefaultFast(items), 4);
    EXPECT_EQ(EM::LastFast(items), 6);
    EXPECT_EQ(EM::FirstOrDefaultFast(none), 0);
    EXPECT_EQ(EM::LastFast(none), 0);
    EXPECT_EQ(EM::LastFast(std::vector<std::string>{}), "");
    EXPECT_EQ(EM::AverageFast(std::vector<float>{}), 0.0f);
    EXPECT_FLOAT_EQ(EM::AverageFast(std::vector<float>{1.0f, 2.0f, 3.5f}), 6.5f / 3.0f);
}

// Whether the shared generator advanced since `before`.
int DrawsSince(const std::mt19937_64& before) {
    // Steps a copy of the old engine until its state equals that of the shared one, so the result
    // is the number of raw engine values drawn. Working on the copy leaves the shared generator
    // untouched.
    std::mt19937_64 probe = before;
    for (int n = 0; n < 64; ++n) {
        if (probe == platform::SharedRandom().Engine()) return n;
        probe.discard(1);
    }
    // The states did not meet within 63 steps: more was drawn than that, or the generator was
    // seeded again.
    return -1;
}

TEST(CollectionHelpersTest, RandomPicksAndShuffles) {
    // A fixed seed makes the statistical checks below repeat the same way on each run.
    platform::SharedRandom().Seed(1234);
    std::mt19937_64 before = platform::SharedRandom().Engine();
    EXPECT_EQ(EM::Random(std::vector<int>{}), 0);
    EXPECT_GT(DrawsSince(before), 0);  // an empty pick still draws

    for (int i = 0; i < 20; ++i) EXPECT_EQ(EM::Random(std::vector<int>{7}), 7);
    std::set<int> seen;
    // With 200 picks from three items, missing one of them is practically impossible if the choice
    // is even.
    for (int i = 0; i < 200; ++i) seen.insert(EM::Random(std::list<int>{1, 2, 3}));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));

    for (std::vector<int> small : {std::vector<int>{}, std::vector<int>{9}}) {
        // The snapshot is taken again in each round, because the earlier picks have moved the
        // generator on. Lists of zero or one element have nothing to swap and must not use up
        // random values.
        before = platform::SharedRandom().Engine();
        std::vector<int> copy = small;
        EM::Shuffle(copy);
        EXPECT_EQ(copy, small);
        EXPECT_EQ(DrawsSince(before), 0);  // nothing drawn
    }

    // Three items have 3! = 6 orders. 600 shuffles give about 100 of each, so a missing order
    // points to a biased shuffle.
    std::set<std::vector<int>> permutations;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> list{1, 2, 3};
        EM::Shuffle(list);
        permutations.insert(list);
    }
    EXPECT_EQ(permutations.size(), 6u);
    std::array<int, 4> array{1, 2, 3, 4};
    EM::Shuffle(array);
    // Sorting undoes the shuffle, which shows that elements were only moved and none was lost or
    // doubled.
    std::sort(array.begin(), array.end());
    EXPECT_EQ(array, (std::array<int, 4>{1, 2, 3, 4}));
}

TEST(CollectionHelpersTest, TopologicalSort) {
    using Deps = std::map<std::string, std::vector<std::string>>;
    // Turns a map into the dependency lookup that the sort asks for. The map is captured by value
    // because callers pass temporaries; an item without an entry has no dependencies.
    auto by = [](const Deps& deps) {
        return [deps](const std::string& s) {
            auto it = deps.find(s);
            return it == deps.end() ? std::vector<std::string>{} : it->second;
        };
    };
    std::vector<std::string> ab{"a", "b"};
    EXPECT_EQ(EM::TopologicalSort<std::string>(ab, by({{"b", {"a"}}})), ab);
    EXPECT_EQ(EM::TopologicalSort<std::string>(std::vector<std::string>{"b", "a"}, by({{"b", {"a"}}})), ab);
    // Items reached only through dependencies are included, each once.
    EXPECT_EQ(EM::TopologicalSort<std::string>(std::vector<std::string>{"c"}, by({{"c", {"b", "a"}}, {"b", {"a"}}})),
              (std::vector<std::string>{"a", "b", "c"}));
    Deps cycle{{"a", {"b"}}, {"b", {"a"}}};
    // Without the flag a cycle is tolerated: the walk starts at a, goes to b, finds a already in
    // progress and skips it, so b comes out first. With the flag set to true, the same input
    // throws.
    EXPECT_EQ(EM::TopologicalSort<std::string>(ab, by(cycle)), (std::vector<std::string>{"b", "a"}));
    try {
        EM::TopologicalSort<std::string>(ab, by(cycle), true);
        FAIL() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Cyclic dependency found");
    }
}

// Counts Value() calls through a counter held outside the object, so a const method can raise it
// and several links can add to one total.
struct FakeLink {
    int value;
    int* reads;
    int Value() const {
        ++*reads;
        return value;
    }
};

TEST(CollectionHelpersTest, GetValuesIsLazyAndRestartable) {
    int reads = 0;
    std::vector<std::shared_ptr<FakeLink>> links{std::make_shared<FakeLink>(FakeLink{1, &reads}),
                                                 std::make_shared<FakeLink>(FakeLink{2, &reads})};
    auto values = EM::GetValues(links);
    EXPECT_EQ(reads, 0);
    auto it = values.begin();
    EXPECT_EQ(*it, 1);
    EXPECT_EQ(reads, 1);
    // One read has been made so far. Building each vector reads both links once, which gives 1 + 2
    // + 2 = 5: nothing is cached, and each begin() starts a new pass.
    EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{1, 2}));
    EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{1, 2}));
    EXPECT_EQ(reads, 5);
    // The links may also be held by value and not through pointers.
    std::vector<FakeLink> plain{{7, &reads}};
    EXPECT_EQ(EM::FirstOrDefaultFast(EM::GetValues(plain)), 7);
}

// Copies into a new object with the same amount, so a test can tell a deep copy from a shared
// pointer.
struct Record : IDeepCopy<Record> {
    int amount = 0;
    explicit Record(int a) : amount(a) {}
    std::shared_ptr<Record> DeepCopy() const override { return std::make_shared<Record>(amount); }
};

TEST(CollectionHelpersTest, DeepCopy) {
    std::vector<std::shared_ptr<Record>> list{std::make_shared<Record>(1), std::make_shared<Record>(2)};
    auto copy = EM::DeepCopy(list);
    ASSERT_EQ(copy.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The first check compares pointers, the second contents: the copies must be separate
        // objects with equal data.
        EXPECT_NE(copy[i], list[i]);
        EXPECT_EQ(copy[i]->amount, list[i]->amount);
    }
    list.push_back(nullptr);
    // A null element makes the whole copy fail; it is not carried over as null.
    EXPECT_THROW(EM::DeepCopy(list), platform::NullReferenceException);
}

TEST(SmallHelpersTest, GeometryPathAndPackages) {
    using vantor::helpers::GeometryHelper;
    // The angle is in degrees, from the second point towards the first. With 0 as third argument,
    // pointing right is 0 and pointing down is -90. With the default, pointing up is 0.
    EXPECT_FLOAT_EQ(GeometryHelper::LookRotation2D({0, 1}, {0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(GeometryHelper::LookRotation2D({1, 0}, {0, 0}, 0), 0.0f);
    EXPECT_FLOAT_EQ(GeometryHelper::LookRotation2D({0, 0}, {1, 0}, 0), 180.0f);
    EXPECT_FLOAT_EQ(GeometryHelper::LookRotation2D({0, 0}, {0, 1}, 0), -90.0f);

    using vantor::helpers::PathUtils;
    // The result is relative to the parent of the root folder, so it keeps the Assets part. Dot
    // segments are resolved before comparing, and a closing slash on the root makes no difference.
    EXPECT_EQ(PathUtils::ToRelativePath("", "/project/Assets"), "");
    EXPECT_EQ(PathUtils::ToRelativePath("/elsewhere/x.png", "/project/Assets"), "/elsewhere/x.png");
    EXPECT_EQ(PathUtils::ToRelativePath("/project/Assets/Art/x.png", "/project/Assets"), "Assets/Art/x.png");
    EXPECT_EQ(PathUtils::ToRelativePath("/project/./Assets/Art/x.png", "/project/Assets"), "Assets/Art/x.png");
    EXPECT_EQ(PathUtils::ToRelativePath("/project/Assets/../Assets/x.png", "/project/Assets/"), "Assets/x.png");
    // AssetsX starts with the same letters but is another folder, so a bare prefix test would be
    // wrong; the path comes back unchanged.
    EXPECT_EQ(PathUtils::ToRelativePath("/project/AssetsX/x.png", "/project/Assets"), "/project/AssetsX/x.png");
    EXPECT_EQ(PathUtils::ToRelativePath("/project/Assets", "/project/Assets"), "Assets");

    platform::ScopedLogCapture log;
    // This test has set no query yet, and the package counts as not installed, with one Info
    // message.
    EXPECT_FALSE(vantor::utils::AndroidUtils::IsAppInstalled("com.partner.client"));
    EXPECT_EQ(log->Messages(platform::LogLevel::Info), std::vector<std::string>{"com.partner.client not installed"});
    // An installed package: true, and nothing logged.
    log->Clear();
    platform::device::InstalledApps::SetQuery([](std::string_view id) { return id == "com.partner.client"; });
    EXPECT_TRUE(vantor::utils::AndroidUtils::IsAppInstalled("com.partner.client"));
    // The query is shared by the whole process and must be cleared, or later tests would find this
    // package installed.
    platform::device::InstalledApps::SetQuery(nullptr);
    EXPECT_TRUE(log->Messages().empty());
}

}  // namespace
