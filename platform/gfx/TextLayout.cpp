/*
 * Turns styled spans into placed characters in three passes: Layout flattens the spans into one
 * item list with advances and kerning, splits that list into line ranges, then places and aligns
 * each line. The ranges cover the items in order and without gaps, so item i becomes glyph i and a
 * line can name its glyphs by index. Runs regroups the visible glyphs for Draw, while GlyphAt and
 * TagAt search the glyph boxes.
 */
#include "platform/gfx/TextLayout.h"

#include <algorithm>

#include "platform/codec/Utf.h"

namespace platform::gfx {

namespace {

bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t'; }
// Characters that take room but are not drawn, or take no room at all.
bool IsInvisible(char32_t c) { return c < 0x20 || c == U' ' || c == 0x7F; }

struct Item {
    char32_t cp;
    int span;
    size_t offset;
    float advance;
    float kernWithPrevious;  // applies only when the previous item is on the same line
};

}  // namespace

std::u32string TextLayout::DecodeUtf8(std::string_view text, std::vector<size_t>* offsets) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        // Recorded before decoding, because NextCodePoint moves pos past the bytes it reads.
        if (offsets) offsets->push_back(pos);
        out.push_back(codec::NextCodePoint(text, pos));
    }
    return out;
}

TextLayoutResult TextLayout::Layout(ITextMeasurer& measurer, const FontSpec& font, std::string_view text,
                                    const TextLayoutOptions& options) {
    return Layout(measurer, {TextSpan{std::string(text), font, Color::white(), -1}}, options);
}

TextLayoutResult TextLayout::Layout(ITextMeasurer& measurer, const std::vector<TextSpan>& spans,
                                    const TextLayoutOptions& options) {
    TextLayoutResult result;
    std::vector<Item> items;
    std::vector<FontMetrics> spanMetrics;
    for (size_t si = 0; si < spans.size(); ++si) {
        const TextSpan& span = spans[si];
        result.spanFonts.push_back(span.font);
        result.spanColors.push_back(Color32::From(span.color));
        spanMetrics.push_back(measurer.Metrics(span.font));
        std::vector<size_t> offsets;
        const std::u32string cps = DecodeUtf8(span.text, &offsets);
        for (size_t k = 0; k < cps.size(); ++k) {
            const char32_t cp = cps[k];
            float advance = 0;
            // A tab is four spaces wide wherever it stands, with no tab stops. Other control
            // characters keep an advance of 0.
            if (cp == U'\t') advance = measurer.Advance(span.font, U' ') * 4;
            else if (cp >= 0x20 && cp != 0x7F) advance = measurer.Advance(span.font, cp);
            float kern = 0;
            // Kerning also applies across a span border if both fonts are equal, for example where
            // only the colour changes.
            if (!items.empty() && spans[size_t(items.back().span)].font == span.font &&
                !IsInvisible(items.back().cp) && !IsInvisible(cp))
                kern = measurer.Kerning(span.font, items.back().cp, cp);
            items.push_back(Item{cp, int(si), offsets[k], advance, kern});
        }
    }

    // Break into lines: [begin, end) ranges of items.
    std::vector<std::pair<size_t, size_t>> ranges;
    const bool wrap = options.maxWidth > 0;
    size_t start = 0;
    size_t lastBreak = 0;  // first item after a space on the current line; 0 = none yet
    bool hasBreak = false;
    float pen = 0;
    // Measures items again once they move to a new line. The first one loses its kerning, as its
    // left neighbour is now on the line above.
    auto penOver = [&](size_t from, size_t to) {
        float p = 0;
        for (size_t j = from; j < to; ++j) p += (j > from ? items[j].kernWithPrevious : 0) + items[j].advance;
        return p;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.cp == U'\n') {
            // The newline stays on the line it ends, so the ranges leave no item out.
            ranges.emplace_back(start, i + 1);
            start = i + 1;
            pen = 0;
            hasBreak = false;
            continue;
        }
        float x = pen + (i > start ? it.kernWithPrevious : 0);
        // Spaces do not cause a wrap and may hang past maxWidth. Requiring i > start leaves at
        // least one character on each line, even one wider than maxWidth.
        if (wrap && !IsBreakSpace(it.cp) && i > start && x + it.advance > options.maxWidth) {
            // With letters 10 wide, a space 5 and maxWidth 40, "ab cde" overflows at "d" (35 +
            // 10). The line ends after the space, "c" moves down with pen = 10, and "d" follows at
            // x = 10.
            if (hasBreak && lastBreak > start) {
                ranges.emplace_back(start, lastBreak);
                start = lastBreak;
                hasBreak = false;
                pen = penOver(start, i);
                x = pen + (i > start ? it.kernWithPrevious : 0);
                // Moving the word down may not be enough: for widths 5 (a space), 10, 10 and 25
                // with maxWidth 40, the new line would still need 45, so the last character gets
                // another line.
                if (i > start && x + it.advance > options.maxWidth) {
                    ranges.emplace_back(start, i);
                    start = i;
                    x = 0;
                }
            } else {
                ranges.emplace_back(start, i);
                start = i;
                hasBreak = false;
                x = 0;
            }
        }
        pen = x + it.advance;
        if (IsBreakSpace(it.cp)) {
            lastBreak = i + 1;
            hasBreak = true;
        }
    }
    // A closing newline opens one more, empty line: a letter and a newline give the ranges [0, 2)
    // and [2, 2). Text without characters gives no lines.
    if (start < items.size() || (!items.empty() && items.back().cp == U'\n')) ranges.emplace_back(start, items.size());

    // Place lines and characters.
    float top = 0;
    for (size_t li = 0; li < ranges.size(); ++li) {
        const auto [b, e] = ranges[li];
        TextLine line;
        line.firstGlyph = b;
        line.glyphCount = e - b;
        line.top = top;
        FontMetrics m{};
        // Only the empty line after a closing newline gets here; it takes its height from the
        // newline's span.
        if (b == e) {
            m = spanMetrics[size_t(items.empty() ? 0 : items.back().span)];
        } else {
            for (size_t j = b; j < e; ++j) {
                const FontMetrics& sm = spanMetrics[size_t(items[j].span)];
                m.ascent = std::max(m.ascent, sm.ascent);
                m.descent = std::max(m.descent, sm.descent);
                m.lineHeight = std::max(m.lineHeight, sm.lineHeight);
            }
        }
        line.height = m.lineHeight * options.lineSpacing;
        line.baseline = top + m.ascent;
        float p = 0;
        for (size_t j = b; j < e; ++j) {
            const Item& it = items[j];
            const float x = p + (j > b ? it.kernWithPrevious : 0);
            LaidOutGlyph g;
            g.codepoint = it.cp;
            g.rect = Rect(x, top, it.advance, line.height);
            // All fonts on a line share its baseline: with ascents of 20 and 10, the smaller font
            // is drawn 10 pixels below the line's top.
            g.drawPosition = Vector2(x, line.baseline - spanMetrics[size_t(it.span)].ascent);
            g.span = it.span;
            g.byteOffset = it.offset;
            g.line = int(li);
            g.tag = spans[size_t(it.span)].tag;
            result.glyphs.push_back(g);
            p = x + it.advance;
            // Spaces leave the width alone, so trailing ones do not shift a centred or
            // right-aligned line.
            if (!IsInvisible(it.cp)) line.width = p;
        }
        result.width = std::max(result.width, line.width);
        top += line.height;
        result.lines.push_back(line);
    }
    result.height = top;

    // Without wrapping the box is the widest line, known only now, which is why alignment needs a
    // pass of its own.
    const float box = wrap ? options.maxWidth : result.width;
    for (TextLine& line : result.lines) {
        float left = 0;
        // This can be negative: a character 50 wide centred in a box of 40 starts at -5.
        if (options.alignment == TextAlignment::Center) left = (box - line.width) * 0.5f;
        else if (options.alignment == TextAlignment::Right) left = box - line.width;
        line.left = left;
        if (left == 0) continue;
        for (size_t j = line.firstGlyph; j < line.firstGlyph + line.glyphCount; ++j) {
            // Both move together, so that hit boxes stay over the drawn characters.
            result.glyphs[j].rect.x += left;
            result.glyphs[j].drawPosition.x += left;
        }
    }
    return result;
}

