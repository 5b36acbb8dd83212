#pragma once
// A start of the backend's client modules over the embedded reference server: the backend module
// (its in-process client answering through the frame pump), the login, remote-config and
// cloud-function modules, a save storage and a preference store in a temporary folder. The test
// drives time with `timer`.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BackendTestSupport.h"
#include "assets/localization/ILocalizationManager.h"
#include "assets/save/SaveStorageManager.h"
#include "kernel/app/BootConfig.h"
#include "kernel/app/IBoot.h"
#include "platform/base/Format.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "platform/device/IDeviceIdentity.h"
#include "platform/sdk/backend/EmbeddedBackendClient.h"
#include "services/backend/BackendModule.h"
#include "services/backend/InstallReferrerProvider.h"
#include "services/backend/PlayfabAuthManager.h"
#include "services/backend/PlayfabCloudScriptManager.h"
#include "services/backend/PlayfabConfigManager.h"
#include "services/backend/PrivacyPolicyProvider.h"
#include "tests/support/TempFolder.h"

namespace backendtest {

namespace sdk = platform::sdk::backend;

// A config link that holds its config object.
class HeldConfigLink : public vantor::core::ModuleConfigLink {
public:
    explicit HeldConfigLink(std::shared_ptr<vantor::core::ModuleConfig> config) : config_(std::move(config)) {}
    bool IsEmpty() const override { return !config_; }
    std::shared_ptr<vantor::core::ModuleConfig> Value() const override { return config_; }
    std::string GetPath() const override { return "Configs/Test"; }
    IPromisePtr<std::shared_ptr<vantor::core::ModuleConfig>> Load() override {
        return Promise<std::shared_ptr<vantor::core::ModuleConfig>>::Resolved(config_);
    }
    std::shared_ptr<vantor::core::ModuleConfigLink> CopyLink() const override {
        return std::make_shared<HeldConfigLink>(config_);
    }

private:
    std::shared_ptr<vantor::core::ModuleConfig> config_;
};

// The device's ids as a test scripts them: the advertising answer after `advertisingDelay` seconds
// of the timer's unscaled time (never when negative).
class ScriptedIdentity : public platform::device::IDeviceIdentity {
public:
    vantor::core::ITimer* timer = nullptr;
    std::string deviceId = "DEV-1";
    platform::device::AdvertisingIdResult advertising{"", "advertising id not available on this platform"};
    double advertisingDelay = 0;
    int requests = 0;

    void RequestAdvertisingId(AdvertisingIdCallback callback) override {
        ++requests;
        if (advertisingDelay < 0) return;
        if (advertisingDelay == 0 || !timer) {
            callback(advertising);
            return;
        }
        auto answer = advertising;
        timer->WaitForUnscaled(static_cast<float>(advertisingDelay))->Done([callback, answer] { callback(answer); });
    }
    std::string DeviceId() override { return deviceId; }
    std::string DeviceModel() override { return "PC"; }
    std::string OsText() override { return "Linux"; }
};

class BackendFixture {
public:
    testsupport::TempPrefs prefs{"backend-client"};
    std::shared_ptr<vantor::core::ManualClock> clock = std::make_shared<vantor::core::ManualClock>(1'700'000'000);
    std::shared_ptr<FrameTimer> timer = std::make_shared<FrameTimer>();
    std::shared_ptr<vantor::core::SaveStorageManager> storage;
    ModulesApp app;
    std::shared_ptr<ScriptedIdentity> identity = std::make_shared<ScriptedIdentity>();

    std::shared_ptr<qorvane::playfab::BackendConfig> backendConfig =
        std::make_shared<qorvane::playfab::BackendConfig>();
    std::shared_ptr<qorvane::playfab::PlayfabConfig> authConfig = std::make_shared<qorvane::playfab::PlayfabConfig>();
    std::shared_ptr<qorvane::playfab::PlayfabConfigManagerConfig> syncConfig =
        std::make_shared<qorvane::playfab::PlayfabConfigManagerConfig>();

    std::shared_ptr<qorvane::playfab::BackendModule> backend;
    std::shared_ptr<qorvane::playfab::PlayfabAuthManager> auth;
    std::shared_ptr<qorvane::playfab::PlayfabConfigManager> configs;
    std::shared_ptr<qorvane::playfab::PlayfabCloudScriptManager> cloud;
    vantor::core::IPromisePtr<> authInit;
    vantor::core::IPromisePtr<> backendInit;

    BackendFixture() : BackendFixture(nullptr) {}
    // `configure` sets the backend module's config before it starts.
    explicit BackendFixture(const std::function<void(qorvane::playfab::BackendConfig&)>& configure) {
        if (configure) configure(*backendConfig);
        RegisterLayers();
        timer->clock = clock.get();
        identity->timer = timer.get();
        app.timer = timer;
        app.clock = clock;
        authConfig->titleId = "T1";
        authConfig->enableDebugLog = true;
        syncConfig->autoSyncFrequency = 0;
        storage = std::make_shared<vantor::core::SaveStorageManager>();
        storage->Init();
        app.storage = storage;
        backend = std::make_shared<qorvane::playfab::BackendModule>(std::make_shared<HeldConfigLink>(backendConfig));
        backend->SetUp(&app);
        backendInit = backend->Init();
        app.AddReady(backend);
    }
    ~BackendFixture() {
        // Modules before the backend they call.
        cloud.reset();
        configs.reset();
        auth.reset();
        app.ready.clear();
    }

    sdk::EmbeddedBackendServer& Server() { return *backend->Server(); }
    sdk::EmbeddedBackendClient& Client() { return static_cast<sdk::EmbeddedBackendClient&>(*backend->Client()); }

    // The login module's start (before the modules that depend on it).
    void StartAuth(std::shared_ptr<qorvane::playfab::IPrivacyPolicyProvider> provider = nullptr) {
        if (provider) app.AddReady(provider);
        auth = std::make_shared<qorvane::playfab::PlayfabAuthManager>(std::make_shared<HeldConfigLink>(authConfig));
        auth->SetDeviceIdentity(identity);
        auth->SetUp(&app);
        authInit = auth->Init();
        app.AddReady(auth);
    }
    // The remote-config and cloud-function modules, once the login module's init has ended.
    void StartConfigsAndCloud() {
        configs =
            std::make_shared<qorvane::playfab::PlayfabConfigManager>(std::make_shared<HeldConfigLink>(syncConfig));
        configs->SetUp(&app);
        configs->Init();
        app.AddReady(configs);
        cloud = std::make_shared<qorvane::playfab::PlayfabCloudScriptManager>();
        cloud->SetUp(&app);
        cloud->Init();
        app.AddReady(cloud);
    }
    // Everything, logged in (title data "CloudScriptConfig" set first when wanted).
    void StartLoggedIn() {
        StartAuth();
        Frames(3);
        StartConfigsAndCloud();
        Frames(3);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) timer->Step(0.01);
    }
    size_t Count(const std::string& call, const std::string& function = "") { return Server().CountOf(call, function); }
};

}  // namespace backendtest

