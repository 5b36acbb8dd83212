/*
 * Turns marked-up text into styled spans, link records and tag-free text in one left-to-right
 * pass. Parse keeps the style in force as two counters (bold, italic) and three stacks (colors,
 * sizes, links). A recognised tag changes only that state, and text is emitted with whatever the
 * state is at that point. Pending text must therefore be appended before the next tag is applied.
 * The helpers report a bad value by returning false, which makes Parse keep the whole tag as
 * visible text.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/base/Checked.h"

namespace platform::ui {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative values, which bytes outside ASCII give
    // where char is signed.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    // Mismatched quotes are left in place.
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        return v.substr(1, v.size() - 2);
    return v;
}

// Percentages are relative to `base`, the size in force around the tag, so they compound when
// nested: from 20, "150%" gives 30, and another "150%" inside it gives 45. `out` is written only
// on success.
bool ParseSize(std::string_view v, float base, float& out) {
    v = Unquote(v);
    bool percent = !v.empty() && v.back() == '%';
    if (percent) v.remove_suffix(1);
    if (v.empty()) return false;
    float value = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole value must be consumed, so "12px" fails. from_chars also accepts "inf" and "nan",
    // hence the finite check.
    if (ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(value) || value <= 0) return false;
    out = percent ? base * value / 100.0f : value;
    return true;
}

int PixelSize(float size, float scale) { return std::max(1, RoundToInt(size * scale)); }
}  // namespace

// Leaves `out` untouched when a name is unknown. Names match in any letter case, because the input
// is lowered and the table is lower case.
bool RichText::TryParseColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (!value.empty() && value[0] == '#') return Color::TryParseHex(value, out);
    static const std::pair<const char*, Color> names[] = {
        {"black", Color::black()},
        {"blue", Color::blue()},
        {"green", Color::green()},
        {"grey", Color::gray()},
        {"gray", Color::gray()},
        {"orange", Color(1.0f, 0.5f, 0.0f, 1)},
        {"purple", Color(0.627451f, 0.1254902f, 0.9411765f, 1)},
        {"red", Color::red()},
        {"white", Color::white()},
        {"yellow", Color(1, 0.92156863f, 0.015686275f, 1)},
    };
    std::string lower = Lower(value);
    for (auto& [name, color] : names)
        if (lower == name) {
            out = color;
            return true;
        }
    return false;
}

RichTextResult RichText::Parse(std::string_view text, const gfx::FontSpec& baseFont, float baseSize, Color baseColor,
                               float pixelScale, bool richText) {
    RichTextResult result;
    // Counters rather than flags, so nested bold tags need as many closing tags before the style
    // ends.
    int bold = gfx::HasStyle(baseFont.style, gfx::FontStyle::Bold) ? 1 : 0;
    int italic = gfx::HasStyle(baseFont.style, gfx::FontStyle::Italic) ? 1 : 0;
    // The bottom entry is the base color and is never popped, so back() is valid throughout;
    // `sizes` works the same way.
    std::vector<Color> colors{baseColor};
    std::vector<float> sizes{baseSize};
    // Holds indexes into result.links, not pointers, because that vector may reallocate as links
    // are added.
    std::vector<int> linkStack;

    auto currentFont = [&] {
        gfx::FontSpec f = baseFont;
        f.size = PixelSize(sizes.back(), pixelScale);
        gfx::FontStyle s = gfx::FontStyle::Regular;
        if (bold > 0) s = s | gfx::FontStyle::Bold;
        if (italic > 0) s = s | gfx::FontStyle::Italic;
        f.style = s;
        return f;
    };
    // Text with the same font, color and link as the last span extends it, so a tag pair with no
    // effect does not split a run. The link index is part of the comparison, which keeps two
    // adjacent links in separate spans.
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        gfx::FontSpec font = currentFont();
        Color color = colors.back();
        int tag = linkStack.empty() ? -1 : linkStack.back();
        if (!result.spans.empty()) {
            gfx::TextSpan& last = result.spans.back();
            if (last.font == font && last.color == color && last.tag == tag) {
                last.text.append(piece);
                goto appended;
            }
        }
        result.spans.push_back(gfx::TextSpan{std::string(piece), font, color, tag});
    appended:
        result.plainText.append(piece);
        // With nested links every open one collects the text, while the span's tag names only the
        // innermost.
        for (int index : linkStack) result.links[size_t(index)].linkText.append(piece);
    };

    // Applies one tag's content (between '<' and '>'); false when it is not a tag we know.
    auto apply = [&](std::string_view tag) -> bool {
        bool closing = !tag.empty() && tag[0] == '/';
        if (closing) tag.remove_prefix(1);
        size_t eq = tag.find('=');
        std::string name = Lower(tag.substr(0, eq));
        std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
        bool hasValue = eq != std::string_view::npos;
        // Each closing tag touches only its own counter or stack, so overlapping tags such as
        // <b><i></b></i> work without matching order.
        if (closing) {
            if (hasValue) return false;
            if (name == "b") {
                if (bold > 0) --bold;
            } else if (name == "i") {
                if (italic > 0) --italic;
            } else if (name == "color") {
                if (colors.size() > 1) colors.pop_back();
            } else if (name == "size") {
                if (sizes.size() > 1) sizes.pop_back();
            } else if (name == "link") {
                if (!linkStack.empty()) linkStack.pop_back();
            } else {
                return false;
            }
            return true;
        }
        if ((name == "b" || name == "i") && !hasValue) {
            ++(name == "b" ? bold : italic);
            return true;
        }
        if (name == "color" && hasValue) {
            Color c;
            if (!TryParseColor(value, c)) return false;
            colors.push_back(c);
            return true;
        }
        if (name == "size" && hasValue) {
            float s;
            if (!ParseSize(value, sizes.back(), s)) return false;
            sizes.push_back(s);
            return true;
        }
        if (name == "link" && hasValue) {
            result.links.push_back(LinkInfo{std::string(Unquote(value)), {}});
            linkStack.push_back(int(result.links.size() - 1));
            return true;
        }
        return false;
    };

    size_t pos = 0;
    size_t textStart = 0;
    while (richText && pos < text.size()) {
        if (text[pos] != '<') {
            ++pos;
            continue;
        }
        size_t close = text.find('>', pos + 1);
        if (close == std::string_view::npos) break;
        size_t nextOpen = text.find('<', pos + 1);
        // For "a < b <b>", the first '<' is at 2, the next at 6 and the '>' at 8, so scanning
        // resumes at 6. textStart stays put, which keeps "a < b " as pending text.
        if (nextOpen != std::string_view::npos && nextOpen < close) {  // "<" that starts no tag
            pos = nextOpen;
            continue;
        }
        std::string_view inner = text.substr(pos + 1, close - pos - 1);
        // The text before the tag keeps the style in force until now.
        std::string_view before = text.substr(textStart, pos - textStart);
        append(before);
        if (apply(inner)) {
            textStart = close + 1;
        } else {
            // The rejected tag goes out in the unchanged style, so it joins the text before it in
            // one span.
            append(text.substr(pos, close + 1 - pos));
            textStart = close + 1;
        }
        pos = close + 1;
    }
    // Emits what follows the last tag, including an unclosed '<'. With richText false the loop
    // never ran, so this is the entire input.
    append(text.substr(std::min(textStart, text.size())));
    return result;
}

}  // namespace platform::ui
