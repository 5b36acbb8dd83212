/*
 * Keeps which skins are purchased, equipped and hidden, and changes those flags on request. Init
 * takes the saved record, matches it against the configured owners and their collections, and
 * builds the registry from skin to owner that the other calls depend on. Obtaining a skin makes it
 * visible, marks it purchased, raises the unlock event and then equips it; a random roll picks a
 * candidate and goes down the same path. Equipping clears the flag on the owner's other skins. The
 * save storage reads the live record through a callback, so it must be unregistered before the
 * manager goes away.
 */
#include "meta/skins/SkinManager.h"

#include <algorithm>

#include "assets/helpers/ExtensionMethods.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "kernel/app/IApp.h"
#include "meta/skins/Skin.h"
#include "meta/skins/SkinCollection.h"
#include "meta/skins/SkinOwner.h"
#include "meta/skins/SkinRevealWindow.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::skinmanager {

using namespace qorvane::core;
using shareddata::skins::Skin;
using shareddata::skins::SkinCollection;
using shareddata::skins::SkinOwner;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Link;
using vantor::core::Promise;

namespace {

constexpr const char* kNotRegistered = "Skin is not registered. Should belong to a skin collection with an owner!";

// Gives null for a missing or empty link as well as for an asset that is not loaded, so callers
// need one check.
std::shared_ptr<Skin> SkinOf(const SkinLinkPtr& link) {
    if (!link || link->IsEmpty()) return nullptr;
    return link->Value();
}

}  // namespace

SkinManager::~SkinManager() { Unload(); }

// A storage set by hand wins over the App's; without either the result is null and init runs on an
// unsaved default state.
vantor::core::ISaveStorage* SkinManager::Storage() const {
    if (storage_) return storage_;
    return app ? app->Storage<vantor::core::ISaveStorage>() : nullptr;
}

std::shared_ptr<SkinManager::SkinManagerState> SkinManager::GetDefaultState() const {
    return std::make_shared<SkinManagerState>();
}

