#pragma once
// Shows the equipped skin of a skin owner under this component's object and follows skin changes.
//
// Once the App has initialised, it asks the skin manager for the owner's equipped skin and creates
// that skin's view through the view factory; every later equip of the same owner replaces the view
// when the new one arrives (the previous view goes back to its pool). Only the view of the latest
// request is kept: a view that arrives after a newer request, or after this component is gone,
// goes straight back to its pool. On destruction the shown view is never left orphaned on screen:
// when only this component goes, the view returns to its pool; when the whole object goes, the
// view goes with it and its pool forgets it.
#include <memory>
#include <string_view>

#include "kernel/app/AppBoot.h"
#include "meta/skins/ISkinManager.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/pools/View.h"

namespace vantor::core {
class IViewFactory;
}

namespace qorvane::hypercasual::views {

class SkinOwnerBehaviour : public vantor::core::AppListener {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Views.SkinOwnerBehaviour";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<SkinOwnerBehaviour>& record);

    // Whose equipped skin to show.
    core::SkinOwnerLinkPtr owner;
    // The view currently shown, or none.
    platform::Ref<vantor::core::View> spawnedSkinView;

    // The skin manager and view factory to use instead of the App's ready modules (set before the
    // App initialises; a missing one is still looked up in the App).
    void SetServices(std::shared_ptr<core::ISkinManager> skinManager, vantor::core::IViewFactory* views) {
        skinManager_ = std::move(skinManager);
        views_ = views;
    }

    void OnAppInitialized() override;
    void OnSkinEquipped(const core::SkinLinkPtr& equippedSkin, const core::SkinOwnerLinkPtr& skinOwner);
    void CreateSkinView(const core::SkinLinkPtr& skin);

protected:
    void OnDestroy() override;

private:
    vantor::core::IViewFactory* Views() const;

    std::shared_ptr<core::ISkinManager> skinManager_;
    vantor::core::IViewFactory* views_ = nullptr;
    platform::SubscriptionToken equippedToken_{};
    bool subscribed_ = false;
    unsigned requestGeneration_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::hypercasual::views
