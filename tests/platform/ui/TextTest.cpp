#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/gfx/FixedTextMeasurer.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using namespace uitest;

namespace {

// The fixed measurer: every character advances size / 2, a space size / 4, bold + 10 %; a line
// is size * 1.25 high. With size 20: letters 10, spaces 5, lines 25.
struct Label : UiFixture {
    GameObject* object = nullptr;
    Text* label = nullptr;
    // A 400 x 100 label with its top-left corner at canvas (0, 300), the top of the screen, so
    // screen point (x, 300 - y) is layout point (x, y).
    Label() {
        object = Make("Label", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 100});
        label = object->AddComponent<Text>();
        label->SetFontSize(20);
        label->SetEnableWordWrapping(false);
    }
    int LinkAt(float x, float y) const { return label->FindIntersectingLink({x, 300 - y}); }
};

// Counts the layouts made: the layout asks for the metrics once per span it lays out.
struct CountingMeasurer : gfx::FixedTextMeasurer {
    int layouts = 0;
    gfx::FontMetrics Metrics(const gfx::FontSpec& font) override {
        ++layouts;
        return FixedTextMeasurer::Metrics(font);
    }
};

struct MeasurerScope {
    explicit MeasurerScope(gfx::ITextMeasurer* m) { Text::SetMeasurer(m); }
    ~MeasurerScope() { Text::SetMeasurer(nullptr); }
};

// A wrapped text is measured twice per change (its unwrapped width, its height at the wrap width),
// not twice per layout pass; a colour change measures nothing again.
TEST_F(Label, LayoutPassesMeasureAWrappedTextOncePerChange) {
    CountingMeasurer measurer;
    MeasurerScope scope(&measurer);
    label->SetEnableWordWrapping(true);
    label->SetText("several words that wrap");
    LayoutRebuilder::RebuildAll();
    EXPECT_EQ(measurer.layouts, 2);
    EXPECT_EQ(label->preferredWidth(), 215);  // 20 letters of 10, 3 spaces of 5
    EXPECT_EQ(label->preferredHeight(), 25);
    LayoutRebuilder::RebuildAll();
    label->SetColor(Color::red());
    LayoutRebuilder::RebuildAll();
    EXPECT_EQ(measurer.layouts, 2);
    label->SetText("other words that wrap once more over the label's width of four hundred");
    LayoutRebuilder::RebuildAll();
    EXPECT_EQ(measurer.layouts, 4);
    EXPECT_EQ(label->preferredHeight(), 50);  // two lines at the wrap width
}

TEST_F(Label, LinkHitTestCoversExactlyTheLinkGlyphs) {
    label->SetText("Read <link=\"terms\">the terms</link> now");
    // "Read " is 45 wide; "the terms" runs from 45 to 130; " now" after it.
    ASSERT_EQ(label->links().size(), 1u);
    EXPECT_EQ(label->links()[0].linkId, "terms");
    EXPECT_EQ(label->links()[0].linkText, "the terms");
    EXPECT_EQ(label->parsedText(), "Read the terms now");
    EXPECT_EQ(LinkAt(46, 10), 0);
    EXPECT_EQ(LinkAt(129, 24), 0);
    EXPECT_EQ(label->LinkIdAt({80, 290}), std::optional<std::string>("terms"));
    EXPECT_EQ(LinkAt(44, 10), -1);
    EXPECT_EQ(LinkAt(131, 10), -1);
    EXPECT_EQ(LinkAt(80, 26), -1);   // below the line
    EXPECT_EQ(LinkAt(500, 10), -1);  // outside the label
    EXPECT_EQ(label->LinkIdAt({20, 290}), std::nullopt);
}

