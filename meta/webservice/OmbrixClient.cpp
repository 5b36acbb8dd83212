#include "meta/webservice/OmbrixClient.h"

#include "assets/helpers/AndroidUtils.h"
#include "game/shell/IHyperCasualGame.h"
#include "kernel/app/IApp.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "meta/progress/IProgressTracker.h"
#include "meta/progress/ProgressTrackerWindow.h"
#include "meta/wallet/IWalletManager.h"
#include "meta/wallet/Wallet.h"
#include "platform/base/Errors.h"
#include "platform/device/InstalledApps.h"
#include "platform/device/PlatformInfo.h"
#include "platform/json/Json.h"
#include "platform/json/JsonText.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Runtime.h"
#include "services/backend/ICloudAuthentication.h"
#include "services/backend/ICloudScriptManager.h"
#include "services/rateus/RateUsManager.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::ombrix {

using vantor::core::CloudResult;
using vantor::core::CloudScriptResponseCode;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

// The defaults are code 500 and no wallet, so a response that was never filled in counts as a
// failure in SpendGlimmets.
void OmbrixClient::SpendGlimmetsResponse::Describe(platform::json::RecordBuilder<SpendGlimmetsResponse>& record) {
    record.Field("code", &SpendGlimmetsResponse::code).Field("wallet", &SpendGlimmetsResponse::wallet);
}

// The base record comes first, so the common module settings are kept beside the package id.
void OmbrixClientConfig::Describe(platform::json::RecordBuilder<OmbrixClientConfig>& record) {
    record.Base<vantor::core::ModuleConfig>().Field("partnerAppPackageId", &OmbrixClientConfig::partnerAppPackageId);
}

void OmbrixClient::SpendGlimmetsRequest::Describe(platform::json::RecordBuilder<SpendGlimmetsRequest>& record) {
    record.Field("amount", &SpendGlimmetsRequest::amount);
}

OmbrixClient::OmbrixClient(std::shared_ptr<vantor::core::ModuleConfigLink> link) : Module(std::move(link)) {}

OmbrixClient::~OmbrixClient() {
    *alive_ = false;
    // Uses the cached pointers, not the accessors, so that tearing down does not look modules up
    // again. The handlers capture a raw this and must be removed before the client goes. A zero
    // token means that init never subscribed.
    if (tracker_) {
        if (achievementToken_) tracker_->OnAchievementUpdated().Unsubscribe(achievementToken_);
        if (questToken_) tracker_->OnQuestUpdated().Unsubscribe(questToken_);
    }
    if (login_ && connectedToken_) login_->Connected().RemoveOnValueChanged(connectedToken_);
}

// Without an App the cached pointer is returned as it stands and may be null. The same holds for
// the wallet, cloud, login and rate-us accessors, so callers test the result before use.
std::shared_ptr<progresstracker::IProgressTracker> OmbrixClient::Tracker() {
    return app ? app->GetCachedModule(tracker_) : tracker_;
}
std::shared_ptr<wallet::IWalletManager> OmbrixClient::Wallet() { return app ? app->GetCachedModule(wallet_) : wallet_; }
std::shared_ptr<vantor::core::ICloudScriptManager> OmbrixClient::Cloud() {
    return app ? app->GetCachedModule(cloud_) : cloud_;
}
std::shared_ptr<vantor::core::ICloudAuthentication> OmbrixClient::Login() {
    return app ? app->GetCachedModule(login_) : login_;
}
std::shared_ptr<rateus::IRateUsManager> OmbrixClient::RateUs() { return app ? app->GetCachedModule(rateUs_) : rateUs_; }
// The game shell is asked afresh each time (it may be replaced with the scene).
std::shared_ptr<core::IHyperCasualGame> OmbrixClient::Game() {
    return app ? app->GetModule<core::IHyperCasualGame>() : nullptr;
}

std::string OmbrixClient::PartnerAppPackageId() const {
    if (auto config = GetModuleConfig<OmbrixClientConfig>()) return config->partnerAppPackageId;
    // Takes the value from a default-built config, which keeps the default package id in one
    // place.
    return OmbrixClientConfig{}.partnerAppPackageId;
}

