#pragma once
// Ad placements are plain lower-case strings. These are the ones the game's features use; a
// missing placement is "general_ad".
#include <optional>
#include <string>
#include <string_view>

namespace qorvane::core {

struct AdPlacements {
    static constexpr std::string_view GeneralAd = "general_ad";
    static constexpr std::string_view SkipLevel = "skip_level";
    static constexpr std::string_view MultiplyFunds = "multiply_funds";
    static constexpr std::string_view GetChestKeys = "get_chest_keys";
    static constexpr std::string_view LootBox = "loot_box";
    static constexpr std::string_view SkinSupplier = "skin_supplier";
    static constexpr std::string_view FortuneWheel = "fortune_wheel";
    static constexpr std::string_view QuestsWindow = "quests_window";

    // The placement to use for a caller's request: "general_ad" when none is given.
    static std::string Resolve(const std::optional<std::string>& placement) {
        return placement ? *placement : std::string(GeneralAd);
    }
};

}  // namespace qorvane::core
