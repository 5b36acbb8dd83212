#include "services/ads/AdsConfigs.h"

#include <cstdint>

namespace qorvane::ads {

namespace {

// Assigns `json[name]` to `target` when present and of the right kind; a wrong kind is noted.
template <typename T, typename Check>
void Take(const nlohmann::json& json, const char* name, T& target, Check isKind, const std::string& prefix,
          std::vector<std::string>& skipped) {
    auto it = json.find(name);
    if (it == json.end()) return;
    if (!isKind(*it)) {
        skipped.push_back(prefix + name);
        return;
    }
    target = it->template get<T>();
}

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
    const std::string prefix = std::string(name) + ".";
    Take(*it, "adFrequencyAfterRewardedAdRefused", target.adFrequencyAfterRewardedAdRefused, IsInt, prefix, skipped);
    Take(*it, "adFrequencyAfterRewardedAd", target.adFrequencyAfterRewardedAd, IsInt, prefix, skipped);
}

}  // namespace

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
    Take(
        patch, "bannerShowDelay", bannerShowDelay, [](const nlohmann::json& j) { return j.is_number(); }, "", skipped);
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

}  // namespace qorvane::ads