// The order matters: the record must exist before entries are looked up, and the registry must be
// complete before entries without an owner are dropped at the end. A missing config is logged and
// replaced by an empty one, while an owner listed twice rejects the promise.
IPromisePtr<> SkinManager::GetInitPromise() {
    config = GetModuleConfig<SkinManagerConfig>();
    if (!config) {
        platform::Log::Error("SkinManagerConfig not found: the skin manager has no owners");
        config = std::make_shared<SkinManagerConfig>();
    }

    if (vantor::core::ISaveStorage* storage = Storage()) {
        // The callbacks capture this manager and return whatever state it holds when called, so
        // later changes to the flags need no separate hand-over.
        producerToken_ = storage->RegisterState<SkinManagerState>(
            state, [this] { return state; }, [this] { return GetDefaultState(); });
        registeredWith_ = storage;
    }
    // Covers both a manager without storage and a registration that left the state empty; the code
    // below dereferences it unchecked.
    if (!state) state = GetDefaultState();

    // Entries of skins whose asset no longer exists.
    std::erase_if(state->skins, [](const std::shared_ptr<SkinState>& entry) { return !entry || !SkinOf(entry->skin); });

    for (const SkinOwnerLinkPtr& owner : config->owners) {
        if (!owner) continue;
        if (skinsByOwner.count(owner))
            return Promise<>::Rejected(std::make_exception_ptr(
                platform::Exception(platform::Format("Same owner is added twice! {0}", owner->ToString()))));
        // The owner's slot is created before its asset is checked, so a repeated owner is caught
        // even if the asset is not loaded.
        std::vector<SkinLinkPtr>& ownerSkins = skinsByOwner[owner];
        bool anyEquipped = false;

        std::shared_ptr<SkinOwner> ownerAsset = owner->Value();
        if (!ownerAsset) {
            platform::Log::Error("Skin owner " + owner->GetPath() + " is not loaded!");
            continue;
        }
        for (const SkinCollectionLinkPtr& collectionLink : ownerAsset->collections) {
            std::shared_ptr<SkinCollection> collection = collectionLink ? collectionLink->Value() : nullptr;
            if (!collection) {
                platform::Log::Error("Skin collection " + (collectionLink ? collectionLink->GetPath() : std::string("null")) +
                         " of owner " + owner->GetPath() + " is not loaded!");
                continue;
            }
            // This list takes the collection's links as they are, including those whose asset is
            // not loaded; only loaded skins reach the registry below.
            ownerSkins.insert(ownerSkins.end(), collection->skins.begin(), collection->skins.end());
            for (const SkinLinkPtr& skin : collection->skins) {
                std::shared_ptr<Skin> asset = SkinOf(skin);
                if (!asset) {
                    platform::Log::Error("Skin " + (skin ? skin->GetPath() : std::string("null")) + " is not loaded!");
                    continue;
                }
                // Creates the entry for a skin the save does not know yet, so a skin added to a
                // collection later gets its starting flags from its asset.
                SkinState* entry = GetSkinState(skin);
                if (!asset->view || asset->view->IsEmpty())
                    platform::Log::Error("Skin " + skin->GetPath() + " doesn't have view link assigned!");
                if (entry && entry->equipped) anyEquipped = true;
                // A skin listed again under a later owner ends up belonging to that later owner.
                ownersRegistry[skin] = owner;
            }
        }

        // A saved choice stands. The default is looked up only when none of this owner's loaded
        // skins is equipped, for example when the save holds entries for them all with equipped
        // false.
        if (anyEquipped) continue;
        SkinLinkPtr defaultSkin;
        // Walks the collections in order and stops at the first default skin, so the order of the
        // assets decides between several.
        for (const SkinCollectionLinkPtr& collectionLink : ownerAsset->collections) {
            std::shared_ptr<SkinCollection> collection = collectionLink ? collectionLink->Value() : nullptr;
            if (!collection) continue;
            for (const SkinLinkPtr& skin : collection->skins) {
                std::shared_ptr<Skin> asset = SkinOf(skin);
                if (asset && asset->isDefault) {
                    defaultSkin = skin;
                    break;
                }
            }
            if (defaultSkin) break;
        }
        if (!defaultSkin) {
            platform::Log::Error("Default skin for owner " + owner->GetPath() + " is missing!");
            continue;
        }
        // The entry may come from the save with both flags false, so they are set here instead of
        // relying on the values given at creation.
        if (SkinState* entry = GetSkinState(defaultSkin)) {
            entry->purchased = true;
            entry->equipped = true;
        }
    }

    // Entries of skins that no owner lists.
    std::erase_if(state->skins, [this](const std::shared_ptr<SkinState>& entry) { return !ownersRegistry.count(entry->skin); });
    return Module::GetInitPromise();
}

// The destructor calls this too, so clearing the pointer makes a second call do nothing. It uses
// the storage that took the registration, which need not be the one Storage() would return now.
void SkinManager::Unload() {
    if (registeredWith_) {
        registeredWith_->RemoveOnBeforeSave(producerToken_);
        registeredWith_ = nullptr;
    }
}

// Looks an entry up without creating it. The comparison is by link, so a different link object to
// the same asset finds the same entry.
SkinManager::SkinState* SkinManager::FindSkinState(const SkinLinkPtr& skin) const {
    if (!state) return nullptr;
    for (const auto& entry : state->skins)
        if (entry && Link::AreEqual(entry->skin, skin)) return entry.get();
    return nullptr;
}

// Finds or creates the entry, with the asset's flags as starting values; later edits to those
// flags do not alter an existing entry. Null means the asset is not loaded or there is no state.
// The list holds shared pointers, so the returned pointer survives growth of the list but not
// removal of the entry.
SkinManager::SkinState* SkinManager::GetSkinState(const SkinLinkPtr& skin) {
    if (SkinState* found = FindSkinState(skin)) return found;
    std::shared_ptr<Skin> asset = SkinOf(skin);
    if (!asset || !state) return nullptr;
    auto entry = std::make_shared<SkinState>();
    entry->skin = skin;
    entry->purchased = asset->isDefault;
    entry->equipped = asset->isDefault;
    entry->hidden = asset->hidden;
    state->skins.push_back(entry);
    return entry.get();
}

bool SkinManager::IsRegistered(const SkinLinkPtr& skin) const {
    if (skin && ownersRegistry.count(skin)) return true;
    platform::Log::Error(kNotRegistered);
    return false;
}

