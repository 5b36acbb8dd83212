#pragma once
// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and '=' fill.
//
// Encoding writes one line: no line breaks, however long the input.
// Decoding skips ASCII white space (space, tab, CR, LF, VT, FF) anywhere, then requires a length that
// is a multiple of four, alphabet characters only, and at most two '=' at the very end. Anything else
// throws platform::FormatException with a message starting "Base64: ".
#include <string>
#include <string_view>

#include "platform/codec/Bytes.h"

namespace platform::codec {

std::string Base64Encode(ByteView data);
Bytes Base64Decode(std::string_view text);
// As Base64Decode, reporting failure by the result instead of an exception.
bool TryBase64Decode(std::string_view text, Bytes& out);

}  // namespace platform::codec
