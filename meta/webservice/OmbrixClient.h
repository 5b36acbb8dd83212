#pragma once
// The web-service client module. It mirrors the login module's connection, forwards to the progress
// tracker and the wallet (each found through the App when first needed and kept once found), spends
// Glimmets through the cloud function "SpendGlimmets", and at init keeps the screen awake and asks
// for 90 frames per second.
//
// The gate's first question to the device about the partner app is logged (this platform has no
// package manager, so the answer is false); later questions are not.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/values/StatefulEvent.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleConfig.h"
#include "meta/wallet/Wallet.h"
#include "meta/webservice/IOmbrixClient.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {
class ICloudScriptManager;
class ICloudAuthentication;
}  // namespace vantor::core
namespace qorvane::core {
class IHyperCasualGame;
}
namespace qorvane::rateus {
class IRateUsManager;
}
namespace qorvane::progresstracker {
class IProgressTracker;
}
namespace qorvane::wallet {
class IWalletManager;
}

namespace qorvane::ombrix {

// The client's settings (optional: without a config asset the defaults hold).
class OmbrixClientConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ombrix.OmbrixClientConfig";
    static constexpr std::string_view kModuleName = "Qorvane.Ombrix";
    static void Describe(platform::json::RecordBuilder<OmbrixClientConfig>& record);

    // The package id of the outside game platform's app, asked by the feature gate.
    std::string partnerAppPackageId = "com.partner.client";
};

class OmbrixClient : public vantor::core::Module, public IOmbrixClient {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ombrix.OmbrixClient";
    static constexpr std::string_view kModuleName = "Qorvane.Ombrix";
    static constexpr int kTargetFrameRate = 90;

    struct SpendGlimmetsRequest {
        static constexpr std::string_view kTypeName = "Qorvane.Ombrix.OmbrixClient+SpendGlimmetsRequest";
        static constexpr std::string_view kModuleName = "Qorvane.Ombrix";
        static void Describe(platform::json::RecordBuilder<SpendGlimmetsRequest>& record);
        int32_t amount = 0;
    };
    struct SpendGlimmetsResponse {
        static constexpr std::string_view kTypeName = "Qorvane.Ombrix.OmbrixClient+SpendGlimmetsResponse";
        static constexpr std::string_view kModuleName = "Qorvane.Ombrix";
        static void Describe(platform::json::RecordBuilder<SpendGlimmetsResponse>& record);
        int32_t code = 500;
        std::optional<wallet::Wallet> wallet;
    };

    explicit OmbrixClient(std::shared_ptr<vantor::core::ModuleConfigLink> link = nullptr);
    ~OmbrixClient() override;

    vantor::core::IPromisePtr<> GetInitPromise() override;

    platform::Event<>& OnAchievementOrQuestUpdated() override { return onUpdated_; }
    vantor::core::IStatefulEvent<bool>& Connected() override { return connected_; }
    vantor::core::IStatefulEvent<bool>& IsLive() override;
    vantor::core::IStatefulEvent<int>& Glimmets() override;
    vantor::core::IPromisePtr<> Reconnect() override;
    void OpenInterface() override;
    void OpenWebsite() override;
    vantor::core::IPromisePtr<bool> SpendGlimmets(int amount) override;
    vantor::core::IPromisePtr<> IncrementAchievement(const std::string& id, int amount) override;
    vantor::core::IPromisePtr<> IncrementQuest(const std::string& id, int amount) override;
    std::chrono::seconds GetQuestCooldown(const std::string& id) override;
    std::tuple<int, int, int> GetAchievementProgress(const std::string& id) override;
    std::pair<int, int> GetQuestProgress(const std::string& id) override;
    vantor::core::IPromisePtr<> ClaimAchievementReward(const std::string& id) override;
    vantor::core::IPromisePtr<> ClaimQuestReward(const std::string& id) override;
    void RefreshGlimmetsAmount() override;
    bool IsPartnerAppInstalled() override;

    std::string PartnerAppPackageId() const;
    // The rate-us module, when one is ready (for the level listener).
    std::shared_ptr<rateus::IRateUsManager> RateUsModule() { return RateUs(); }
    std::shared_ptr<core::IHyperCasualGame> GameModule() { return Game(); }

private:
    std::shared_ptr<progresstracker::IProgressTracker> Tracker();
    std::shared_ptr<wallet::IWalletManager> Wallet();
    std::shared_ptr<vantor::core::ICloudScriptManager> Cloud();
    std::shared_ptr<vantor::core::ICloudAuthentication> Login();
    std::shared_ptr<core::IHyperCasualGame> Game();
    std::shared_ptr<rateus::IRateUsManager> RateUs();
    vantor::core::IPromisePtr<> NotInitialized() const;

    std::shared_ptr<progresstracker::IProgressTracker> tracker_;
    std::shared_ptr<rateus::IRateUsManager> rateUs_;
    std::shared_ptr<vantor::core::ICloudScriptManager> cloud_;
    std::shared_ptr<wallet::IWalletManager> wallet_;
    std::shared_ptr<vantor::core::ICloudAuthentication> login_;
    vantor::core::StatefulEvent<bool> connected_{false};
    // Stand-ins while the tracker or the wallet is absent.
    vantor::core::StatefulEvent<bool> noLive_{false};
    vantor::core::StatefulEvent<int> noGlimmets_{0};
    platform::Event<> onUpdated_;
    bool askedForPartnerApp_ = false;
    uint64_t achievementToken_ = 0, questToken_ = 0, connectedToken_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::ombrix
