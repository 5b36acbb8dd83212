/*
 * Defines the outcome of a rewarded show with fixed numbers, plus the compile-time tables that
 * name its values and the type itself.
 */
#pragma once
// The outcome of one attempt to show a rewarded ad. Messages write it by name.
#include <string_view>
#include <utility>

#include "platform/base/Format.h"
#include "platform/reflect/TypeName.h"

namespace qorvane::core {

enum class RewardedShowResult { Success = 0, NotReady = 1, Canceled = 2, Error = 3 };

}  // namespace qorvane::core

template <>
struct platform::EnumNames<qorvane::core::RewardedShowResult> {
    // The rows are written by hand, so a new outcome needs its own row here to have a name.
    static constexpr std::pair<qorvane::core::RewardedShowResult, std::string_view> names[] = {
        {qorvane::core::RewardedShowResult::Success, "Success"},
        {qorvane::core::RewardedShowResult::NotReady, "NotReady"},
        {qorvane::core::RewardedShowResult::Canceled, "Canceled"},
        {qorvane::core::RewardedShowResult::Error, "Error"},
    };
};

template <>
struct platform::reflect::TypeName<qorvane::core::RewardedShowResult> {
    static constexpr std::string_view value = "Qorvane.Core.RewardedShowResult";
    static constexpr std::string_view module = "Qorvane.Core";
};
