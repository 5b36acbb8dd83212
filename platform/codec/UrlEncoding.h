#pragma once
// Percent-encoding for query strings, as the system's URL escaping does it.
//
// UrlEncode keeps the unreserved characters A-Z a-z 0-9 '-' '_' '.' '~', writes a blank as '+'
// (form encoding; or as "%20" when asked), and every other byte of the UTF-8 text as "%XX" with
// upper-case hex digits: '+' -> "%2B", '/' -> "%2F", '=' -> "%3D".
//
// UrlDecode turns '+' into a blank and "%XX" (either case) into that byte. A '%' that is not followed
// by two hex digits is kept as it stands, as browsers and the common decoders do. Decoded bytes that
// are not valid UTF-8 are replaced by U+FFFD, so the result is always valid UTF-8.
#include <string>
#include <string_view>

namespace platform::codec {

std::string UrlEncode(std::string_view text, bool spaceAsPlus = true);
std::string UrlDecode(std::string_view text);

}  // namespace platform::codec