SkinOwnerLinkPtr SkinManager::OwnerOf(const SkinLinkPtr& skin) const {
    if (!skin) return nullptr;
    auto found = ownersRegistry.find(skin);
    return found == ownersRegistry.end() ? nullptr : found->second;
}

// Ignores a skin that is unregistered or not purchased. Equipping the current skin again still
// raises the event.
void SkinManager::EquipSkin(const SkinLinkPtr& skin) {
    if (!IsRegistered(skin)) return;
    SkinState* entry = GetSkinState(skin);
    if (!entry || !entry->purchased) return;
    SkinOwnerLinkPtr owner = OwnerOf(skin);
    for (const auto& other : state->skins) {
        if (!other || Link::AreEqual(other->skin, skin)) continue;
        // Limits the change to one owner: with skins A and B of one owner and C of another,
        // equipping B clears A and leaves C equipped.
        if (Link::AreEqual(OwnerOf(other->skin), owner)) other->equipped = false;
    }
    entry->equipped = true;
    onSkinEquipped.Raise(skin, owner);
}

SkinLinkPtr SkinManager::GetEquippedSkin(const SkinOwnerLinkPtr& owner) {
    // A null owner stands for the first configured one. With no owners the result is a null link
    // object, whereas an owner with nothing equipped gives a null pointer.
    SkinOwnerLinkPtr wanted = owner;
    if (!wanted) {
        if (!config || config->owners.empty()) return Link::CreateNull<shareddata::skins::SkinLink>();
        wanted = config->owners.front();
    }
    if (!state) return nullptr;
    for (const auto& entry : state->skins)
        if (entry && entry->equipped && Link::AreEqual(OwnerOf(entry->skin), wanted)) return entry->skin;
    return nullptr;
}

const std::vector<SkinOwnerLinkPtr>& SkinManager::GetOwners() {
    static const std::vector<SkinOwnerLinkPtr> none;
    return config ? config->owners : none;
}

// Resolves false, changing no flags, when the skin is unregistered, has no entry or is already
// purchased. Payment is not handled here; the caller must have settled it.
IPromisePtr<bool> SkinManager::ObtainSkin(const SkinLinkPtr& skin) {
    if (!IsRegistered(skin)) return Promise<bool>::Resolved(false);
    SkinState* entry = GetSkinState(skin);
    if (!entry || entry->purchased) return Promise<bool>::Resolved(false);

    auto promise = Promise<bool>::Create();
    // The promise is still local, so nobody can react to it before the steps below have run.
    promise->Resolve(true);
    SetSkinVisible(skin);
    // Must come before EquipSkin, which refuses a skin that is not purchased. Listeners of the
    // unlock event therefore see the skin as purchased but not yet equipped by this call.
    entry->purchased = true;
    onSkinUnlocked.Raise(skin, OwnerOf(skin));
    EquipSkin(skin);
    std::shared_ptr<Skin> asset = SkinOf(skin);
    if (asset && asset->showSkinRevealWindowOnUnlock) ShowRevealWindow(skin);
    return promise;
}

void SkinManager::ShowRevealWindow(const SkinLinkPtr& skin) {
    auto* windows = app ? app->Windows<vantor::core::IWindowsManager>() : nullptr;
    if (!windows) {
        LogWarning("No windows module: the reveal window of " + skin->GetPath() + " is not shown");
        return;
    }
    // The skin is already obtained by now, so a window that fails to show is only logged and does
    // not affect the result.
    windows->Show<SkinRevealWindow, SkinLinkPtr>(skin)->Catch(
        [](const std::exception_ptr& error) { platform::Log::Exception(error); });
}

