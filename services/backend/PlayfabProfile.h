#pragma once
// The player profile kept from the last login: the backend's combined player-info payload as it
// came (the saved record's one member `info`, under the SDK's field names), and the avatar picture,
// downloaded when the payload names one. A profile read from the save starts no download: its
// avatar stays pending.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/sdk/backend/BackendModels.h"
#include "services/backend/ICloudAuthentication.h"

namespace vantor::core {
class INetworkManager;
}

namespace qorvane::playfab {

class PlayfabProfile : public vantor::core::ICloudProfile {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.PlayfabProfile";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static void Describe(platform::json::RecordBuilder<PlayfabProfile>& record);

    PlayfabProfile() = default;
    // Starts the avatar download through `net` when the payload names an avatar address.
    PlayfabProfile(platform::sdk::backend::CombinedInfoPayload payload, vantor::core::INetworkManager* net);

    std::optional<std::string> Id() const override;
    std::optional<std::string> DisplayName() const override;
    vantor::core::IPromisePtr<std::shared_ptr<vantor::core::Texture>> Avatar() const override { return avatar_; }
    bool LinkedToFacebook() const override;
    std::shared_ptr<qorvane::core::FacebookProfile> FacebookProfile() const override;
    void LinkFacebookProfile(std::shared_ptr<qorvane::core::FacebookProfile> profile) override;
    void UnlinkFacebookProfile() override;
    // Sets the payload's display name when it has a player profile.
    void SetName(const std::string& displayName);

    platform::sdk::backend::CombinedInfoPayload info;

private:
    mutable std::shared_ptr<qorvane::core::FacebookProfile> facebookProfile_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    vantor::core::PromisePtr<std::shared_ptr<vantor::core::Texture>> avatar_ =
        vantor::core::Promise<std::shared_ptr<vantor::core::Texture>>::Create();
};

}  // namespace qorvane::playfab