TEST_F(Label, StyleTagsLeaveOtherHitAreasWhereThePlainTextHasThem) {
    const char* plain = "Title\nSee <link=x>here</link> and <link=y>there</link>";
    const char* styled = "<b>Title</b>\n<color=#FF0000>See</color> <link=x><color=red>here</color></link> "
                         "<i>and</i> <link=y>there</link><b></b>";
    label->SetText(plain);
    std::vector<Rect> expected;
    for (const auto& g : label->pixelLayout().glyphs)
        if (g.tag >= 0) expected.push_back(g.rect);
    label->SetText(styled);
    std::vector<Rect> actual;
    for (const auto& g : label->pixelLayout().glyphs)
        if (g.tag >= 0) actual.push_back(g.rect);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(label->parsedText(), "Title\nSee here and there");
    // The second line: "See " 35, "here" 35..75, " and " to 120, "there" 120..170.
    EXPECT_EQ(LinkAt(50, 30), 0);
    EXPECT_EQ(LinkAt(150, 30), 1);
    EXPECT_EQ(LinkAt(100, 30), -1);
    EXPECT_EQ(LinkAt(20, 10), -1);  // the bold title is no link
}

TEST_F(Label, HitTestFollowsAlignmentScaleAndWrapping) {
    label->SetText("<link=a>ab</link>");
    label->SetAlignment(TextAnchor::MiddleCenter);
    // 20 wide, 25 high, centred in 400 x 100: x 190..210, y 37.5..62.5.
    EXPECT_EQ(LinkAt(200, 50), 0);
    EXPECT_EQ(LinkAt(5, 5), -1);
    // Through a canvas scale of 2 the label and its glyphs double on screen.
    Canvas::SetScreenSize(800, 600);
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2;
    EXPECT_EQ(label->FindIntersectingLink({400, 500}), 0);
    EXPECT_EQ(label->FindIntersectingLink({370, 500}), -1);
    scaler->scaleFactor = 1;
    Canvas::SetScreenSize(400, 300);
    // Wrapped into two lines, the link on the second one.
    label->SetAlignment(TextAnchor::UpperLeft);
    label->SetEnableWordWrapping(true);
    Rt(object).SetSizeDelta({60, 100});
    label->SetText("aaaa <link=b>bb</link>");
    EXPECT_EQ(LinkAt(10, 30), 0);
    EXPECT_EQ(LinkAt(10, 10), -1);
}

TEST(RichTextParse, TagsValuesAndWhatStaysText) {
    gfx::FontSpec base{"DejaVuSans", 16, gfx::FontStyle::Regular};
    struct Case {
        const char* text;
        const char* plain;
        size_t spans;
    };
    const Case cases[] = {
        {"plain", "plain", 1},
        {"<b>bold</b> <i>it</i>", "bold it", 3},
        {"<unknown>x</unknown>", "<unknown>x</unknown>", 1},
        {"a < b > c", "a < b > c", 1},
        {"<color=nocolour>x</color>", "<color=nocolour>x", 1},  // the close tag without an open one goes
        {"<size=0>x", "<size=0>x", 1},
        {"trailing <", "trailing <", 1},
        {"</b>x", "x", 1},
        {"<b><b>x</b>y</b>z", "xyz", 2},
        {"<link='q'>x</link>", "x", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RichTextResult r = RichText::Parse(c.text, base, 16, Color::white(), 1);
        EXPECT_EQ(r.plainText, c.plain);
        EXPECT_EQ(r.spans.size(), c.spans);
    }
    RichTextResult r = RichText::Parse("a<size=200%><color=#00FF0080>b</color></size><size=8>c", base, 10,
                                       Color::white(), 2);
    ASSERT_EQ(r.spans.size(), 3u);
    EXPECT_EQ(r.spans[0].font.size, 20);
    EXPECT_EQ(r.spans[1].font.size, 40);
    EXPECT_FLOAT_EQ(r.spans[1].color.g, 1);
    EXPECT_NEAR(r.spans[1].color.a, 0.5f, 0.01f);
    EXPECT_EQ(r.spans[2].font.size, 16);
    r = RichText::Parse("<b>x</b>", base, 10, Color::white(), 1, false);
    EXPECT_EQ(r.plainText, "<b>x</b>");
}

}  // namespace
