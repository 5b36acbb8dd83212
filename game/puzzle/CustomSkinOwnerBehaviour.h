#pragma once
// Puts the equipped skin of a skin owner on the level's piece. Its position is the piece's start
// point.
//
// Init (called by the level once the piece stands on the start point) asks the skin manager for
// the owner's equipped skin and spawns that skin's view under the piece as a view of the level (so
// the level returns it to its pool at dispose); when it arrives the previous skin view goes back to
// its pool and the piece takes its colour from the new one (colouring the tile it stands on). A
// skin of the same owner equipped later re-skins the piece the same way. Only the latest request
// is kept: a view that arrives after a newer one was asked for goes straight back to its pool.
#include <memory>
#include <string_view>

#include "kernel/promises/IPromise.h"
#include "meta/skins/ISkinManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/pools/View.h"

namespace qorvane::hypercasual::views {
class ILevelContext;
}

namespace tessary::core {

class Level;

class CustomSkinOwnerBehaviour : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Tessary.Core.CustomSkinOwnerBehaviour";
    static constexpr std::string_view kModuleName = "Tessary";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<CustomSkinOwnerBehaviour>& record);

    // Whose equipped skin the piece wears.
    qorvane::core::SkinOwnerLinkPtr skinOwner;

    // Resolves once the equipped skin's view is on the piece (or could not be made).
    vantor::core::IPromisePtr<> Init(qorvane::hypercasual::views::ILevelContext& context);
    // Resolves with the skin's view on the piece; null when it cannot be made.
    vantor::core::IPromisePtr<vantor::core::IView*> SpawnSkin(const qorvane::core::SkinLinkPtr& skinLink);
    void OnSkinEquipped(const qorvane::core::SkinLinkPtr& skin, const qorvane::core::SkinOwnerLinkPtr& owner);

    vantor::core::View* SpawnedView() const { return spawnedView.Get(); }

    bool ReceivesFrameCalls() const override { return false; }
    void OnDestroy() override;

private:
    void StopListening();

    std::shared_ptr<qorvane::core::ISkinManager> skinManager;
    platform::Ref<vantor::core::View> spawnedView;
    platform::Ref<Level> level;
    platform::SubscriptionToken equippedToken{};
    bool subscribed = false;
    unsigned request = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace tessary::core
