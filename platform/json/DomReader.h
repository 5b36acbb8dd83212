#pragma once
// The one reader of JSON text into a Dom, used by every file the project reads (preferences, the save,
// content, level files).
//
// - Nesting: a document whose objects and lists nest deeper than the limit is refused before any tree
//   is built ("the JSON nests deeper than 256 levels"); nothing downstream (writers, field readers,
//   copies) then recurses further than that.
// - Cost: linear in the size of the text. Each object's members are collected in a plain list and the
//   member list is made once, at its final size (nlohmann's own reader searches the member list for
//   every key it adds, and grows it by copying every member already in it).
// - Duplicate keys keep the first key's place and the last key's value, as nlohmann's reader does.
// - The text must be one whole document (spaces around it allowed); no comments. It is not sanitized:
//   JsonText::Parse replaces unpaired surrogate escapes and invalid UTF-8 first.
//
// A function from bytes to a result, so that it can be driven directly by a fuzz target.
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Dom.h"

namespace platform::json {

// Deepest nesting of objects and lists that any JSON reader of the project accepts (the root
// object or list is level 1).
inline constexpr int kMaxJsonDepth = 256;

// The document of `text`, or nothing; on failure `error` (when given) receives the reason: the
// parser's message ("syntax error while parsing value - ...") or "the JSON nests deeper than N levels".
std::optional<Dom> ReadDom(std::string_view text, std::string* error = nullptr, int maxDepth = kMaxJsonDepth);

// Appends a member to an object without searching for an existing one (the caller knows the key is
// new). Reserve the member list first where many members follow: growing it copies the members.
void AppendNewMember(Dom& object, std::string key, Dom&& value);

}  // namespace platform::json
