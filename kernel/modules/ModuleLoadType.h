#pragma once
#include <cstdint>
#include <string_view>

namespace vantor::core {

// When a manifest's module is created (flags: a query with both asks for both).
enum class ModuleLoadType : std::int32_t { OnDemand = 1, OnInitialize = 2 };

constexpr ModuleLoadType operator|(ModuleLoadType a, ModuleLoadType b) {
    return static_cast<ModuleLoadType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
// True when every flag of `flags` is set in `query`.
constexpr bool Contains(ModuleLoadType query, ModuleLoadType flags) {
    return (static_cast<std::int32_t>(query) & static_cast<std::int32_t>(flags)) == static_cast<std::int32_t>(flags);
}

constexpr std::string_view EnumName(ModuleLoadType value) {
    switch (value) {
        case ModuleLoadType::OnDemand: return "OnDemand";
        case ModuleLoadType::OnInitialize: return "OnInitialize";
    }
    return "";
}

enum class ModuleState : std::int32_t { Enabled = 0, Disabled = 1 };

constexpr std::string_view EnumName(ModuleState value) {
    switch (value) {
        case ModuleState::Enabled: return "Enabled";
        case ModuleState::Disabled: return "Disabled";
    }
    return "";
}

}  // namespace vantor::core