IPromisePtr<SkinLinkPtr> SkinManager::ObtainRandomSkin(const SkinCollectionLinkPtr& collectionLink) {
    std::shared_ptr<SkinCollection> collection = collectionLink ? collectionLink->Value() : nullptr;
    if (!collection)
        return Promise<SkinLinkPtr>::Rejected(std::make_exception_ptr(platform::InvalidOperationException(
            "Skin collection " + (collectionLink ? collectionLink->GetPath() : std::string("null")) + " is not loaded")));
    if (!collection->supplier || collection->supplier->IsEmpty())
        return Promise<SkinLinkPtr>::Rejected(std::make_exception_ptr(
            platform::InvalidOperationException("Supplier for skin collection not specified. Cannot obtain!")));

    // Shuffles a copy, leaving the asset's display order alone. Taking the first match after the
    // shuffle gives a random pick among the skins that qualify.
    std::vector<SkinLinkPtr> candidates = collection->skins;
    vantor::core::ExtensionMethods::Shuffle(candidates);
    SkinLinkPtr rolled;
    for (const SkinLinkPtr& skin : candidates) {
        std::shared_ptr<Skin> asset = SkinOf(skin);
        SkinState* entry = GetSkinState(skin);
        if (!asset || !entry || entry->purchased) continue;
        // A skin with its own supplier is left out of the roll, even when it is the last one not
        // purchased.
        if (asset->customSupplier && !asset->customSupplier->IsEmpty()) continue;
        rolled = skin;
        break;
    }
    if (!rolled)
        return Promise<SkinLinkPtr>::Rejected(std::make_exception_ptr(platform::Exception("No available skins left")));

    onRandomSkinUnlocked.Raise(rolled);
    auto result = Promise<SkinLinkPtr>::Create();
    // Turns the yes or no answer into the rolled skin or a rejection. The random unlock event has
    // been raised by then, while the skin was still not purchased.
    ObtainSkin(rolled)->Done([result, rolled](bool obtained) {
        if (obtained)
            result->Resolve(rolled);
        else
            result->Reject(std::make_exception_ptr(platform::Exception("Cannot supply skin")));
    });
    return result;
}

// Uses the lookup that creates nothing, so asking does not change the record. All false can mean
// either an unknown skin or a visible one not yet purchased.
SkinInfo SkinManager::GetSkinInfo(const SkinLinkPtr& skin) {
    if (!IsRegistered(skin)) return {false, false, false};
    const SkinState* entry = FindSkinState(skin);
    if (!entry) return {false, false, false};
    return {entry->purchased, entry->equipped, entry->hidden};
}

// Applies the same filter as ObtainRandomSkin. With one skin purchased, one having its own
// supplier and one having neither, the third makes this true. It does not check the collection's
// own supplier, which the roll also requires.
bool SkinManager::IsRandomSkinAvailable(const SkinCollectionLinkPtr& collectionLink) {
    std::shared_ptr<SkinCollection> collection = collectionLink ? collectionLink->Value() : nullptr;
    if (!collection) return false;
    for (const SkinLinkPtr& skin : collection->skins) {
        std::shared_ptr<Skin> asset = SkinOf(skin);
        SkinState* entry = GetSkinState(skin);
        if (!asset || !entry || entry->purchased) continue;
        if (!asset->customSupplier || asset->customSupplier->IsEmpty()) return true;
    }
    return false;
}

// Does nothing for a skin without an entry and raises no event, so a caller showing the skin has
// to refresh itself.
void SkinManager::SetSkinVisible(const SkinLinkPtr& skin) {
    if (SkinState* entry = FindSkinState(skin)) entry->hidden = false;
}

// The hidden flag is saved with the others, so a skin once made visible stays so although its
// asset still says hidden.
void SkinManager::SkinState::Describe(platform::json::RecordBuilder<SkinManager::SkinState>& record) {
    record.Field("skin", &SkinState::skin)
        .Field("purchased", &SkinState::purchased)
        .Field("equipped", &SkinState::equipped)
        .Field("hidden", &SkinState::hidden);
}

void SkinManager::SkinManagerState::Describe(platform::json::RecordBuilder<SkinManager::SkinManagerState>& record) {
    record.Field("skins", &SkinManagerState::skins);
}

// Names the config type in the mark and builds the module from its config link, which init later
// resolves through GetModuleConfig.
void SkinManager::Describe(platform::json::RecordBuilder<SkinManager>& record) {
    record.Base<vantor::core::Module>()
        .Interface<core::ISkinManager>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(SkinManagerConfig::kTypeName))
        .Type()
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& config) {
                return std::make_shared<SkinManager>(config);
            });
}

}  // namespace qorvane::skinmanager
