/*
 * Checks text layout against a measurer with fixed character widths, so expected line breaks,
 * boxes and heights can be worked out by hand. The tests lay out a plain string or a list of
 * styled spans, then look at the lines, glyph boxes, tags and draw runs in the result. LineTexts
 * turns the glyphs' byte offsets back into readable lines for the wrapping table. The last test
 * covers the UTF-8 decoder and holds it to the same replacements as the codec library.
 */
#include <gtest/gtest.h>

#include "platform/base/Errors.h"
#include "platform/codec/Utf.h"
#include "platform/gfx/FixedTextMeasurer.h"
#include "platform/gfx/TextLayout.h"

using namespace platform;
using namespace platform::gfx;

namespace {

// Text of each line without trailing spaces and the closing '\n'.
std::vector<std::string> LineTexts(const TextLayoutResult& r, const std::string& text) {
    // A glyph's bytes run from its own offset to the next glyph's, or to the end of the text for
    // the last one, so multi-byte characters stay whole. A line that holds nothing but its newline
    // still yields an entry, an empty string, which keeps the result the same length as r.lines.
    std::vector<std::string> out;
    for (const TextLine& line : r.lines) {
        std::string s;
        for (size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
            const auto& g = r.glyphs[i];
            if (g.codepoint == U'\n') continue;
            size_t next = i + 1 < r.glyphs.size() ? r.glyphs[i + 1].byteOffset : text.size();
            s += text.substr(g.byteOffset, next - g.byteOffset);
        }
        while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
        out.push_back(s);
    }
    return out;
}

const FontSpec kFont{"DejaVuSans", 10, FontStyle::Regular};

}  // namespace

