#include "assets/helpers/TextUtils.h"

#include <locale.h>
#include <wctype.h>

#include "platform/codec/Utf.h"

namespace vantor::core {

namespace {

// The culture-independent lower case of one code point (simple case mapping), from the C.UTF-8
// locale's Unicode tables, which are the same for every user.
char32_t ToLowerInvariant(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (!unicode || c > 0x10FFFF) return c;
    return char32_t(towlower_l(wint_t(c), unicode));
}

char32_t MapCase(char32_t c, bool upper) { return upper ? platform::codec::ToUpperInvariant(c) : ToLowerInvariant(c); }

std::string MapFirst(std::string_view text, bool upper) {
    if (text.empty()) return std::string();
    size_t pos = 0;
    char32_t first = platform::codec::NextCodePoint(text, pos);
    // A broken first sequence is left as it is.
    if (first == platform::codec::ReplacementCharacter && text.substr(0, pos) != "\xEF\xBF\xBD")
        return std::string(text);
    std::string out;
    platform::codec::AppendUtf8(out, MapCase(first, upper));
    out.append(text.substr(pos));
    return out;
}

// Length of a white-space code point starting at `pos`, 0 when there is none.
size_t WhiteAt(std::string_view text, size_t pos) {
    size_t next = pos;
    char32_t c = platform::codec::NextCodePoint(text, next);
    return TextUtils::IsWhiteSpace(c) ? next - pos : 0;
}

}  // namespace

bool TextUtils::IsWhiteSpace(char32_t c) { return platform::codec::IsWhiteSpace(c); }

std::string_view TextUtils::TrimStart(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t n = WhiteAt(text, pos);
        if (n == 0) break;
        pos += n;
    }
    return text.substr(pos);
}

std::string_view TextUtils::TrimEnd(std::string_view text) {
    size_t end = text.size();
    while (end > 0) {
        // Step back to the start of the last code point (at most 4 bytes).
        size_t start = end - 1;
        while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        size_t next = start;
        char32_t c = platform::codec::NextCodePoint(text, next);
        if (next != end || !IsWhiteSpace(c)) break;
        end = start;
    }
    return text.substr(0, end);
}

std::string_view TextUtils::Trim(std::string_view text) { return TrimEnd(TrimStart(text)); }

std::string TextUtils::UpperFirst(std::string_view text) { return MapFirst(text, true); }
std::string TextUtils::LowerFirst(std::string_view text) { return MapFirst(text, false); }

}  // namespace vantor::core
