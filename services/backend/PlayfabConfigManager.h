#pragma once
// Remote configs from the backend's title data (see ICloudConfigManager). Besides the loads it keeps
// a list of config assets in step: each is restored from its local copy at start, and overwritten
// from title data after every login and then every `autoSyncFrequency` seconds of unscaled time.
//
// There is one periodic chain however often the player logs in: a pass that starts cancels the
// pending wait of the last one. A login that fails by rejection counts as a login that did not
// succeed (the local copy serves).
//
// The pass after a login starts one frame after OnLogin, once the login has set the connection flag
// (inside OnLogin it still has its old value, and the pass's loads would each start another login).
//
// A config type whose local copy must survive a restart is listed as a saved record: LoadConfig<T>
// lists T itself; the types of `configsToSync` are listed by their own features.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/links/ScriptableLink.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/sdk/backend/IBackendClient.h"
#include "services/backend/ICloudAuthentication.h"
#include "services/backend/ICloudConfigManager.h"

namespace qorvane::playfab {

class PlayfabConfigManagerConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.PlayfabConfigManagerConfig";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static void Describe(platform::json::RecordBuilder<PlayfabConfigManagerConfig>& record);

    std::vector<vantor::core::ScriptableLink> configsToSync;
    float autoSyncFrequency = 300;
};

class PlayfabConfigManager : public vantor::core::Module, public vantor::core::ICloudConfigManager {
public:
    static void Describe(platform::json::RecordBuilder<PlayfabConfigManager>& record);
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.PlayfabConfigManager";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";

    using Module::Module;
    ~PlayfabConfigManager() override;

    bool EnableDebugLog() const override { return true; }
    vantor::core::IPromisePtr<> GetInitPromise() override;

    vantor::core::IPromisePtr<platform::reflect::AnyObject> LoadConfigOf(
        const platform::reflect::TypeInfo& type) override;
    vantor::core::IPromisePtr<> LoadConfigInto(const platform::reflect::AnyObject& config) override;

    // One pass over `configsToSync`; resolves when every asset's load settled.
    vantor::core::IPromisePtr<> SyncConfigs();

    void SetClient(platform::sdk::backend::IBackendClient* client) { client_ = client; }
    // Loads the assets of `configsToSync` (the links' own load unless replaced, e.g. by tests).
    using AssetLoader = std::function<vantor::core::IPromisePtr<std::shared_ptr<platform::DataAsset>>(
        const vantor::core::ScriptableLink&)>;
    void SetAssetLoader(AssetLoader loader) { loader_ = std::move(loader); }

private:
    using Fetched = std::function<void(const std::optional<std::string>& entry, const std::string& error)>;
    // Logs in when needed, then fetches the entry of `key`; `otherwise` runs when no login succeeded.
    void FetchWithLogin(const std::string& key, Fetched fetched, std::function<void()> otherwise);
    std::shared_ptr<PlayfabConfigManagerConfig> Config() const;
    platform::sdk::backend::IBackendClient* Client();
    vantor::core::IPromisePtr<std::shared_ptr<platform::DataAsset>> LoadAsset(const vantor::core::ScriptableLink& link);

    std::shared_ptr<vantor::core::ICloudAuthentication> auth_;
    platform::sdk::backend::IBackendClient* client_ = nullptr;
    AssetLoader loader_;
    platform::SubscriptionToken loginToken_ = 0;
    vantor::core::IPromisePtr<> pendingPass_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::playfab
