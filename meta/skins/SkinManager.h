#pragma once
// The skin manager: registers every skin of every configured owner, keeps per skin whether it is
// purchased, equipped and hidden in one saved record, keeps one equipped skin per owner, and
// obtains skins singly or at random from a collection.
//
// Skins, collections and owners are read through their links' synchronous values: they must be
// preloaded. The record is kept by the save storage under
// "Qorvane.SkinManager.SkinManager+SkinManagerState" (no link): it is read at init and handed to
// the storage before every write.
//
// A state entry is made the first time a skin is looked at, with purchased = equipped = the
// skin's isDefault and hidden = the skin's hidden, so on a first start every default skin is
// purchased and equipped. Init drops entries of skins whose asset is gone or that no owner lists.
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assets/save/ISaveStorage.h"
#include "kernel/modules/Module.h"
#include "meta/skins/ISkinManager.h"
#include "meta/skins/SkinManagerConfig.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::skinmanager {

class SkinManager : public vantor::core::Module, public qorvane::core::ISkinManager {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.SkinManager";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<SkinManager>& record);

    // What the save keeps of one skin.
    class SkinState {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.SkinManager.SkinManager+SkinState";
        static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
        // Its saved fields, for the type registry.
        static void Describe(platform::json::RecordBuilder<SkinState>& record);

        core::SkinLinkPtr skin;
        bool purchased = false;
        bool equipped = false;
        bool hidden = false;
    };

    class SkinManagerState {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.SkinManager.SkinManager+SkinManagerState";
        static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
        // Its saved fields, for the type registry.
        static void Describe(platform::json::RecordBuilder<SkinManagerState>& record);

        std::vector<std::shared_ptr<SkinState>> skins;
    };

    SkinManager() = default;
    explicit SkinManager(std::shared_ptr<vantor::core::ModuleConfigLink> link) : Module(std::move(link)) {}
    ~SkinManager() override;

    // The storage that keeps the record: the one set here, else the App's. Set it before Init.
    void SetStorage(vantor::core::ISaveStorage* storage) { storage_ = storage; }
    vantor::core::ISaveStorage* Storage() const;

    // Registers the owners' skins and the saved record; rejected with "Same owner is added twice! {0}"
    // when the config lists an owner twice.
    vantor::core::IPromisePtr<> GetInitPromise() override;
    // Hands the storage nothing more.
    void Unload() override;

    core::SkinEvent& OnRandomSkinUnlocked() override { return onRandomSkinUnlocked; }
    core::SkinOwnerEvent& OnSkinUnlocked() override { return onSkinUnlocked; }
    core::SkinOwnerEvent& OnSkinEquipped() override { return onSkinEquipped; }

    void EquipSkin(const core::SkinLinkPtr& skin) override;
    // Nothing when the owner has no equipped skin; the empty link when no owner is given and the
    // config lists none.
    core::SkinLinkPtr GetEquippedSkin(const core::SkinOwnerLinkPtr& owner = nullptr) override;
    const std::vector<core::SkinOwnerLinkPtr>& GetOwners() override;
    vantor::core::IPromisePtr<bool> ObtainSkin(const core::SkinLinkPtr& skin) override;
    vantor::core::IPromisePtr<core::SkinLinkPtr> ObtainRandomSkin(
        const core::SkinCollectionLinkPtr& collection) override;
    core::SkinInfo GetSkinInfo(const core::SkinLinkPtr& skin) override;
    bool IsRandomSkinAvailable(const core::SkinCollectionLinkPtr& collection) override;
    void SetSkinVisible(const core::SkinLinkPtr& skin) override;

    // Read them, do not change them from outside.
    const std::shared_ptr<SkinManagerState>& State() const { return state; }
    const std::shared_ptr<SkinManagerConfig>& Config() const { return config; }
    // The owner of a registered skin, or nothing.
    core::SkinOwnerLinkPtr OwnerOf(const core::SkinLinkPtr& skin) const;

protected:
    std::shared_ptr<SkinManagerState> GetDefaultState() const;

    core::SkinEvent onRandomSkinUnlocked;
    core::SkinOwnerEvent onSkinUnlocked;
    core::SkinOwnerEvent onSkinEquipped;
    std::shared_ptr<SkinManagerState> state;
    std::shared_ptr<SkinManagerConfig> config;
    std::unordered_map<core::SkinOwnerLinkPtr, std::vector<core::SkinLinkPtr>, vantor::core::LinkPtrHash,
                       vantor::core::LinkPtrEqual>
        skinsByOwner;
    std::unordered_map<core::SkinLinkPtr, core::SkinOwnerLinkPtr, vantor::core::LinkPtrHash, vantor::core::LinkPtrEqual>
        ownersRegistry;

private:
    // The skin's entry, made (and appended) when it has none; nothing for a skin whose asset is
    // not loaded.
    SkinState* GetSkinState(const core::SkinLinkPtr& skin);
    SkinState* FindSkinState(const core::SkinLinkPtr& skin) const;
    bool IsRegistered(const core::SkinLinkPtr& skin) const;
    void ShowRevealWindow(const core::SkinLinkPtr& skin);

    vantor::core::ISaveStorage* storage_ = nullptr;
    vantor::core::ISaveStorage* registeredWith_ = nullptr;
    platform::SubscriptionToken producerToken_{};
};

}  // namespace qorvane::skinmanager