// Missing modules do not fail init; the promise is already resolved when returned. Subscriptions
// are made here and nowhere else, so the tracker and login must be available by now for their
// changes to be relayed. A second call would overwrite the tokens and leave the earlier handlers
// with no way to be removed.
IPromisePtr<> OmbrixClient::GetInitPromise() {
    if (platform::Runtime* runtime = platform::Runtime::Current()) {
        runtime->application().SetSleepTimeout(platform::SleepTimeout::NeverSleep);
        runtime->application().SetTargetFrameRate(kTargetFrameRate);
    }
    if (auto tracker = Tracker()) {
        achievementToken_ = tracker->OnAchievementUpdated().Subscribe(
            [this](const progresstracker::AchievementData&) { onUpdated_.Raise(); });
        questToken_ =
            tracker->OnQuestUpdated().Subscribe([this](const progresstracker::QuestData&) { onUpdated_.Raise(); });
    }
    if (auto login = Login()) {
        connectedToken_ = login->Connected().AddOnValueChanged([this](bool value) { connected_.SetValue(value); });
        // Copies the current state as well, so a login made before init shows at once and does not
        // wait for the next change. Subscribing first leaves no gap between the two.
        connected_.SetValue(login->Connected().Value());
    }
    return Promise<>::Resolved();
}

vantor::core::IStatefulEvent<bool>& OmbrixClient::IsLive() {
    if (auto tracker = Tracker()) return tracker->IsAppLive();
    return noLive_;
}

vantor::core::IStatefulEvent<int>& OmbrixClient::Glimmets() {
    if (auto wallet = Wallet()) return wallet->Credits();
    return noGlimmets_;
}

// Failures come in two forms: calling before init throws at once, while a missing login module or
// a failed login call rejects the promise. An answer other than Success still resolves and sets
// connected_ to false, so callers must read Connected() to learn the outcome.
IPromisePtr<> OmbrixClient::Reconnect() {
    if (!Initialized()) throw platform::InvalidOperationException("Cannot reconnect. Ombrix is not initialized");
    auto login = Login();
    if (!login) return Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>("No login module"));
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive_;
    login->LoginWithDeviceId()
        ->Done([this, weak, result](vantor::core::CloudActionResult answer) {
            if (!weak.expired()) connected_.SetValue(answer == vantor::core::CloudActionResult::Success);
            result->Resolve();
        })
        .Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

void OmbrixClient::OpenInterface() {
    // A closed gate is an expected state and returns without a log line, unlike the missing
    // modules below.
    if (!IsPartnerAppInstalled()) return;
    auto tracker = Tracker();
    auto* windows = app ? app->Windows<vantor::core::IWindowsManager>() : nullptr;
    if (!tracker || !windows) {
        LogWarning("No progress tracker or windows module: the progress window is not shown");
        return;
    }
    progresstracker::ProgressTrackerWindow::ShowWith(*windows, tracker);
}

void OmbrixClient::OpenWebsite() {
    if (auto login = Login()) login->OpenWebInterface();
}

// Resolves to true when the cloud function confirms the spend and returns the new wallet. Nothing
// is subtracted locally, so the shown balance does not move until the answer arrives.
IPromisePtr<bool> OmbrixClient::SpendGlimmets(int amount) {
    auto cloud = Cloud();
    if (!cloud) return Promise<bool>::Resolved(false);
    const std::string text = platform::json::JsonText::Dump(platform::json::ToPlainJson(SpendGlimmetsRequest{amount}));
    auto result = Promise<bool>::Create();
    std::weak_ptr<bool> weak = alive_;
    cloud->ExecuteCloudScript<SpendGlimmetsResponse>("SpendGlimmets", platform::json::Dom(text), true)
        ->Done([this, weak, result](const CloudResult<SpendGlimmetsResponse>& answer) {
            // Both layers have to agree: the script call must be OK and the function's own code
            // must be 200, with a wallet attached. The tests run left to right, so answer.value is
            // known to exist before it is read. A client already freed resolves to false without
            // looking at the answer.
            if (weak.expired() || answer.code != CloudScriptResponseCode::OK || !answer.value ||
                answer.value->code != 200 || !answer.value->wallet) {
                result->Resolve(false);
                return;
            }
            // The balance is replaced by the server's figure. If the answer carries glimmetCredits
            // 40, the wallet is refreshed to 40 whatever it held before.
            if (auto wallet = Wallet()) wallet->ForceRefresh(answer.value->wallet->glimmetCredits);
            result->Resolve(true);
        });
    return result;
}

