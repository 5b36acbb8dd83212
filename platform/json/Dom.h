#pragma once
// The JSON document model of the project: nlohmann-json with members kept in insertion order.
#include <nlohmann/json.hpp>

namespace platform::json {

using Dom = nlohmann::ordered_json;

}  // namespace platform::json