float TextLayout::MeasureWidth(ITextMeasurer& measurer, const FontSpec& font, std::string_view text) {
    return Layout(measurer, font, text).width;
}

void TextLayout::Draw(DrawList& list, const TextLayoutResult& layout, Vector2 origin) {
    for (auto& run : layout.Runs(origin)) list.AddGlyphRun(std::move(run));
}

int TextLayoutResult::GlyphAt(Vector2 point) const {
    // The point is relative to the layout, so a caller must first subtract the origin it drew at.
    // Zero-width characters are skipped, but spaces can be hit.
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i].rect.width > 0 && glyphs[i].rect.Contains(point)) return int(i);
    return -1;
}

int TextLayoutResult::TagAt(Vector2 point) const {
    const int i = GlyphAt(point);
    return i < 0 ? -1 : glyphs[size_t(i)].tag;
}

std::vector<GlyphRunCommand> TextLayoutResult::Runs(Vector2 origin) const {
    std::vector<GlyphRunCommand> runs;
    int runSpan = -1, runLine = -1;
    for (const LaidOutGlyph& g : glyphs) {
        // Skipping a space does not end the run, as each glyph carries its own position.
        if (IsInvisible(g.codepoint)) continue;
        // Neighbouring spans of equal font and colour share a run even if their tags differ.
        const bool same = !runs.empty() && g.line == runLine &&
                          (g.span == runSpan || (spanFonts[size_t(g.span)] == runs.back().font &&
                                                 spanColors[size_t(g.span)] == runs.back().color));
        if (!same) {
            runs.push_back(GlyphRunCommand{spanFonts[size_t(g.span)], spanColors[size_t(g.span)], {}});
            runLine = g.line;
        }
        runSpan = g.span;
        runs.back().glyphs.push_back(PlacedGlyph{g.codepoint, g.drawPosition + origin});
    }
    return runs;
}

}  // namespace platform::gfx
