#pragma once
// Text layout: places the characters of styled text spans on lines, wrapping at spaces to a width,
// and gives back the box of every character (for hit tests such as links in rich text) and the
// glyph runs to draw. Coordinates are pixels relative to the layout's top-left, y DOWN.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/DrawList.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/ITextMeasurer.h"
#include "platform/math/Rect.h"

namespace platform::gfx {

enum class TextAlignment { Left, Center, Right };

// A piece of text in one font and colour. `tag` is the producer's own mark (a link index, say),
// copied to every character of the span; -1 for none.
struct TextSpan {
    std::string text;  // UTF-8; an invalid byte reads as U+FFFD
    FontSpec font;
    Color color = Color::white();
    int tag = -1;
};

struct TextLayoutOptions {
    // Above 0: lines break at spaces (and tabs) to stay within this width; a word wider than the
    // width breaks between characters. 0 or less: lines break only at '\n'.
    float maxWidth = 0;
    // Lines are aligned inside maxWidth, or inside the widest line without wrapping.
    TextAlignment alignment = TextAlignment::Left;
    // Multiplies each line's height.
    float lineSpacing = 1;
};

struct LaidOutGlyph {
    char32_t codepoint = 0;
    // The character's pen box: x from its pen position over its advance, y and height those of its
    // line. Boxes of one line run left to right; the last visible one ends at the line's width.
    Rect rect;
    // Top-left of the font box where the character is drawn (baseline minus the font's ascent).
    Vector2 drawPosition;
    int span = 0;           // index of its span
    size_t byteOffset = 0;  // of its first byte in the span's text
    int line = 0;
    int tag = -1;
};

struct TextLine {
    size_t firstGlyph = 0;
    size_t glyphCount = 0;  // including a closing '\n' and trailing spaces
    float left = 0;         // x where the line starts after alignment
    float width = 0;        // up to the end of its last visible character (trailing spaces left out)
    float top = 0;
    float height = 0;
    float baseline = 0;
};

struct TextLayoutResult {
    std::vector<LaidOutGlyph> glyphs;
    std::vector<TextLine> lines;
    std::vector<FontSpec> spanFonts;
    std::vector<Color32> spanColors;
    float width = 0;   // of the widest line
    float height = 0;  // of all lines

    // Index of the character whose box holds the point, or -1.
    int GlyphAt(Vector2 point) const;
    // Tag of the character under the point, or -1 (also for untagged characters).
    int TagAt(Vector2 point) const;
    // The visible characters as draw-list runs (one per line and stretch of one font and colour),
    // moved by origin (the layout's top-left in target pixels).
    std::vector<GlyphRunCommand> Runs(Vector2 origin) const;
};

class TextLayout {
public:
    static TextLayoutResult Layout(ITextMeasurer& measurer, const std::vector<TextSpan>& spans,
                                   const TextLayoutOptions& options = {});
    static TextLayoutResult Layout(ITextMeasurer& measurer, const FontSpec& font, std::string_view text,
                                   const TextLayoutOptions& options = {});
    // Width of the text on one line (no wrapping; the widest line when it holds '\n').
    static float MeasureWidth(ITextMeasurer& measurer, const FontSpec& font, std::string_view text);
    // Draws a laid-out text into a draw list with its top-left at origin.
    static void Draw(DrawList& list, const TextLayoutResult& layout, Vector2 origin);

    // UTF-8 to code points through the project's decoder (codec::DecodeUtf8At): each maximal
    // ill-formed subsequence becomes one U+FFFD. Offsets receive the byte offset of each code point.
    static std::u32string DecodeUtf8(std::string_view text, std::vector<size_t>* offsets = nullptr);
};

}  // namespace platform::gfx