namespace backendtest {

// A boot whose config the test sets (the build number of the reports).
class ConfigBoot : public vantor::core::IBoot {
public:
    std::shared_ptr<vantor::core::BootConfig> config = std::make_shared<vantor::core::BootConfig>();
    std::shared_ptr<vantor::core::GlobalEvent> AppInitialized() const override { return nullptr; }
    void IgnoreNextPauseEvent() override {}
    IPromisePtr<> Restart() override { return Promise<>::Resolved(); }
    platform::SubscriptionToken AddOnPaused(std::function<void()>) override { return 0; }
    bool RemoveOnPaused(platform::SubscriptionToken) override { return false; }
    platform::SubscriptionToken AddOnResumed(std::function<void()>) override { return 0; }
    bool RemoveOnResumed(platform::SubscriptionToken) override { return false; }
    platform::SubscriptionToken AddOnInitialized(std::function<void()>) override { return 0; }
    bool RemoveOnInitialized(platform::SubscriptionToken) override { return false; }
    platform::SubscriptionToken AddOnFocused(std::function<void(bool)>) override { return 0; }
    bool RemoveOnFocused(platform::SubscriptionToken) override { return false; }
    std::shared_ptr<vantor::core::BootConfig> Config() const override { return config; }
};

// Texts of keys a test sets, formatted as the localization module formats them.
class TextsLocalization : public vantor::core::Module, public vantor::core::ILocalizationManager {
public:
    std::map<std::string, std::string> texts;
    std::vector<platform::device::DeviceLanguage> GetAvailableLanguages() const override { return {}; }
    platform::device::DeviceLanguage CurrentLanguage() const override { return {}; }
    std::string GetText(std::string_view key) override {
        auto found = texts.find(std::string(key));
        return found == texts.end() ? std::string(key) : found->second;
    }
    std::string GetText(std::string_view key, const vantor::core::FormatArguments& args) override {
        std::vector<std::string> values;
        for (const auto& a : args) {
            std::string text;
            a.TryToText("", text);
            values.push_back(text);
        }
        return platform::FormatList(GetText(key), values);
    }
    platform::SubscriptionToken AddOnLanguageChanged(std::function<void()>) override { return 0; }
    bool RemoveOnLanguageChanged(platform::SubscriptionToken) override { return false; }
    void SetLanguage(platform::device::DeviceLanguage) override {}
    std::string GetLanguageIcon(platform::device::DeviceLanguage) const override { return ""; }
};

inline std::string MessageOf(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    }
    return "";
}

}  // namespace backendtest
