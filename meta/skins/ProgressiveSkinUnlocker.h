#pragma once
// The progressive skin unlocker: a bar filled by one step per completed level; when it is full the
// player may take the next skin of one collection (paid through the collection's supplier) or
// decline it, and the queue moves on either way.
//
// The queue is the collection's skins without the default ones, in collection order. The record
// "Qorvane.SkinManager.ProgressiveSkinUnlocker+State" (no link) is read at init and handed to the
// save storage before every write.
#include <memory>
#include <string_view>
#include <vector>

#include "assets/save/ISaveStorage.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleConfig.h"
#include "meta/skins/IProgressiveSkinUnlocker.h"
#include "meta/skins/ISkinManager.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::skinmanager {

class ProgressiveSkinUnlockerConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.ProgressiveSkinUnlockerConfig";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";

    // Single precision on purpose: ten steps of 0.1f reach 1.0.
    float incrementStep = 0.1f;
    core::SkinCollectionLinkPtr collection;

    static void Describe(platform::json::RecordBuilder<ProgressiveSkinUnlockerConfig>& record);
};

class ProgressiveSkinUnlocker : public vantor::core::Module, public core::IProgressiveSkinUnlocker {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.ProgressiveSkinUnlocker";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
    // Its base, interface, marks (config, the skin manager before it) and factory, for the type
    // registry.
    static void Describe(platform::json::RecordBuilder<ProgressiveSkinUnlocker>& record);

    class State {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.SkinManager.ProgressiveSkinUnlocker+State";
        static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
        // 1 or more: a skin is ready.
        float progress = 0.0f;
        // Position in the queue.
        int skinsUnlocked = 0;
        static void Describe(platform::json::RecordBuilder<State>& record);
    };

    ProgressiveSkinUnlocker() = default;
    explicit ProgressiveSkinUnlocker(std::shared_ptr<vantor::core::ModuleConfigLink> link) : Module(std::move(link)) {}
    ~ProgressiveSkinUnlocker() override;

    // The storage that keeps the record: the one set here, else the App's. Set it before Init.
    void SetStorage(vantor::core::ISaveStorage* storage) { storage_ = storage; }

    vantor::core::IPromisePtr<> GetInitPromise() override;
    void Unload() override;

    void IncrementProgress() override;
    std::pair<float, float> GetProgress() override;
    // The empty link when the queue is empty.
    core::SkinLinkPtr CurrentSkin() override;
    // Takes no payment and resolves false when CurrentSkin is already purchased; else resolves
    // with whether the skin manager obtained it after the payment.
    vantor::core::IPromisePtr<bool> GetSkin() override;
    bool AllSkinsUnlocked() override;
    bool NewSkinAvailable() override;
    void MarkNewSkinAsSeen() override;

    const std::shared_ptr<State>& CurrentState() const { return state; }
    const std::vector<core::SkinLinkPtr>& SkinQueue() const { return skinQueue; }

private:
    vantor::core::ISaveStorage* Storage() const;
    std::shared_ptr<core::ISkinManager> SkinManager() const;

    std::shared_ptr<State> state;
    std::shared_ptr<ProgressiveSkinUnlockerConfig> config;
    std::vector<core::SkinLinkPtr> skinQueue;
    vantor::core::ISaveStorage* storage_ = nullptr;
    vantor::core::ISaveStorage* registeredWith_ = nullptr;
    platform::SubscriptionToken producerToken_{};
};

}  // namespace qorvane::skinmanager
