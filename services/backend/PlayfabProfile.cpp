/*
 * Wraps the login's player-info payload as a profile: the getters read `info` directly and answer
 * nothing where the payload lacks a part. Facebook data lives in two places, the payload and a
 * cached profile object, and linking or unlinking changes both so that they agree. Saving writes
 * only the payload, so the cached object is built again from it on demand.
 */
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
            // Passing through text carries the payload from the SDK's JSON type to the record
            // system's own.
            out = platform::json::Dom::parse(sdk::Json(value).dump());
        },
        [](sdk::CombinedInfoPayload& value, const platform::json::Dom& in, platform::json::ReadContext& ctx) {
            // Parsing and conversion can throw; the error goes to the read context instead, and
            // `value` keeps its old content because it is assigned last.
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
    // The callback holds the promise itself, not `this`, so a download may finish after the
    // profile is gone.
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

bool PlayfabProfile::LinkedToFacebook() const {
    return info.AccountInfo && info.AccountInfo->FacebookInfo && !info.AccountInfo->FacebookInfo->FacebookId.empty();
}

std::shared_ptr<qorvane::core::FacebookProfile> PlayfabProfile::FacebookProfile() const {
    // The cached object wins, so repeated calls give the same one; null means not linked.
    if (facebookProfile_ || !LinkedToFacebook()) return facebookProfile_;
    facebookProfile_ = std::make_shared<qorvane::core::FacebookProfile>();
    facebookProfile_->Id = info.AccountInfo->FacebookInfo->FacebookId;
    facebookProfile_->Name = vantor::core::Promise<std::string>::Resolved(info.AccountInfo->FacebookInfo->FullName);
    return facebookProfile_;
}

void PlayfabProfile::LinkFacebookProfile(std::shared_ptr<qorvane::core::FacebookProfile> profile) {
    facebookProfile_ = profile;
    // Keeps the player id, or an empty one without a player profile.
    if (!info.AccountInfo) info.AccountInfo = sdk::UserAccountInfo{Id().value_or(""), std::nullopt};
    // A null profile stores an empty id, which LinkedToFacebook reads as not linked.
    info.AccountInfo->FacebookInfo = sdk::UserFacebookInfo{profile ? profile->Id : "", ""};
    if (!profile || !profile->Name) return;
    // The name may arrive late: the weak flag expires with the profile, and an unlink in between
    // leaves no Facebook info to fill.
    profile->Name->Done([alive = std::weak_ptr<bool>(alive_), this](const std::string& name) {
        if (alive.expired() || !info.AccountInfo || !info.AccountInfo->FacebookInfo) return;
        info.AccountInfo->FacebookInfo->FullName = name;
    });
}

void PlayfabProfile::UnlinkFacebookProfile() {
    if (info.AccountInfo) info.AccountInfo->FacebookInfo.reset();
    facebookProfile_.reset();
}

void PlayfabProfile::SetName(const std::string& displayName) {
    if (info.PlayerProfile) info.PlayerProfile->DisplayName = displayName;
}

}  // namespace qorvane::playfab
