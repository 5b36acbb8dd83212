#pragma once
// The rate-us module: TryToRateUs() shows RateUsWindow at most once every 4 hours (14400 s or more
// since the last call that found the game unrated; every such call restarts the wait) and never
// again once the player has pressed a star. The promise resolves false at once when the game was
// rated, true when a star of the window shown by this call is pressed, and otherwise stays pending.
//
// Each show listens to the window's OnGameRated for that show only (the window is reused): one
// press gives one "#thanks" pop-up, one save and one answer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kernel/modules/IModule.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleConfig.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"
#include "services/rateus/PlatformInfo.h"

namespace vantor::core {
class ISaveStorage;
class IWindowsManager;
}  // namespace vantor::core

namespace qorvane::rateus {

class RateUsWindow;

class IRateUsManager : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.RateUs.IRateUsManager";
    static constexpr std::string_view kModuleName = "Qorvane.RateUs";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IRateUsManager>& record);
    virtual vantor::core::IPromisePtr<bool> TryToRateUs() = 0;
};

// The platform as the store path sees it (read from this settings asset).
class RateUsSettings : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.RateUs.RateUsSettings";
    static constexpr std::string_view kModuleName = "Qorvane.RateUs";
    static void Describe(platform::json::RecordBuilder<RateUsSettings>& record);

    std::string applicationIdentifier;
    // Behave as a phone store build on the desktop.
    bool simulateAndroid = false;
    std::string storeHost = "play.google.com";
};

class RateUsManager : public vantor::core::Module, public IRateUsManager {
public:
    static constexpr std::string_view kTypeName = "Qorvane.RateUs.RateUsManager";
    static constexpr std::string_view kModuleName = "Qorvane.RateUs";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<RateUsManager>& record);
    static constexpr int64_t kSecondsBetweenPrompts = 14400;

    struct RateUsState {
        static constexpr std::string_view kTypeName = "Qorvane.RateUs.RateUsManager+RateUsState";
        static constexpr std::string_view kModuleName = "Qorvane.RateUs";
        static void Describe(platform::json::RecordBuilder<RateUsState>& record);
        bool wasGameRated = false;
        int64_t lastAttemptTimestamp = 0;
    };

    explicit RateUsManager(std::shared_ptr<vantor::core::ModuleConfigLink> configLink = nullptr);
    ~RateUsManager() override;

    // Set by tests and hosts; otherwise the settings asset, the App's modules and the desktop's
    // opener.
    std::shared_ptr<RateUsSettings> settings;
    vantor::core::ISaveStorage* storage = nullptr;
    vantor::core::IWindowsManager* windows = nullptr;
    std::function<int64_t()> unixNow;
    std::shared_ptr<IPlatformInfo> platformInfo;
    std::shared_ptr<IUrlOpener> urlOpener;

    vantor::core::IPromisePtr<> GetInitPromise() override;
    vantor::core::IPromisePtr<bool> TryToRateUs() override;
    void SetGameRated(bool value);
    const RateUsState& State() const { return *state; }

private:
    void SaveState();
    int64_t Now() const;
    vantor::core::ISaveStorage* Storage() const;
    vantor::core::IWindowsManager* Windows() const;
    void Listen(RateUsWindow* window, const vantor::core::PromisePtr<bool>& result);

    std::shared_ptr<RateUsState> state;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::rateus
