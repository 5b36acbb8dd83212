// The one JSON reader: nesting limit, the same trees as nlohmann's own reader, linear cost.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/json/DomReader.h"
#include "platform/json/Json.h"
#include "tests/support/CpuTime.h"

using namespace platform::json;

namespace {

// "Well under a second" holds for optimised builds; unoptimised and sanitizer builds read several
// times slower, and the ratio checks below are what tells linear from quadratic there.
#ifdef __OPTIMIZE__
constexpr double kSecondBound = 1.0;
#else
constexpr double kSecondBound = 30.0;
#endif

// `levels` nested lists (or objects), then a sibling member: the shape that overflowed the stack
// when the outer member list grew and copied the deep member.
std::string DeepDocument(size_t levels, bool objects = false) {
    std::string text = R"({"deep":)";
    for (size_t i = 0; i < levels; ++i) text += objects ? R"({"a":)" : "[";
    text += "1";
    text.append(levels, objects ? '}' : ']');
    text += R"(,"sibling":1})";
    return text;
}

std::string LibraryMessage(const std::string& text) {
    try {
        Dom parsed = Dom::parse(text);
        return "parsed: " + std::to_string(parsed.size());
    } catch (const std::exception& e) {
        std::string message = e.what();
        return message.substr(message.find("] ") + 2);
    }
    return "";
}

double SecondsToRead(const std::string& text) {
    const double start = testsupport::ThreadCpuSeconds();
    EXPECT_TRUE(ReadDom(text).has_value());
    return testsupport::ThreadCpuSeconds() - start;
}

}  // namespace

TEST(DomReader, DeepDocumentsAreRefusedByEveryEntryPoint) {
    const std::vector<std::pair<const char*, std::function<bool(const std::string&, std::string&)>>> readers = {
        {"ReadDom", [](const std::string& t, std::string& e) { return ReadDom(t, &e).has_value(); }},
        {"JsonText::Parse", [](const std::string& t, std::string& e) { return JsonText::Parse(t, &e).has_value(); }},
        {"JsonText::Parse, sanitized", [](const std::string& t, std::string& e) {
             return JsonText::Parse(t + " \"\\uD800\"", &e).has_value();  // takes the sanitizing path
         }},
    };
    for (bool objects : {false, true}) {
        const std::string deep = DeepDocument(100000, objects);
        for (const auto& [name, read] : readers) {
            SCOPED_TRACE(std::string(name) + (objects ? ", objects" : ", lists"));
            std::string error;
            EXPECT_FALSE(read(deep, error));
            EXPECT_EQ(error, "the JSON nests deeper than 256 levels");
        }
    }
    // The reading entry point of the field tables reports it as a reading error.
    std::vector<std::string> warnings;
    ReadOptions options;
    options.warning = [&](const std::string& w) { warnings.push_back(w); };
    EXPECT_FALSE(Json::Parse(DeepDocument(100000), options).has_value());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("nests deeper than 256 levels"), std::string::npos) << warnings[0];
}

TEST(DomReader, TheLimitCountsTheRootAsLevelOne) {
    // DeepDocument(n) nests n + 1 levels (the root object holds the lists).
    auto deep = ReadDom(DeepDocument(255));
    ASSERT_TRUE(deep.has_value());
    EXPECT_EQ((*deep)["sibling"], 1);
    EXPECT_FALSE(ReadDom(DeepDocument(256)).has_value());
    EXPECT_TRUE(ReadDom(DeepDocument(9), nullptr, 10).has_value());
    EXPECT_FALSE(ReadDom(DeepDocument(10), nullptr, 10).has_value());
}

TEST(DomReader, BuildsTheTreeOfTheLibrarysOwnReader) {
    std::string manyKeys = "{";
    for (int i = 0; i < 40; ++i) manyKeys += "\"k" + std::to_string(i % 25) + "\":" + std::to_string(i) + ",";
    manyKeys += "\"k3\":{\"x\":[1,2]}}";
    const std::vector<std::string> documents = {
        R"({"b":1,"a":[true,false,null],"c":{"z":-5,"y":18446744073709551615,"x":1.5e300}})",
        R"([1,-2,3.25,"t\u00e9xt\n",{"":""},[],{}])",
        R"(  "just a text"  )",
        "12",
        R"({"a":1,"b":2,"a":3})",               // a repeated key: first place, last value
        R"({"a":{"x":1},"b":2,"a":[3],"a":4})",  // repeated three times
        manyKeys,                                // repeats in an object past the small-object size
    };
    for (const std::string& text : documents) {
        SCOPED_TRACE(text);
        std::string error;
        auto read = ReadDom(text, &error);
        ASSERT_TRUE(read.has_value()) << error;
        const Dom expected = Dom::parse(text);
        EXPECT_EQ(*read, expected);
        EXPECT_EQ(read->dump(), expected.dump());  // the same member order
    }
}

TEST(DomReader, BadTextGivesTheLibrarysMessage) {
    for (const std::string text : {"", "{", R"({"a":1} x)", R"({"a":tru})", "[1,]", "1e400", "// c\n1"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(ReadDom(text, &error).has_value());
        EXPECT_EQ(error, LibraryMessage(text));
        EXPECT_FALSE(error.empty());
    }
}

TEST(DomReader, ReadingTakesTimeInProportionToTheMembers) {
    auto object = [](int keys) {
        std::string text = "{";
        for (int i = 0; i < keys; ++i) text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":{\"i\":" + std::to_string(i) + "}";
        return text + "}";
    };
    const std::string small = object(20000), large = object(200000);
    const double smallSeconds = SecondsToRead(small), largeSeconds = SecondsToRead(large);
    // Ten times the members: about ten times the time (the square of it would be a hundred times).
    EXPECT_LT(largeSeconds, 30 * smallSeconds + 0.05) << smallSeconds << " s, " << largeSeconds << " s";
    EXPECT_LT(largeSeconds, kSecondBound);

    // Member lists made by the writer are not searched either.
    Dom built = Dom::object();
    built.get_ref<Dom::object_t&>().reserve(200000);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 200000; ++i) AppendNewMember(built, "key" + std::to_string(i), Dom(i));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), kSecondBound);
    EXPECT_EQ(built.size(), 200000u);
    EXPECT_EQ(built.dump(), ReadDom(built.dump())->dump());
}
