// The quick document reader gives ReadDom's answer for every text: the same tree with the same
// number types, or the same error.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json/DomReader.h"
#include "platform/json/QuickDomReader.h"

using namespace platform::json;

namespace {

// Equal trees, member order and number types included (Dom's == takes 1, 1u and 1.0 as equal).
bool Same(const Dom& a, const Dom& b) {
    // The types are compared first, so the code below can read b as whatever a is. An integer 1
    // against a float 1.0 already ends here, before any value is looked at.
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        // Equal sizes are a precondition of the loop: it tests only x for the end, and y would run
        // past b's last member if b were shorter.
        if (a.size() != b.size()) return false;
        // Members are paired by position, not looked up by key, so the same members in another
        // order count as a difference.
        for (auto x = a.items().begin(), y = b.items().begin(); x != a.items().end(); ++x, ++y)
            if (x.key() != y.key() || !Same(x.value(), y.value())) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        // For doubles 0.0 == -0.0 holds, so the sign bit is compared too. Without it a reader that
        // lost the minus of "-0.0" would pass.
        return x == y && std::signbit(x) == std::signbit(y);
    }
    return a == b;
}

void ExpectSameAsReadDom(const std::string& text) {
    // Both strings start with the same marker, so a reader that fails without writing its error
    // shows up as "(none)" against the other's message.
    std::string expectedError = "(none)", error = "(none)";
    const std::optional<Dom> expected = ReadDom(text, &expectedError);
    const std::optional<Dom> read = ReadDomQuickly(text, &error);
    // This has to be fatal, because the lines below dereference read whenever expected has a
    // value. It only leaves this function; a caller that wants to stop as well must ask
    // HasFatalFailure.
    ASSERT_EQ(read.has_value(), expected.has_value()) << text;
    if (expected) {
        EXPECT_TRUE(Same(*read, *expected)) << text << "\n" << read->dump() << "\n" << expected->dump();
    } else {
        EXPECT_EQ(error, expectedError) << text;
    }
}

// The innermost array is empty: Nested(2) gives "[[]]". The list below uses 256 and 257 levels,
// one on each side of the depth that the quick reader handles itself.
std::string Nested(int levels) {
    return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

// ManyMembers(2, false) gives {"k0":0,"k1":1}. The extra "k3" repeats a key only when count is
// above 3, and its value is a string instead of the number 3, so the tree shows which of the two
// members was kept.
std::string ManyMembers(int count, bool repeatOne) {
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":" + std::to_string(i);
    if (repeatOne) text += R"(,"k3":"again")";
    return text + "}";
}

}  // namespace

TEST(QuickDomReader, GivesReadDomsTreeOrError) {
    // In the raw literals a backslash reaches the reader as a JSON escape. In the ordinary ones
    // \xNN puts a single byte into the text, which is how malformed UTF-8 gets in.
    const std::vector<std::string> texts = {
        // plain documents
        R"({"a":1,"b":[true,false,null],"c":{"d":"e"},"f":[],"g":{}})",
        " \t\r\n{ \"spaced\" : [ 1 , 2 ] } \n",
        R"([0, -0, 1, -1, 18446744073709551615, -9223372036854775808, 9223372036854775808])",
        R"([0.5, -0.0, 1e2, 1E-2, 2.5e+3, 0.1, 123456789.123456789, 4.9e-324, 1.7976931348623157e308])",
        R"(["", "plain", "esc \" \\ \/ \b \f \n \r \t", "\u0041\u00e9\u20ac\ud83d\ude00", "\u0000"])",
        "[\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"]",
        "\"a lone string\"",
        "42",
        "true",
        "null",
        ManyMembers(40, false),
        Nested(256),
        // read by ReadDom: what it decides stands
        R"({"k":1,"other":2,"k":3})",
        ManyMembers(40, true),
        "\xEF\xBB\xBF{\"after a byte-order mark\":1}",
        R"([18446744073709551616, -9223372036854775809, 1e400, -1e400, 1e-400])",
        R"(["\ud83d alone", "\ude00 alone"])",
        R"(["\ud83d\u0041"])",
        "[\"\xC0\xAF overlong\"]",
        "[\"\xED\xA0\x80 surrogate\"]",
        "[\"\xF4\x90\x80\x80 too high\"]",
        "[\"\xE2\x82 cut\"]",
        "[\"\x80 stray\"]",
        "[\"tab\there\"]",
        Nested(257),
        // not JSON: ReadDom's errors
        "",
        "   ",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{1:2}",
        "01",
        "1.",
        ".5",
        "-",
        "+1",
        "1e",
        "tru",
        "nul",
        "[1] [2]",
        "\"open",
        "\"bad \\x escape\"",
        "\"\\u12G4\"",
        "{\"a\":1}}",
        "/* c */ 1",
    };
    for (const std::string& text : texts) {
        // The cut keeps long nested texts out of the trace. It also works for the empty text,
        // since position 0 is still a valid start there.
        SCOPED_TRACE(text.substr(0, 60));
        ExpectSameAsReadDom(text);
    }
}

TEST(QuickDomReader, ShippedContentReadsAsWithReadDom) {
    // The directory must exist, because the iterator made from this path throws when it cannot
    // open it.
    const std::filesystem::path content = std::filesystem::path(TESSARY_SOURCE_DIR) / "content";
    int documents = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Binary mode hands the readers the file's bytes unchanged, line ends included.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        SCOPED_TRACE(entry.path().string());
        ExpectSameAsReadDom(text.str());
        ++documents;
    }
    // Guards against passing with little or nothing compared, for example after the content has
    // moved: at least 51 documents must be found.
    EXPECT_GT(documents, 50);
}

TEST(QuickDomReader, DamagedDocumentsReadAsWithReadDom) {
    const std::string sample =
        R"({"name":"Panel","id":"p-1","components":[{"type":"Platform.Image","fields":{"color":[1,0.5,0.25,1],)"
        R"("raycastTarget":true,"sprite":null}}],"children":[{"name":"Caf\u00e9 \ud83d\ude00","size":-12,"scale":1e-3}],)"
        "\"text\":\"line\\nnext \xC3\xA9\"}";
    // The seed is fixed and the numbers are reduced with % instead of a library distribution, so a
    // failing round comes back in the next run.
    std::mt19937 random(13);
    // Brackets, quotes, escape and number characters, first letters of the literals and pieces of
    // UTF-8 sequences: bytes that are likely to change how the text parses.
    const std::string alphabet = "{}[]\",:\\u0123456789.eE+-tfnl \xC3\xA9\xED\xF0";
    for (int round = 0; round < 3000; ++round) {
        std::string text = sample;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            // The sample is far longer than the three bytes that the edits can remove, so the size
            // is never zero here. An insertion goes before an existing byte, never after the last.
            const size_t at = random() % text.size();
            switch (random() % 3) {
                case 0: text[at] = alphabet[random() % alphabet.size()]; break;
                case 1: text.erase(at, 1); break;
                default: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
            }
        }
        SCOPED_TRACE(text);
        ExpectSameAsReadDom(text);
        // A fatal failure inside the helper does not end this loop by itself. Stopping here keeps
        // one broken case from being reported for thousands of rounds.
        if (HasFatalFailure()) return;
    }
}
