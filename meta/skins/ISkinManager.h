#pragma once
// The skin-manager module as features see it: which skins are purchased, equipped and hidden, one
// equipped skin per owner, and obtaining skins singly or at random from a collection.
//
// Events start empty and are raised synchronously inside the calls that cause them.
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "meta/skins/SkinLinks.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {

using ::qorvane::shareddata::skins::SkinCollectionLinkPtr;
using ::qorvane::shareddata::skins::SkinLinkPtr;
using ::qorvane::shareddata::skins::SkinOwnerLinkPtr;

// (purchased, equipped, hidden).
using SkinInfo = std::tuple<bool, bool, bool>;
using SkinEvent = platform::Event<SkinLinkPtr>;
using SkinOwnerEvent = platform::Event<SkinLinkPtr, SkinOwnerLinkPtr>;

class ISkinManager : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.ISkinManager";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ISkinManager>& record);

    // A random skin of a collection was rolled (raised before it is obtained).
    virtual SkinEvent& OnRandomSkinUnlocked() = 0;
    // A skin became purchased (raised before it is equipped).
    virtual SkinOwnerEvent& OnSkinUnlocked() = 0;
    // A skin was equipped (also when it already was).
    virtual SkinOwnerEvent& OnSkinEquipped() = 0;

    // Equips a registered, purchased skin and unequips the other skins of its owner.
    virtual void EquipSkin(const SkinLinkPtr& skin) = 0;
    // The owner's equipped skin, or nothing. No owner (null): the first configured owner.
    virtual SkinLinkPtr GetEquippedSkin(const SkinOwnerLinkPtr& owner = nullptr) = 0;
    // The configured owners, in config order.
    virtual const std::vector<SkinOwnerLinkPtr>& GetOwners() = 0;
    // True when the skin was newly purchased (then also made visible and equipped).
    virtual vantor::core::IPromisePtr<bool> ObtainSkin(const SkinLinkPtr& skin) = 0;
    // Rolls and obtains a random skin of the collection (the payment already taken by its supplier).
    virtual vantor::core::IPromisePtr<SkinLinkPtr> ObtainRandomSkin(const SkinCollectionLinkPtr& collection) = 0;
    virtual SkinInfo GetSkinInfo(const SkinLinkPtr& skin) = 0;
    // Some skin of the collection is neither purchased nor sold by a supplier of its own.
    virtual bool IsRandomSkinAvailable(const SkinCollectionLinkPtr& collection) = 0;
    virtual void SetSkinVisible(const SkinLinkPtr& skin) = 0;
};

}  // namespace qorvane::core
