#pragma once
// A reward asset that grants one skin: available while the skin is not purchased; the grant
// obtains it through the skin manager and is rejected with "Cannot reward with skin: {0}" when the
// manager does not newly obtain it (already purchased, unregistered, or no skin manager).
#include <memory>
#include <string>
#include <string_view>

#include "assets/links/IReward.h"
#include "meta/skins/SkinLinks.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::skinmanager {

class SkinReward : public platform::DataAsset, public virtual vantor::core::IReward {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.SkinReward";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
    static constexpr bool kPrewarmAsset = true;

    shareddata::skins::SkinLinkPtr skin;
    std::string descriptionKey;

    bool IsAvailable() override;
    // The localized text of descriptionKey.
    std::string GetDescription() override;
    vantor::core::BigNumber GetAmount() override { return vantor::core::BigNumber(1); }
    // The source position is not used.
    vantor::core::IPromisePtr<> AddReward(platform::Vector3 sourcePosition = platform::Vector3()) override;
    // The skin's icon and view (nothing and the empty view while the skin is not loaded).
    std::shared_ptr<vantor::core::SpriteLink> Icon() override;
    std::shared_ptr<vantor::core::ViewLink> GetViewLink() override;

    static void Describe(platform::json::RecordBuilder<SkinReward>& record);
};

}  // namespace qorvane::skinmanager
