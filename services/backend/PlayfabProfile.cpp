#include "services/backend/PlayfabProfile.h"

#include "assets/net/INetworkManager.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::playfab {

namespace sdk = platform::sdk::backend;

void PlayfabProfile::Describe(platform::json::RecordBuilder<PlayfabProfile>& record) {
    // The payload keeps the SDK's own field names: it goes through the SDK's JSON form.
    record.Field(
        "info", &PlayfabProfile::info,
        [](const sdk::CombinedInfoPayload& value, platform::json::Dom& out, platform::json::WriteContext&) {
            out = platform::json::Dom::parse(sdk::Json(value).dump());
        },
        [](sdk::CombinedInfoPayload& value, const platform::json::Dom& in, platform::json::ReadContext& ctx) {
            try {
                value = sdk::Json::parse(in.dump()).get<sdk::CombinedInfoPayload>();
                return true;
            } catch (const std::exception& e) {
                return ctx.Error(std::string("Cannot read the player-info payload: ") + e.what());
            }
        });
}

PlayfabProfile::PlayfabProfile(sdk::CombinedInfoPayload payload, vantor::core::INetworkManager* net)
    : info(std::move(payload)) {
    if (!net || !info.PlayerProfile || info.PlayerProfile->AvatarUrl.empty()) return;
    auto avatar = avatar_;
    net->DownloadImage(info.PlayerProfile->AvatarUrl)
        ->Done([avatar](const std::shared_ptr<vantor::core::Texture>& image) { avatar->Resolve(image); });
}

std::optional<std::string> PlayfabProfile::Id() const {
    if (!info.PlayerProfile) return std::nullopt;
    return info.PlayerProfile->PlayerId;
}

std::optional<std::string> PlayfabProfile::DisplayName() const {
    if (!info.PlayerProfile) return std::nullopt;
    return info.PlayerProfile->DisplayName;
}

bool PlayfabProfile::LinkedToFacebook() const { return info.AccountInfo && info.AccountInfo->FacebookInfo.has_value(); }

void PlayfabProfile::SetName(const std::string& displayName) {
    if (info.PlayerProfile) info.PlayerProfile->DisplayName = displayName;
}

}  // namespace qorvane::playfab
