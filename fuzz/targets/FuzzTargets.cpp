/*
 * Keeps the table that maps target names to functions, reports round-trip disagreements and
 * registers the game's types for targets that need them.
 */
#include "fuzz/targets/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

#include "app/lib/GameContent.h"
#include "assets/boot/AssetsLayer.h"
#include "economy/EconomyTypes.h"
#include "meta/skins/SkinTypes.h"
#include "services/ads/AdsTypes.h"
#include "ui/boot/UiLayer.h"

namespace tessary::fuzz {

namespace {

MismatchHandler handler = nullptr;

constexpr Target kTargets[] = {
    {"preference_file", &PreferenceFile}, {"save_entry", &SaveEntry},
    {"records", &Records},                {"level_file", &LevelFile},
    {"localization_sheet", &LocalizationSheet}, {"content_catalog", &ContentCatalog},
};

}  // namespace

// The span views a static table, so it stays valid for the whole run.
std::span<const Target> Targets() { return kTargets; }

// The name must match exactly; an unknown one gives null, which the caller has to check.
const Target* FindTarget(std::string_view name) {
    for (const Target& target : kTargets)
        if (target.name == name) return &target;
    return nullptr;
}

void SetMismatchHandler(MismatchHandler next) { handler = next; }

void Mismatch(std::string_view target, const std::string& what) {
    std::string message = std::string(target) + ": what was written back reads differently: " + what;
    // A handler that throws leaves here; without one, or if it returns, the message is printed and
    // the process aborts.
    if (handler) handler(message);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

void RegisterGameTypesOnce() {
    // The static's initialiser runs the registrations on the first call, and later calls skip
    // them.
    static const bool registered = [] {
        vantor::core::RegisterAssetsLayer();
        qorvane::core::RegisterEconomyTypes();
        qorvane::skinmanager::RegisterSkinTypes();
        qorvane::core::RegisterAdsTypes();
        vantor::core::RegisterUiLayer();
        tessary::app::RegisterGameTypes();
        return true;
    }();
    (void)registered;
}

}  // namespace tessary::fuzz
