#pragma once
// A faster reader of JSON text into a Dom for the documents the game reads at every start (the
// content catalog, window, HUD and module templates, data assets). It reads the plain form such
// documents take - the grammar of RFC 8259 with strings of well-formed UTF-8 and paired surrogate
// escapes, no duplicate keys, numbers that fit their type - in one pass over the text, building each
// object and list once at its final size (nlohmann's own lexer, behind ReadDom, costs about 30
// instructions a byte). Any other text (a duplicate key, a byte-order mark, a number beyond 64 bits
// or beyond the double range, nesting past the limit, any error) is read by ReadDom instead, so the
// result, and the error for text that is not JSON, are always ReadDom's: same values, same number
// types (whole numbers without sign unsigned, negative ones signed, every other number floating).
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Dom.h"
#include "platform/json/DomReader.h"

namespace platform::json {

std::optional<Dom> ReadDomQuickly(std::string_view text, std::string* error = nullptr, int maxDepth = kMaxJsonDepth);

}  // namespace platform::json
