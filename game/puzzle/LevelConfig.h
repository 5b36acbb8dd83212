#pragma once
// The puzzle level's config data asset: the piece's template, the camera offset, the level's sounds
// and the gift settings (pickup templates, how often gifts appear, how many, and the key chance).
#include <memory>
#include <string_view>
#include <vector>

#include "assets/links/AudioClipLink.h"
#include "game/shell/ILevelConfig.h"
#include "game/shell/LevelChildLink.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace tessary::configs {

// A candidate number of gift tiles and its integer weight.
struct ChancePair {
    static constexpr std::string_view kTypeName = "Tessary.Configs.ChancePair";
    static constexpr std::string_view kModuleName = "Tessary";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<ChancePair>& record);

    int amount = 0;
    int chance = 0;
};

class LevelConfig : public platform::DataAsset, public qorvane::hypercasual::ILevelConfig {
public:
    static constexpr std::string_view kTypeName = "Tessary.Configs.LevelConfig";
    static constexpr std::string_view kModuleName = "Tessary";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<LevelConfig>& record);

    using ChildLink = qorvane::hypercasual::views::LevelChildLink;

    std::shared_ptr<ChildLink> player;
    float cameraOffset = 0;
    std::shared_ptr<vantor::core::AudioClipLink> confettiSfx;
    std::shared_ptr<vantor::core::AudioClipLink> swipeSfx;
    std::shared_ptr<ChildLink> coin;
    std::shared_ptr<ChildLink> key;
    int giftItemEveryLevel = 0;
    float chanceOfKey = 0;
    std::vector<ChancePair> itemsAmountChance;
};

}  // namespace tessary::configs
