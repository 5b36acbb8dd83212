/*
 * Keeps one pooled view of an owner's equipped skin under this object. Initialisation finds the
 * skin manager, subscribes to its equip event and feeds the current skin through the same handler
 * that later events use. That handler filters by owner and passes the skin to CreateSkinView,
 * whose asynchronous result is checked against a request counter and a life token before it
 * touches the component. OnDestroy ends the life token, the subscription and the hold on the view.
 */
#include "meta/skins/SkinOwnerBehaviour.h"

#include "assets/views/IViewFactory.h"
#include "kernel/app/App.h"
#include "meta/skins/Skin.h"
#include "platform/base/Log.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::hypercasual::views {

using vantor::core::App;
using vantor::core::Link;
using vantor::core::View;

void SkinOwnerBehaviour::OnAppInitialized() {
    if (!skinManager_) {
        App* app = App::Core();
        skinManager_ = app ? app->GetModule<core::ISkinManager>() : nullptr;
    }
    if (!skinManager_) {
        platform::Log::Warning("ISkinManager module not found! Skin owner " + (owner ? owner->GetPath() : "null") +
                               " shows no skin");
        return;
    }
    // A repeated initialisation drops the earlier subscription first; otherwise one equip would
    // request the view twice.
    if (subscribed_) skinManager_->OnSkinEquipped().Unsubscribe(equippedToken_);
    std::weak_ptr<bool> living = alive_;
    equippedToken_ = skinManager_->OnSkinEquipped().Subscribe(
        [this, living](const core::SkinLinkPtr& skin, const core::SkinOwnerLinkPtr& skinOwner) {
            if (!living.expired()) OnSkinEquipped(skin, skinOwner);
        });
    subscribed_ = true;
    // The event reports later changes, so the skin already equipped is fetched and shown by hand.
    OnSkinEquipped(skinManager_->GetEquippedSkin(owner), owner);
}

void SkinOwnerBehaviour::OnSkinEquipped(const core::SkinLinkPtr& equippedSkin, const core::SkinOwnerLinkPtr& skinOwner) {
    if (Link::AreEqual(skinOwner, owner)) CreateSkinView(equippedSkin);
}

void SkinOwnerBehaviour::CreateSkinView(const core::SkinLinkPtr& skin) {
    std::shared_ptr<shareddata::skins::Skin> asset = skin && skin->HasValue() ? skin->Value() : nullptr;
    // A missing or unloaded skin is logged and the view shown so far stays in place.
    if (!asset) {
        platform::Log::Error("Cannot show skin " + (skin ? skin->GetPath() : std::string("null")) + ": it is not loaded");
        return;
    }
    vantor::core::IViewFactory* views = Views();
    if (!views) {
        platform::Log::Error("No view factory: cannot show skin " + skin->GetPath());
        return;
    }
    // Numbers the request so that late results can be told apart: after two quick equips the
    // counter is 2, so the view of request 1 goes back to its pool whether it arrives before or
    // after the view of request 2.
    const unsigned request = ++requestGeneration_;
    std::weak_ptr<bool> living = alive_;
    views->CreateAsync<View>(
        asset->view,
        [this, living, request](View* view) {
            if (!view) return;
            // The life token is tested first because requestGeneration_ belongs to the component
            // and may be read only while that exists.
            if (living.expired() || request != requestGeneration_) {
                view->ReturnToPool();
                return;
            }
            // The pool may hand out the very view already shown; returning that one would take
            // away the view about to be placed.
            if (View* previous = spawnedSkinView.Get(); previous && previous != view) previous->ReturnToPool();
            spawnedSkinView = view;
            platform::Transform& t = view->transform();
            // The view joins without keeping its world placement, and scale, position and rotation
            // are reset because a pooled view may still carry values from earlier use.
            t.SetParent(&transform(), false);
            t.SetLocalScale(platform::Vector3::one());
            t.SetLocalPosition(platform::Vector3{});
            t.SetLocalRotation(platform::Quaternion::identity());
        },
        [path = skin->GetPath()](const std::exception_ptr& error) {
            // This handler captures the path alone, not the component, so it can run after the
            // component is gone.
            platform::Log::Error("Cannot create the view of skin " + path + ": " + platform::Describe(error));
        });
}

vantor::core::IViewFactory* SkinOwnerBehaviour::Views() const {
    if (views_) return views_;
    App* app = App::Core();
    return app ? app->Views<vantor::core::IViewFactory>() : nullptr;
}

void SkinOwnerBehaviour::OnDestroy() {
    *alive_ = false;
    // Dropping the sole strong reference makes the weak copies in pending callbacks expire, so
    // this comes before the rest of the teardown.
    alive_.reset();
    if (subscribed_ && skinManager_) skinManager_->OnSkinEquipped().Unsubscribe(equippedToken_);
    subscribed_ = false;
    // A view that goes down with this object's tree is destroyed with it, and its pool forgets it;
    // one that stays (only this component is destroyed) goes back to its pool.
    if (View* view = spawnedSkinView.Get(); view && view->gameObject() && !view->gameObject()->destroyPending())
        view->ReturnToPool();
    spawnedSkinView = nullptr;
    AppListener::OnDestroy();
}

void SkinOwnerBehaviour::Describe(platform::json::RecordBuilder<SkinOwnerBehaviour>& record) {
    record.Base<platform::Component>().Field("owner", &SkinOwnerBehaviour::owner);
}

}  // namespace qorvane::hypercasual::views
