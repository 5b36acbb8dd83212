/*
 * Describes the saved fields of the mediator and wrapper configs, and patches a wrapper config
 * from remote JSON. Patch hands each known member to Take or PatchInterstitial, which assign it if
 * its kind fits and otherwise add its name to one shared list of skipped members. Member names are
 * spelled out separately in Patch and in Describe, so a new field that should be both saved and
 * patched has to be added to both.
 */
#include "services/ads/AdsConfigs.h"

#include <cstdint>

#include "platform/json/RecordBuilder.h"

namespace qorvane::ads {

namespace {

// Assigns `json[name]` to `target` when present and of the right kind; a wrong kind is noted.
template <typename T, typename Check>
void Take(const nlohmann::json& json, const char* name, T& target, Check isKind, const std::string& prefix,
          std::vector<std::string>& skipped) {
    auto it = json.find(name);
    if (it == json.end()) return;
    // An explicit null counts as present but of the wrong kind, so it is reported and does not
    // reset the target.
    if (!isKind(*it)) {
        skipped.push_back(prefix + name);
        return;
    }
    target = it->template get<T>();
}

// The range test keeps the later conversion to int from cutting a value short: 3000000000 is
// refused, and so is 2.0, which JSON parsing stores as a floating-point number.
bool IsInt(const nlohmann::json& j) {
    return j.is_number_integer() && j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
}

void PatchInterstitial(const nlohmann::json& json, const char* name, AdsWrapperConfig::InterstitialConfig& target,
                       std::vector<std::string>& skipped) {
    auto it = json.find(name);
    if (it == json.end()) return;
    if (!it->is_object()) {
        skipped.push_back(name);
        return;
    }
    // Gives skipped members a full path, such as
    // "customInterstitialConfig.adFrequencyAfterRewardedAd", so the two configs can be told apart
    // in the answer.
    const std::string prefix = std::string(name) + ".";
    Take(*it, "adFrequencyAfterRewardedAdRefused", target.adFrequencyAfterRewardedAdRefused, IsInt, prefix, skipped);
    Take(*it, "adFrequencyAfterRewardedAd", target.adFrequencyAfterRewardedAd, IsInt, prefix, skipped);
}

}  // namespace

// Members are handled independently: one of the wrong kind does not undo or stop the others. An
// empty answer means that nothing was refused, not that something changed.
std::vector<std::string> AdsWrapperConfig::Patch(const nlohmann::json& patch) {
    std::vector<std::string> skipped;
    if (!patch.is_object()) {
        skipped.push_back("(the entry is no object)");
        return skipped;
    }
    Take(
        patch, "enableDebugLog", enableDebugLog, [](const nlohmann::json& j) { return j.is_boolean(); }, "", skipped);
    Take(
        patch, "showBannerOnLoad", showBannerOnLoad, [](const nlohmann::json& j) { return j.is_boolean(); }, "",
        skipped);
    // Whole numbers pass too, so 5 becomes 5.0f.
    Take(
        patch, "bannerShowDelay", bannerShowDelay, [](const nlohmann::json& j) { return j.is_number(); }, "", skipped);
    // The list is replaced as a whole, not merged, so [] clears it. One element that is no string
    // refuses the entire list: ["DE", 5] leaves the old countries in place, where converting it
    // would throw.
    Take(
        patch, "customCountries", customCountries,
        [](const nlohmann::json& j) {
            if (!j.is_array()) return false;
            for (const auto& e : j)
                if (!e.is_string()) return false;
            return true;
        },
        "", skipped);
    PatchInterstitial(patch, "customInterstitialConfig", customInterstitialConfig, skipped);
    PatchInterstitial(patch, "defaultInterstitialConfig", defaultInterstitialConfig, skipped);
    return skipped;
}

void AdsMediatorConfig::Describe(platform::json::RecordBuilder<AdsMediatorConfig>& record) {
    record.Base<vantor::core::ModuleConfig>().Field("adManagers", &AdsMediatorConfig::adManagers);
}

void AdsWrapperConfig::InterstitialConfig::Describe(
    platform::json::RecordBuilder<AdsWrapperConfig::InterstitialConfig>& record) {
    record.Field("adFrequencyAfterRewardedAdRefused", &InterstitialConfig::adFrequencyAfterRewardedAdRefused)
        .Field("adFrequencyAfterRewardedAd", &InterstitialConfig::adFrequencyAfterRewardedAd);
}

// enableDebugLog, which Patch can also set, is inherited and not among the fields added here.
void AdsWrapperConfig::Describe(platform::json::RecordBuilder<AdsWrapperConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("showBannerOnLoad", &AdsWrapperConfig::showBannerOnLoad)
        .Field("bannerShowDelay", &AdsWrapperConfig::bannerShowDelay)
        .Field("customCountries", &AdsWrapperConfig::customCountries)
        .Field("customInterstitialConfig", &AdsWrapperConfig::customInterstitialConfig)
        .Field("defaultInterstitialConfig", &AdsWrapperConfig::defaultInterstitialConfig);
}

}  // namespace qorvane::ads
