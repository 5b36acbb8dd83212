/*
 * Gives a promise's three states, Pending being the only one that can still settle, and their
 * names.
 */
#pragma once
#include <cstdint>
#include <string_view>

namespace vantor::core {

enum class PromiseState : std::int32_t { Pending = 0, Resolved = 1, Rejected = 2 };

constexpr std::string_view EnumName(PromiseState state) {
    switch (state) {
        case PromiseState::Pending: return "Pending";
        case PromiseState::Resolved: return "Resolved";
        case PromiseState::Rejected: return "Rejected";
    }
    // Reached only by a value outside the enumerators, such as a cast 3.
    return "";
}

}  // namespace vantor::core