IPromisePtr<> OmbrixClient::NotInitialized() const {
    return Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>(
        "Ombrix is not initialized. Call Ombrix.Init() and wait for promise resolve!"));
}

// Needs a tracker but does not test Initialized(), unlike the two claim methods below. Without a
// tracker the caller gets a rejected promise, not an exception.
IPromisePtr<> OmbrixClient::IncrementAchievement(const std::string& id, int amount) {
    auto tracker = Tracker();
    return tracker ? tracker->IncrementAchievement(id, amount) : NotInitialized();
}

IPromisePtr<> OmbrixClient::IncrementQuest(const std::string& id, int amount) {
    auto tracker = Tracker();
    return tracker ? tracker->IncrementQuest(id, amount) : NotInitialized();
}

// Zero seconds is also the answer without a tracker, so it does not prove that the quest is ready.
std::chrono::seconds OmbrixClient::GetQuestCooldown(const std::string& id) {
    auto tracker = Tracker();
    return tracker ? tracker->GetQuestCooldown(id) : std::chrono::seconds(0);
}

// Without a tracker all three numbers are -1, which keeps that case apart from a progress of zero.
// GetQuestProgress does the same with its pair.
std::tuple<int, int, int> OmbrixClient::GetAchievementProgress(const std::string& id) {
    auto tracker = Tracker();
    return tracker ? tracker->GetAchievementProgress(id) : std::tuple<int, int, int>{-1, -1, -1};
}

std::pair<int, int> OmbrixClient::GetQuestProgress(const std::string& id) {
    auto tracker = Tracker();
    return tracker ? tracker->GetQuestProgress(id) : std::pair<int, int>{-1, -1};
}

// Claiming requires finished init as well as a tracker; either one missing gives the same
// rejection.
IPromisePtr<> OmbrixClient::ClaimAchievementReward(const std::string& id) {
    auto tracker = Tracker();
    if (!Initialized() || !tracker) return NotInitialized();
    return tracker->ClaimAchievementReward(id);
}

IPromisePtr<> OmbrixClient::ClaimQuestReward(const std::string& id) {
    auto tracker = Tracker();
    if (!Initialized() || !tracker) return NotInitialized();
    return tracker->ClaimQuestReward(id);
}

void OmbrixClient::RefreshGlimmetsAmount() {
    if (auto wallet = Wallet()) wallet->Refresh();
}

// Answers whether the feature may be shown, which is wider than the name says. After the device
// query, the editor, a positive credit balance or a level above 9 also opens the gate. With no app
// and 0 credits, level 9 gives false and level 10 gives true.
bool OmbrixClient::IsPartnerAppInstalled() {
    const std::string package = PartnerAppPackageId();
    // The first question goes through the logging query (this platform answers false and says so
    // once); later ones ask quietly.
    const bool installed = askedForPartnerApp_ ? platform::device::InstalledApps::IsAppInstalled(package)
                                               : vantor::utils::AndroidUtils::IsAppInstalled(package);
    // Set whatever the answer was, so the logging query runs once per client object.
    askedForPartnerApp_ = true;
    if (installed) return true;
    if (platform::device::PlatformInfo::Current().inEditor) return true;
    if (auto wallet = Wallet())
        if (wallet->Credits().Value() > 0) return true;
    if (auto game = Game())
        if (game->CurrentLevelNumber() > 9) return true;
    return false;
}

}  // namespace qorvane::ombrix
