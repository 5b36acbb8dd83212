/*
 * Converts between UTF-8, code points and UTF-16, and builds trimming and case mapping on top.
 * UTF-8 reading rests on DecodeUtf8At, mostly through NextCodePoint, which replaces bad input and
 * moves the position on. EncodeUtf16 and DecodeUtf16 hold the surrogate arithmetic once; the
 * public functions supply only a sink or a unit reader for strings, byte arrays or plain counting.
 */
#include "platform/codec/Utf.h"

#include <locale.h>
#include <wctype.h>

namespace platform::codec {

namespace {

// Continuation bytes have the form 10xxxxxx, so the top two bits decide.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

Utf8Step DecodeUtf8At(std::string_view text, size_t pos) {
    if (pos >= text.size()) return {};
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1, true};
    // Sequence length and the allowed range of the second byte (rules out overlong forms,
    // surrogates and values above U+10FFFF), as in the Unicode standard's table 3-7.
    size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t value = 0;
    // C0 and C1 are left out because they could only start overlong forms of ASCII. They end in
    // the last branch, as do stray continuation bytes and F5..FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        // E0 80 80 would be an overlong zero, and ED A0 80 would be the surrogate U+D800; both
        // fail at the second byte.
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        // F0 80 would begin an overlong form, and F4 90 would begin U+110000, just past the last
        // code point.
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return {ReplacementCharacter, 1, false};
    }
    for (size_t k = 1; k < length; ++k) {
        const size_t i = pos + k;
        // The maximal valid prefix is replaced as one; the offending byte (or the end) starts anew.
        if (i >= text.size()) return {ReplacementCharacter, k, false};
        const unsigned char c = byte(i);
        const bool ok = k == 1 ? (c >= lo && c <= hi) : IsContinuation(c);
        if (!ok) return {ReplacementCharacter, k, false};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro sign.
        value = (value << 6) | (c & 0x3F);
    }
    return {value, length, true};
}

// Before the end of the text a step takes at least one byte, so loops that test pos < text.size()
// always finish.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
    const Utf8Step step = DecodeUtf8At(text, pos);
    pos += step.length;
    return step.codePoint;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (IsSurrogate(c) || c > 0x10FFFF) c = ReplacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // The lead byte takes the high bits and each following byte six more: U+00E9 becomes 0xC0
        // | 3 and 0x80 | 0x29, that is C3 A9.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::u32string ToCodePoints(std::string_view text) {
    std::u32string out;
    // An upper bound, as each code point uses at least one byte.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(NextCodePoint(text, pos));
    return out;
}

std::string FromCodePoints(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) AppendUtf8(out, c);
    return out;
}

std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    // Only a first guess: one bad byte grows to the three bytes of U+FFFD.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) AppendUtf8(out, NextCodePoint(text, pos));
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Step step = DecodeUtf8At(text, pos);
        // Tests the flag and not the code point, because a genuine U+FFFD in the text (EF BF BD)
        // is valid.
        if (!step.wellFormed) return false;
        pos += step.length;
    }
    return true;
}

namespace {

// Hands each UTF-16 code unit to `sink` in order, so callers choose the storage. A surrogate pair
// arrives as two calls, high half first.
template <typename Sink>
void EncodeUtf16(std::string_view text, Sink&& sink) {
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = NextCodePoint(text, pos);
        if (c >= 0x10000) {
            // The 20 bits left are split ten and ten: U+1F600 gives 0xF600, hence D83D and DE00.
            c -= 0x10000;
            sink(static_cast<char16_t>(0xD800 + (c >> 10)));
            sink(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            sink(static_cast<char16_t>(c));
        }
    }
}

// Decodes code units given by `unit(i)` for i < count; an unpaired surrogate becomes U+FFFD.
// In bulk: a unit gives at most three bytes (a pair gives four for two units), so the text is sized
// once and filled through a pointer, then cut to its length.
template <typename Unit>
std::string DecodeUtf16(size_t count, Unit&& unit) {
    std::string out(count * 3, '\0');
    char* p = out.data();
    for (size_t i = 0; i < count; ++i) {
        char32_t c = unit(i);
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
            continue;
        }
        if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        if (IsSurrogate(c)) {
            // At the end of the input 0 stands in for the next unit; it is no low surrogate, so
            // the pair test fails.
            char16_t next = i + 1 < count ? unit(i + 1) : char16_t(0);
            if (c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra ++i consumes the
                // low half, while an unpaired surrogate leaves the next unit to be decoded by
                // itself.
                c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(next) - 0xDC00);
                ++i;
                *p++ = static_cast<char>(0xF0 | (c >> 18));
                *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                *p++ = static_cast<char>(0x80 | (c & 0x3F));
                continue;
            }
            c = ReplacementCharacter;
        }
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    out.resize(static_cast<size_t>(p - out.data()));
    return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, and four bytes give two.
    out.reserve(text.size());
    EncodeUtf16(text, [&](char16_t u) { out.push_back(u); });
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    return DecodeUtf16(text.size(), [&](size_t i) { return text[i]; });
}

// Runs the full encoder with a counting sink, so the count matches Utf8ToUtf16 for invalid text
// too.
size_t Utf16Length(std::string_view text) {
    size_t count = 0;
    EncodeUtf16(text, [&](char16_t) { ++count; });
    return count;
}

Bytes Utf8ToUtf16LE(std::string_view text) {
    Bytes out;
    out.reserve(text.size() * 2);
    EncodeUtf16(text, [&](char16_t u) {
        out.push_back(static_cast<uint8_t>(u & 0xFF));
        out.push_back(static_cast<uint8_t>(u >> 8));
    });
    return out;
}

std::string Utf16LEToUtf8(ByteView bytes) {
    // Halving leaves an odd last byte out, so the reader never passes the end. The bytes 3D D8 00
    // give two U+FFFD, one for the lone surrogate and one for the leftover byte.
    std::string out = DecodeUtf16(bytes.size() / 2, [&](size_t i) {
        return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    });
    if (bytes.size() % 2 != 0) AppendUtf8(out, ReplacementCharacter);
    return out;
}

// The result views the caller's buffer and must not outlive it. Only one mark is removed; text
// shorter than three bytes cannot match.
std::string_view StripUtf8Bom(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// U+200B (zero width space) and U+FEFF do not count, so trimming keeps them.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// One forward pass: `begin` is set at the first character that is not blank, and `end` moves
// behind each later one. For " a b " they finish at 1 and 4, giving "a b".
std::string TrimWhiteSpace(std::string_view text) {
    size_t begin = 0, end = 0;
    bool seen = false;
    for (size_t pos = 0; pos < text.size();) {
        size_t start = pos;
        char32_t c = NextCodePoint(text, pos);
        if (IsWhiteSpace(c)) continue;
        if (!seen) begin = start;
        seen = true;
        end = pos;
    }
    return seen ? std::string(text.substr(begin, end - begin)) : std::string();
}

char32_t ToUpperInvariant(char32_t c) {
    // ASCII is answered here without touching the locale.
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
    // The C.UTF-8 locale carries the Unicode case tables and, unlike the process locale, is the same
    // for every user.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    // Without that locale, characters outside ASCII come back unchanged. The range check keeps
    // values that are no code points away from the C library.
    if (!unicode || c > 0x10FFFF) return c;
    wint_t upper = towupper_l(static_cast<wint_t>(c), unicode);
    return static_cast<char32_t>(upper);
}

}  // namespace platform::codec
