/*
 * Grants a skin as a reward by passing it to the skin manager and turning the manager's yes-or-no
 * answer into a promise that resolves or rejects. Availability is asked of the manager on each
 * call, while icon and view come straight from the skin asset. The file also holds the text
 * lookups of SkinLookups, which the reward uses for its description.
 */
#include "meta/skins/SkinReward.h"

#include "assets/localization/ILocalizationManager.h"
#include "kernel/promises/Promise.h"
#include "meta/skins/SkinLookups.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "assets/links/LinkMarks.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"

namespace qorvane::skinmanager {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

// Falls back to the key itself when there is no localization manager, so the caller still gets
// something to display.
std::string SkinLookups::Text(std::string_view key) {
    auto local = vantor::core::AppLookups::Localization();
    return local ? local->GetText(key) : std::string(key);
}

// In the fallback the arguments are dropped and the bare key is returned.
std::string SkinLookups::Text(std::string_view key, const vantor::core::FormatArguments& args) {
    auto local = vantor::core::AppLookups::Localization();
    return local ? local->GetText(key, args) : std::string(key);
}

namespace {
std::shared_ptr<shareddata::skins::Skin> AssetOf(const shareddata::skins::SkinLinkPtr& link) {
    return link && !link->IsEmpty() ? link->Value() : nullptr;
}
}  // namespace

bool SkinReward::IsAvailable() {
    auto manager = SkinLookups::SkinManager();
    if (!manager || !skin || skin->IsEmpty()) return false;
    // The first element of the skin info is the purchased flag; without a manager or a skin the
    // reward counts as unavailable.
    return !std::get<0>(manager->GetSkinInfo(skin));
}

std::string SkinReward::GetDescription() { return SkinLookups::Text(descriptionKey); }

IPromisePtr<> SkinReward::AddReward(platform::Vector3 /*sourcePosition*/) {
    auto result = Promise<>::Create();
    // The name is taken now because the callback below runs later and captures no pointer to this
    // reward; it holds just the promise and this text.
    const std::string name = skin ? skin->ToString() : std::string("null");
    auto manager = SkinLookups::SkinManager();
    if (!manager) {
        result->Reject(std::make_exception_ptr(
            platform::InvalidOperationException(platform::Format("Cannot reward with skin: {0}", name))));
        return result;
    }
    manager->ObtainSkin(skin)->Then(
        [result, name](bool obtained) {
            // An answer of false is not an error for the manager, but here it means nothing was
            // granted, so it becomes a rejection. A rejection by the manager itself is passed on
            // unchanged.
            if (obtained)
                result->Resolve();
            else
                result->Reject(std::make_exception_ptr(
                    platform::InvalidOperationException(platform::Format("Cannot reward with skin: {0}", name))));
        },
        [result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

std::shared_ptr<vantor::core::SpriteLink> SkinReward::Icon() {
    auto asset = AssetOf(skin);
    return asset ? asset->icon : nullptr;
}

std::shared_ptr<vantor::core::ViewLink> SkinReward::GetViewLink() {
    auto asset = AssetOf(skin);
    if (asset && asset->view) return asset->view;
    // An asset without a view also gives the empty link, so callers get the same answer as for an
    // unloaded skin.
    return vantor::core::ViewLink::Empty();
}

void SkinReward::Describe(platform::json::RecordBuilder<SkinReward>& record) {
    record.Base<platform::DataAsset>()
        .Interface<vantor::core::IReward>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("skin", &SkinReward::skin)
        .Field("descriptionKey", &SkinReward::descriptionKey);
}

}  // namespace qorvane::skinmanager
