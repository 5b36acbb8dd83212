/*
 * Describes the prestige records for serialization and holds the bounds-checked rung lookup that
 * the controller template in the header calls.
 */
#include "economy/idle/Prestige.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::idle {

void PrestigeSettings::PresigeLevel::Describe(platform::json::RecordBuilder<PresigeLevel>& record) {
    record.Field("price", &PresigeLevel::price).Field("multiplier", &PresigeLevel::multiplier);
}

void PrestigeSettings::Describe(platform::json::RecordBuilder<PrestigeSettings>& record) {
    record.Field("levels", &PrestigeSettings::levels)
        .Field("view", &PrestigeSettings::view)
        .Field("basePrice", &PrestigeSettings::basePrice);
}

void PrestigeState::Describe(platform::json::RecordBuilder<PrestigeState>& record) {
    record.Field("level", &PrestigeState::level)
        .Field("notifiedAboutAvailablePresitge", &PrestigeState::notifiedAboutAvailablePresitge);
}

namespace detail {

// Accepts any index, so callers need not check the range first. An index of -1, or 3 in a table of
// three rungs, gives the default rung: multiplier 1, no price, index 0. A default result therefore
// looks like a free first rung.
PrestigeRung RungAt(const PrestigeSettings& settings, int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(settings.levels.size())) return PrestigeRung{};
    const auto& rung = settings.levels[size_t(index)];
    return PrestigeRung{rung.multiplier, rung.price, static_cast<int32_t>(index)};
}

}  // namespace detail

}  // namespace qorvane::idle
