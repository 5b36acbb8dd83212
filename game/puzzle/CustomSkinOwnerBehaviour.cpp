/*
 * Turns an equipped skin into a view under the piece. Init and the equipped event both lead to
 * SpawnSkin, which numbers each request and lets only the latest one replace `spawnedView`.
 * Failures resolve with null instead of rejecting, so a caller that waits on the promise carries
 * on without a skin.
 */
#include "game/puzzle/CustomSkinOwnerBehaviour.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/Player.h"
#include "game/puzzle/PuzzleLookups.h"
#include "kernel/promises/Promise.h"
#include "meta/skins/Skin.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/render/MaterialCodec.h"

namespace tessary::core {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::IView;
using vantor::core::Promise;

IPromisePtr<> CustomSkinOwnerBehaviour::Init(qorvane::hypercasual::views::ILevelContext& context) {
    // A context that is not a Level leaves the ref empty; SpawnSkin then logs and resolves null.
    level.Reset(dynamic_cast<Level*>(&context));
    // Has to come before skinManager is replaced, since the token belongs to the manager it was
    // taken from.
    StopListening();
    skinManager = PuzzleLookups::Skins();
    auto result = Promise<>::Create();
    if (!skinManager) {
        platform::Log::Error("ISkinManager module not found! The piece of " + gameObject()->name() +
                             " wears no skin");
        // Resolved, not rejected: the level centres its camera only after this promise.
        result->Resolve();
        return result;
    }
    std::weak_ptr<bool> weak = alive;
    // Subscribed before the current skin is requested, so a change made while that view loads is
    // heard and outdates it.
    equippedToken = skinManager->OnSkinEquipped().Subscribe(
        [this, weak](const qorvane::core::SkinLinkPtr& skin, const qorvane::core::SkinOwnerLinkPtr& owner) {
            if (!weak.expired()) OnSkinEquipped(skin, owner);
        });
    subscribed = true;
    SpawnSkin(skinManager->GetEquippedSkin(skinOwner))->Done([result](IView*) { result->Resolve(); });
    return result;
}

IPromisePtr<IView*> CustomSkinOwnerBehaviour::SpawnSkin(const qorvane::core::SkinLinkPtr& skinLink) {
    auto result = Promise<IView*>::Create();
    Level* owner = level.Get();
    Player* piece = owner ? owner->Player() : nullptr;
    std::shared_ptr<qorvane::shareddata::skins::Skin> skin = skinLink && skinLink->HasValue() ? skinLink->Value() : nullptr;
    if (!owner || !piece || !skin) {
        platform::Log::Error("Cannot put skin " + (skinLink ? skinLink->GetPath() : std::string("null")) +
                             " on the piece: " + (!skin ? "the skin is not loaded" : "no piece"));
        result->Resolve(nullptr);
        return result;
    }
    // Counted only after the checks, so a request that cannot be met does not outdate a view on
    // its way. With requests 1 and 2 running, `request` is 2: view 1 finds 1 != 2 and goes back,
    // whichever arrives first.
    const unsigned asked = ++request;
    std::weak_ptr<bool> weak = alive;
    platform::Ref<Player> pieceRef(piece);
    owner->SpawnViewAsync<IView>(skin->view, &piece->transform())->Done([this, weak, asked, result, pieceRef](IView* view) {
        if (!view) {
            result->Resolve(nullptr);
            return;
        }
        auto* component = dynamic_cast<vantor::core::View*>(view);
        Player* target = pieceRef.Get();
        // The weak pointer is tested first, because `request` is a member and must not be read
        // once this object is gone.
        if (weak.expired() || asked != request || !component || !target) {
            // Superseded by a newer skin (or nothing left to wear it): it goes straight back.
            view->ReturnToPool();
            result->Resolve(nullptr);
            return;
        }
        // A view that is already worn must not be sent to the pool while it stays on the piece.
        if (vantor::core::View* previous = spawnedView.Get(); previous && previous != component) previous->ReturnToPool();
        spawnedView.Reset(component);
        platform::Transform& t = component->transform();
        t.SetLocalPosition(platform::Vector3());
        t.SetLocalRotation(platform::Quaternion::identity());
        t.SetLocalScale(platform::Vector3::one());
        // Called last, when the new view is recorded and in place, because the piece takes its
        // colour from it.
        target->SetUpSkin();
        result->Resolve(view);
    });
    return result;
}

void CustomSkinOwnerBehaviour::OnSkinEquipped(const qorvane::core::SkinLinkPtr& skin,
                                              const qorvane::core::SkinOwnerLinkPtr& owner) {
    // The event covers every skin owner, so skins equipped for others are ignored.
    if (vantor::core::Link::AreEqual(owner, skinOwner)) SpawnSkin(skin);
}

void CustomSkinOwnerBehaviour::StopListening() {
    // The flag makes a repeated call harmless: Init and OnDestroy can both call this with a token
    // already given back.
    if (subscribed && skinManager) skinManager->OnSkinEquipped().Unsubscribe(equippedToken);
    subscribed = false;
}

void CustomSkinOwnerBehaviour::OnDestroy() {
    *alive = false;
    StopListening();
    Component::OnDestroy();
}

void CustomSkinOwnerBehaviour::Describe(platform::json::RecordBuilder<CustomSkinOwnerBehaviour>& record) {
    record.Base<platform::Component>().Field("skinOwner", &CustomSkinOwnerBehaviour::skinOwner);
}

}  // namespace tessary::core
