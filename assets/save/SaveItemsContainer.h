#pragma once
// The root of the saved JSON: {"version":..,"timestamp":..,"id":"..","items":[..]}.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/save/LinkedItem.h"
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

struct SaveItemsContainer {
    static constexpr std::string_view kTypeName = "Vantor.Core.SaveItemsContainer";
    static constexpr std::string_view kModuleName = "Vantor.Core";

    // Number of writes of this save.
    int32_t version = 0;
    // Unix seconds (UTC) of the last write.
    int64_t timestamp = 0;
    // The save id it was written under; absent until the first write.
    std::optional<std::string> id;
    std::vector<LinkedItem> items;
};

// Registers SaveItemsContainer and LinkedItem with their field tables (idempotent).
void RegisterSaveFormat(platform::reflect::TypeRegistry& registry);

}  // namespace vantor::core
