/*
 * Runs text measuring, layout and drawing with real font files instead of fixed widths. FontCache
 * serves as the measurer for TextLayout and also supplies the fonts to the renderer, so layout and
 * pixels can be compared. As real metrics depend on the font, the tests mostly check relations,
 * such as bold being no narrower than regular, rather than exact numbers. Others cover which file
 * each style opens, when a style is synthesised, and how unknown faces are reported.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfxsdl/FontCache.h"
#include "platform/gfxsdl/FontCacheImpl.h"
#include "platform/gfxsdl/OffscreenRenderer.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using namespace platform::gfx;

namespace {

const FontSpec kRegular{"DejaVuSans", 20, FontStyle::Regular};
const FontSpec kBold{"DejaVuSans", 20, FontStyle::Bold};

}  // namespace

TEST(FontText, MeasuresWithTheRealFont) {
    FontCache fonts;
    const FontMetrics m = fonts.Metrics(kRegular);
    EXPECT_GT(m.ascent, 10);
    EXPECT_GT(m.descent, 0);
    // One pixel of slack, since the three metrics need not add up exactly.
    EXPECT_GE(m.lineHeight, m.ascent + m.descent - 1);

    // Each left text must measure strictly less than the right one. "i" and "W" differ only if
    // widths are really read per glyph, and "" against "." requires a visible character to add
    // width.
    struct Case {
        std::string shorter, longer;
    } cases[] = {{"Play", "Play now"}, {"i", "W"}, {"", "."}, {"Level 1", "Level 10"}};
    for (const Case& c : cases)
        EXPECT_LT(TextLayout::MeasureWidth(fonts, kRegular, c.shorter), TextLayout::MeasureWidth(fonts, kRegular, c.longer))
            << c.shorter << " / " << c.longer;

    for (const char* text : {"Collect 250 coins", "iiii", "Settings"}) {
        // Bold may tie with regular, but twice the font size has to be strictly wider.
        EXPECT_GE(TextLayout::MeasureWidth(fonts, kBold, text), TextLayout::MeasureWidth(fonts, kRegular, text)) << text;
        EXPECT_GT(TextLayout::MeasureWidth(fonts, FontSpec{"DejaVuSans", 40}, text),
                  TextLayout::MeasureWidth(fonts, kRegular, text));
    }
    // The italic face and the synthetic styles open too.
    EXPECT_GT(TextLayout::MeasureWidth(fonts, FontSpec{"DejaVuSans", 20, FontStyle::BoldItalic}, "Ok"), 0);
    EXPECT_TRUE(fonts.HasGlyph(kRegular, U'A'));
}

// First the full font folder, where each style has its own file and nothing is synthesised, then a
// folder without oblique files. The inner block ends the first log capture before the second
// begins.
TEST(FontText, ItalicTextUsesTheObliqueFacesAndSlantsOnlyWithoutThem) {
    struct Case {
        FontStyle style;
        const char* file;
    } cases[] = {{FontStyle::Regular, "DejaVuSans.ttf"},
                 {FontStyle::Bold, "DejaVuSans-Bold.ttf"},
                 {FontStyle::Italic, "DejaVuSans-Oblique.ttf"},
                 {FontStyle::BoldItalic, "DejaVuSans-BoldOblique.ttf"}};
    {
        // Capturing has to start before the FontCache is built, because a missing face is reported
        // during construction.
        platform::ScopedLogCapture log;
        FontCache fonts;
        EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
        for (const Case& c : cases) {
            const FontCache::Impl::OpenFont& f = fonts.GetImpl().Open(FontSpec{"DejaVuSans", 20, c.style});
            EXPECT_EQ(std::filesystem::path(f.file).filename(), c.file);
            // TTF_STYLE_NORMAL means SDL_ttf adds nothing. Slanting a face that is already oblique
            // would tilt the text twice.
            EXPECT_EQ(f.syntheticStyle, TTF_STYLE_NORMAL) << c.file;
        }
    }
    // A font folder with the upright faces only: italic is slanted from them, and that is said once.
    const testsupport::TempFolder dir("fonts");
    // Copies just the regular and bold files, which leaves both italic styles without a face of
    // their own.
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        std::filesystem::copy_file(std::filesystem::path(FontCache::DefaultFontDir()) / file, dir / file,
                                   std::filesystem::copy_options::overwrite_existing);
    platform::ScopedLogCapture log;
    FontCache upright(dir.string());
    // Already logged before any font has been opened, and one message covers italic and bold
    // italic together.
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
    const FontCache::Impl::OpenFont& italic = upright.GetImpl().Open(FontSpec{"DejaVuSans", 20, FontStyle::Italic});
    EXPECT_EQ(std::filesystem::path(italic.file).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(italic.syntheticStyle, TTF_STYLE_ITALIC);
    const FontCache::Impl::OpenFont& both = upright.GetImpl().Open(FontSpec{"DejaVuSans", 20, FontStyle::BoldItalic});
    EXPECT_EQ(std::filesystem::path(both.file).filename(), "DejaVuSans-Bold.ttf");
    // The bold file is there, so only the slant is added. Starting from the regular file would
    // need synthetic bold as well.
    EXPECT_EQ(both.syntheticStyle, TTF_STYLE_ITALIC);
}

TEST(FontText, WrapsAndReportsGlyphBoxes) {
    FontCache fonts;
    const std::string text = "Swipe to move the piece across the grid";
    const float full = TextLayout::MeasureWidth(fonts, kRegular, text);
    TextLayoutOptions opt;
    // Each line can hold at most 0.4 of the full width. Two lines would hold 0.8 of it, more than
    // the space dropped at a break can make up for, so at least three are needed.
    opt.maxWidth = full / 2.5f;
    const auto wrapped = TextLayout::Layout(fonts, kRegular, text, opt);
    EXPECT_GE(wrapped.lines.size(), 3u);
    for (const TextLine& line : wrapped.lines) EXPECT_LE(line.width, opt.maxWidth);
    EXPECT_FLOAT_EQ(wrapped.height, float(wrapped.lines.size()) * fonts.Metrics(kRegular).lineHeight);

    // Pairs like "AV" and "Ta" are ones a font may kern, so neighbouring boxes need not touch as
    // they do with fixed widths. What must hold is that right edges keep advancing and the last
    // one equals the line's width.
    const auto one = TextLayout::Layout(fonts, kRegular, "AVATAR Tavern");
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_FLOAT_EQ(one.glyphs.front().rect.x, 0);
    for (size_t i = 1; i < one.glyphs.size(); ++i) EXPECT_GT(one.glyphs[i].rect.xMax(), one.glyphs[i - 1].rect.xMax());
    EXPECT_FLOAT_EQ(one.glyphs.back().rect.xMax(), one.width);
}

// Sorts the lit pixels by whether they fall in the box the layout predicts. That ties the measured
// positions to the drawn ones: a wrong baseline or origin would light pixels outside.
TEST(FontText, DrawsGlyphsInsideTheirBoxesInTheRunColour) {
    FontCache fonts;
    const auto layout = TextLayout::Layout(fonts, kBold, "HELLO");
    DrawList list;
    list.Clear(Color::black());
    const Vector2 origin{10, 8};
    TextLayout::Draw(list, layout, origin);
    OffscreenRenderer r(160, 40, fonts);
    TextureRegistry textures;
    r.Render(list, textures);
    const Image img = r.ReadPixels();

    int inside = 0, outside = 0, solid = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const Color32 c = img.GetPixel(x, y);
            if (c.r == 0 && c.g == 0 && c.b == 0) continue;
            EXPECT_EQ(c.r, c.g);  // white text: grey levels only
            // One pixel of tolerance at the sides, none at the top or bottom.
            const bool in = x >= origin.x - 1 && x <= origin.x + layout.width + 1 && y >= origin.y &&
                            y <= origin.y + layout.height;
            (in ? inside : outside)++;
            // Full white appears where a glyph covers a whole pixel. Text that was drawn too
            // faintly would have lit pixels but few of these.
            if (c.r == 255) ++solid;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(solid, 20);

    // The same text is drawn identically every time.
    r.Render(list, textures);
    // The second frame may draw from glyphs cached by the first, and that must not shift or shade
    // anything.
    EXPECT_EQ(r.ReadPixels(), img);
}

// A bad font costs only its own run. Rendering goes on and warns, where asking FontCache for the
// metrics of the same face throws.
TEST(FontText, RunsInUnknownFontsAreLeftOutWithOneWarning) {
    FontCache fonts;
    DrawList list;
    list.AddGlyphRun({FontSpec{"NoSuchFace", 20}, Color32{255, 255, 255, 255}, {{U'A', {2, 2}}}});
    list.AddGlyphRun({kBold, Color32{255, 255, 255, 255}, {{U'H', {30, 2}}}});
    OffscreenRenderer r(60, 30, fonts);
    TextureRegistry textures;
    ScopedLogCapture log;
    r.Render(list, textures);
    r.Render(list, textures);
    // Two frames hit the unknown face, so the warning is remembered between Render calls.
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Unknown font face: NoSuchFace"));
    const Image img = r.ReadPixels();
    // The unknown run starts at x = 2 and the good one at x = 30. Splitting at 28 gives the 'H'
    // two pixels of room on its left, so a smoothed edge isn't counted as part of the missing run.
    int lit = 0, litLeft = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (img.GetPixel(x, y).r > 0) (x < 28 ? litLeft : lit)++;
    EXPECT_EQ(litLeft, 0);
    EXPECT_GT(lit, 10);  // the run after it is still drawn
}

TEST(FontText, UnknownFacesAndMissingFilesAreErrors) {
    FontCache fonts;
    EXPECT_THROW(fonts.Metrics(FontSpec{"NoSuchFace", 12}), ArgumentException);
    EXPECT_THROW(fonts.Metrics(FontSpec{"DejaVuSans", 0}), ArgumentException);
    EXPECT_THROW(FontCache("/nonexistent/fonts"), IoException);
    EXPECT_THROW(fonts.RegisterFace("Other", {"/nonexistent/a.ttf", "", "", ""}), IoException);
    // A registration that throws must not leave a half-made face behind, or later lookups would
    // find a name with no font.
    EXPECT_FALSE(fonts.HasFace("Other"));
    fonts.RegisterFace("Mono", {FontCache::DefaultFontDir() + "/DejaVuSansMono.ttf", "", "", ""});
    // In a monospaced font the narrowest and widest letters advance equally, which shows that the
    // newly registered file is the one in use.
    EXPECT_FLOAT_EQ(fonts.Advance(FontSpec{"Mono", 20}, U'i'), fonts.Advance(FontSpec{"Mono", 20}, U'W'));
    EXPECT_GT(fonts.Advance(FontSpec{"Mono", 20, FontStyle::Bold}, U'W'), 0);  // synthetic bold
}
