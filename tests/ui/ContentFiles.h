#pragma once
// The shipped content's JSON files, read from the source tree.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/json/JsonText.h"

namespace uitest {

// The JSON document at `relative` below content/; nothing when it is missing or no JSON.
inline std::optional<platform::json::Dom> ReadContentJson(const std::string& relative) {
    std::ifstream in(std::string(TESSARY_SOURCE_DIR) + "/content/" + relative);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return platform::json::JsonText::Parse(text.str());
}

}  // namespace uitest
