#pragma once
// How the skin data assets (suppliers, the skin reward) reach the running App's modules and texts:
// the economy's lookups (which tests replace with their own hooks) and the UI's localization.
#include <memory>
#include <string>
#include <string_view>

#include "assets/helpers/CompositeFormat.h"
#include "economy/core/EconomyLookups.h"
#include "meta/skins/ISkinManager.h"

namespace qorvane::skinmanager {

struct SkinLookups {
    static std::shared_ptr<core::ISkinManager> SkinManager() {
        return core::EconomyLookups::Module<core::ISkinManager>();
    }
    // The localized text; the key itself without a localization module.
    static std::string Text(std::string_view key);
    static std::string Text(std::string_view key, const vantor::core::FormatArguments& args);
};

}  // namespace qorvane::skinmanager
