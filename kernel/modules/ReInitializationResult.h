/*
 * Gives the three possible outcomes of re-initialising a module and a compile-time lookup of their
 * names.
 */
#pragma once
#include <cstdint>
#include <string_view>

namespace vantor::core {

// A module's answer to a re-initialisation request.
enum class ReInitializationResult : std::int32_t { None = 0, Failed = 1, Success = 2 };

constexpr std::string_view EnumName(ReInitializationResult value) {
    switch (value) {
        case ReInitializationResult::None: return "None";
        case ReInitializationResult::Failed: return "Failed";
        case ReInitializationResult::Success: return "Success";
    }
    // Reached only by a value cast from outside 0 to 2.
    return "";
}

}  // namespace vantor::core
