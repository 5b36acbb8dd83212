#pragma once
// Unicode text conversions. Texts are UTF-8 std::strings everywhere in the project; UTF-16 appears
// as std::u16string or as little-endian bytes (two bytes per code unit, low byte first, no byte-order
// mark, characters outside the BMP as surrogate pairs).
//
// Nothing here throws on bad input: an invalid UTF-8 sequence (stray continuation byte, truncated or
// overlong sequence, encoded surrogate, value above U+10FFFF) becomes one U+FFFD per maximal invalid
// subpart, and a lone surrogate in UTF-16 input becomes U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/codec/Bytes.h"

namespace platform::codec {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// One step of the project's one UTF-8 decoder (every reader of UTF-8 text goes through it): the
// code point at `pos` and the bytes it takes. A well-formed sequence gives its code point; an
// ill-formed one gives U+FFFD for its maximal subpart (the longest prefix that could still have
// begun a well-formed sequence, at least one byte), as the Unicode standard recommends. At or past
// the end of the text: U+FFFD, length 0, not well formed.
struct Utf8Step {
    char32_t codePoint = ReplacementCharacter;
    size_t length = 0;
    bool wellFormed = false;
};
Utf8Step DecodeUtf8At(std::string_view text, size_t pos);

// Decodes the code point starting at `pos` and moves `pos` past it. At the end of the text returns
// U+FFFD and leaves `pos` unchanged (call only while pos < text.size()).
char32_t NextCodePoint(std::string_view text, size_t& pos);
// Appends the UTF-8 form of a code point (U+FFFD for surrogates and values above U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);
// The code points of a UTF-8 text, invalid sequences replaced.
std::u32string ToCodePoints(std::string_view text);
std::string FromCodePoints(std::u32string_view codePoints);
// The text with every invalid sequence replaced by U+FFFD (valid text comes back unchanged).
std::string SanitizeUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// The number of UTF-16 code units the text has ("a😀" has 3).
size_t Utf16Length(std::string_view text);

Bytes Utf8ToUtf16LE(std::string_view text);
// An odd trailing byte is an incomplete code unit and becomes U+FFFD.
std::string Utf16LEToUtf8(ByteView bytes);

// The text without a leading UTF-8 byte-order mark (EF BB BF), if it has one.
std::string_view StripUtf8Bom(std::string_view text);

// White space as the system's runtime counts it: U+0009-000D, U+0020, U+0085, U+00A0, U+1680,
// U+2000-200A, U+2028, U+2029, U+202F, U+205F and U+3000.
bool IsWhiteSpace(char32_t codePoint);
// The text without that white space at either end (whole characters, never part of one).
std::string TrimWhiteSpace(std::string_view text);

// The culture-independent upper case of one code point (Unicode simple case mapping: one code point
// to one, so U+00DF stays U+00DF); code points without an upper case come back unchanged.
char32_t ToUpperInvariant(char32_t codePoint);

}  // namespace platform::codec