// At these widths "hello world" measures 25 + 2.5 + 25 = 52.5, so a limit of 40 splits it. "aa bb"
// is 22.5 and fits in 30, but adding " cc" would make 35. A word wider than the line is cut at the
// last character that fits: 20 px hold four characters. A limit of 0 means no wrapping, and then
// just '\n' ends a line.
TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
    FixedTextMeasurer m;  // 5 px per character, 2.5 px per space at size 10
    struct Case {
        std::string text;
        float maxWidth;
        std::vector<std::string> lines;
    } cases[] = {
        {"hello world", 0, {"hello world"}},
        {"hello world", 1000, {"hello world"}},
        {"hello world", 40, {"hello", "world"}},
        {"hello world", 25, {"hello", "world"}},  // a word exactly as wide as the line fits
        {"aa bb cc dd", 30, {"aa bb", "cc dd"}},
        {"abcdefghij", 20, {"abcd", "efgh", "ij"}},
        {"hi abcdefghij", 20, {"hi", "abcd", "efgh", "ij"}},
        {"a\nb", 0, {"a", "b"}},
        {"a\n", 0, {"a", ""}},
        {"one two   three", 30, {"one", "two", "three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " @ " + std::to_string(c.maxWidth));
        TextLayoutOptions opt;
        opt.maxWidth = c.maxWidth;
        auto r = TextLayout::Layout(m, kFont, c.text, opt);
        EXPECT_EQ(LineTexts(r, c.text), c.lines);
        for (const TextLine& line : r.lines) {
            if (c.maxWidth > 0) {
                // The space at a break must not count towards the width: with it "hello" would be
                // 27.5 against the limit of 25.
                EXPECT_LE(line.width, c.maxWidth);
            }
        }
        // Each line is 12.5 high at size 10, the empty one after a closing '\n' included, so "a\n"
        // is 25 high.
        EXPECT_FLOAT_EQ(r.height, 12.5f * float(c.lines.size()));
    }
}

TEST(TextLayout, GlyphBoxesRunLeftToRightOverTheMeasuredWidth) {
    FixedTextMeasurer m;
    const std::string text = "Tap here, now";
    auto r = TextLayout::Layout(m, kFont, text);
    // The text is plain ASCII, so there is one glyph per byte and the index doubles as the byte
    // offset below. Spaces get glyphs too.
    ASSERT_EQ(r.glyphs.size(), text.size());
    EXPECT_FLOAT_EQ(r.glyphs.front().rect.x, 0);
    for (size_t i = 1; i < r.glyphs.size(); ++i) {
        EXPECT_FLOAT_EQ(r.glyphs[i].rect.x, r.glyphs[i - 1].rect.xMax());
        EXPECT_EQ(r.glyphs[i].byteOffset, i);
    }
    EXPECT_FLOAT_EQ(r.glyphs.back().rect.xMax(), r.width);
    // Measuring and laying out must agree, or a caller that sizes a box with MeasureWidth would
    // see the text wrap or overflow.
    EXPECT_FLOAT_EQ(r.width, TextLayout::MeasureWidth(m, kFont, text));
    EXPECT_GT(TextLayout::MeasureWidth(m, kFont, "Tap here, now!"), r.width);

    FontSpec bold = kFont;
    bold.style = FontStyle::Bold;
    EXPECT_GT(TextLayout::MeasureWidth(m, bold, text), r.width);
    EXPECT_THROW(TextLayout::MeasureWidth(m, FontSpec{"DejaVuSans", 0}, "x"), ArgumentException);
}

TEST(TextLayout, TagsFindTheSpanUnderAPoint) {
    FixedTextMeasurer m;
    FontSpec bold = kFont;
    bold.style = FontStyle::Bold;
    // The last field is the tag that TagAt reports, with -1 for plain text. Even at regular widths
    // the first three spans take 40 + 25 + 20 = 85, so the 30 of "policy" can't fit within 95.
    std::vector<TextSpan> spans = {
        {"Read the ", kFont, Color::white(), -1},
        {"terms", kFont, Color::blue(), 3},
        {" and ", bold, Color::white(), -1},
        {"policy", kFont, Color::blue(), 4},
    };
    TextLayoutOptions opt;
    opt.maxWidth = 95;  // "policy" wraps to the second line
    auto r = TextLayout::Layout(m, spans, opt);
    ASSERT_EQ(r.lines.size(), 2u);

    // Centre of the k-th glyph of a span, counting spaces: in " and " index 0 is the space and
    // index 1 the 'a'. at() throws if the span has too few glyphs, which fails the test instead of
    // reading out of range.
    auto centreOf = [&](int span, size_t k) {
        std::vector<const LaidOutGlyph*> gs;
        for (auto& g : r.glyphs)
            if (g.span == span) gs.push_back(&g);
        return gs.at(k)->rect.center();
    };
    EXPECT_EQ(r.TagAt(centreOf(1, 0)), 3);
    EXPECT_EQ(r.TagAt(centreOf(1, 4)), 3);
    EXPECT_EQ(r.TagAt(centreOf(3, 2)), 4);
    // Untagged text and points outside the text both give -1, so a caller can't tell them apart by
    // the tag.
    EXPECT_EQ(r.TagAt(centreOf(0, 1)), -1);
    EXPECT_EQ(r.TagAt(centreOf(2, 1)), -1);
    EXPECT_EQ(r.TagAt({r.width + 50, 5}), -1);
    EXPECT_EQ(r.TagAt({1, r.height + 1}), -1);
    EXPECT_GE(centreOf(3, 0).y, r.lines[1].top);

    // Runs split at colour changes and line ends; spaces are not drawn.
    auto runs = r.Runs({100, 200});
    // The four runs are "Read the", "terms", "and" and "policy". The third has three glyphs
    // because the spaces around "and" are dropped.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].color, Color32::From(Color::blue()));
    EXPECT_EQ(runs[1].glyphs.size(), 5u);
    EXPECT_EQ(runs[2].font.style, FontStyle::Bold);
    EXPECT_EQ(runs[2].glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(runs[0].glyphs[0].position.x, 100);
    EXPECT_FLOAT_EQ(runs[0].glyphs[0].position.y, 200);
    // Run positions already include the origin passed to Runs, so the second line starts one line
    // height below 200.
    EXPECT_FLOAT_EQ(runs[3].glyphs[0].position.y, 200 + 12.5f);
}

TEST(TextLayout, MixedSizesShareOneBaselineAndAlignmentMovesLines) {
    FixedTextMeasurer m;
    FontSpec big{"DejaVuSans", 20, FontStyle::Regular};
    // The larger font sets the line: its ascent of 20 becomes the baseline, and the size 10 glyphs
    // start at 20 - 10 = 10.
    auto r = TextLayout::Layout(m, {{"ab", kFont, Color::white(), -1}, {"CD", big, Color::white(), -1}});
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_FLOAT_EQ(r.lines[0].height, 25);
    EXPECT_FLOAT_EQ(r.lines[0].baseline, 20);
    EXPECT_FLOAT_EQ(r.glyphs[0].drawPosition.y, 10);  // baseline minus the small font's ascent
    EXPECT_FLOAT_EQ(r.glyphs[2].drawPosition.y, 0);

    TextLayoutOptions opt;
    opt.maxWidth = 100;
    opt.alignment = TextAlignment::Right;
    auto right = TextLayout::Layout(m, kFont, "abc", opt);
    EXPECT_FLOAT_EQ(right.glyphs.back().rect.xMax(), 100);
    opt.alignment = TextAlignment::Center;
    auto centre = TextLayout::Layout(m, kFont, "abc\na", opt);
    // "abc" is 15 wide, so its left edge is (100 - 15) / 2 = 42.5; the single "a" gives (100 - 5)
    // / 2 = 47.5. Glyph 4 is that second "a", as the newline takes index 3.
    EXPECT_FLOAT_EQ(centre.lines[0].left, 42.5f);
    EXPECT_FLOAT_EQ(centre.lines[1].left, 47.5f);
    EXPECT_FLOAT_EQ(centre.glyphs[4].rect.x, 47.5f);

    // Empty text has no lines at all, unlike text that ends in a newline, which gains an empty
    // last line.
    auto empty = TextLayout::Layout(m, kFont, "");
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.GlyphAt({0, 0}), -1);
}

TEST(TextLayout, DecodesUtf8AndReplacesBadBytes) {
    // A byte that can't continue a valid sequence is replaced on its own, while a correct but
    // unfinished prefix is replaced as a whole. The split literals such as "\x98" "a" are needed
    // because a hex escape would otherwise swallow the following 'a' as another digit.
    struct Case {
        std::string bytes;
        std::u32string want;
    } cases[] = {
        {"a\xC3\xA9z", U"a\u00E9z"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xE2\x82", U"\uFFFD"},                // cut short: one replacement for the whole prefix
        {"\xF0\x9F\x98" "a", U"\uFFFDa"},
        {"\xFF" "a", U"\uFFFDa"},
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        std::vector<size_t> offsets;
        EXPECT_EQ(TextLayout::DecodeUtf8(c.bytes, &offsets), c.want);
        // One offset per code point, replacements included, so the two results can be walked with
        // the same index.
        EXPECT_EQ(offsets.size(), c.want.size());
        // The same replacements as every other reader of UTF-8.
        EXPECT_EQ(platform::codec::FromCodePoints(TextLayout::DecodeUtf8(c.bytes)), platform::codec::SanitizeUtf8(c.bytes));
    }
}
