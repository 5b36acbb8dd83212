#include "game/examples/ExampleClient.h"

#include "kernel/app/App.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "meta/progress/IProgressTracker.h"
#include "meta/wallet/IWalletManager.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "services/backend/CloudTypes.h"
#include "services/backend/ICloudAuthentication.h"
#include "services/backend/ICloudScriptManager.h"

namespace qorvane::examples {

using vantor::core::IPromisePtr;
using vantor::core::Promise;

namespace {
ExampleClientSource::Maker& InstalledMaker() {
    static ExampleClientSource::Maker maker;
    return maker;
}

IPromisePtr<> Missing(const char* what) {
    return Promise<>::Rejected(
        std::make_exception_ptr(platform::InvalidOperationException(std::string("No ") + what + " module is running")));
}
}  // namespace

ModulesExampleClient::ModulesExampleClient(std::shared_ptr<vantor::core::ICloudAuthentication> auth,
                                           std::shared_ptr<qorvane::wallet::IWalletManager> wallet,
                                           std::shared_ptr<qorvane::progresstracker::IProgressTracker> tracker,
                                           std::shared_ptr<vantor::core::ICloudScriptManager> cloud)
    : auth_(std::move(auth)),
      wallet_(std::move(wallet)),
      tracker_(std::move(tracker)),
      cloud_(std::move(cloud)),
      connected_(std::make_shared<vantor::core::StatefulEvent<bool>>(false)) {
    if (!auth_) return;
    std::weak_ptr<vantor::core::StatefulEvent<bool>> weak = connected_;
    connectedToken_ = auth_->Connected().AddOnValueChanged([weak](bool value) {
        if (auto connected = weak.lock()) connected->SetValue(value);
    });
    connected_->SetValueWithoutNotify(auth_->Connected().Value());
}

ModulesExampleClient::~ModulesExampleClient() {
    if (auth_ && connectedToken_ != 0) auth_->Connected().RemoveOnValueChanged(connectedToken_);
}

std::shared_ptr<ModulesExampleClient> ModulesExampleClient::FromApp() {
    vantor::core::App* app = vantor::core::App::Core();
    if (!app) return nullptr;
    return std::make_shared<ModulesExampleClient>(
        app->GetModule<vantor::core::ICloudAuthentication>(), app->GetModule<qorvane::wallet::IWalletManager>(),
        app->GetModule<qorvane::progresstracker::IProgressTracker>(), app->GetModule<vantor::core::ICloudScriptManager>());
}

vantor::core::IStatefulEvent<bool>& ModulesExampleClient::Connected() { return *connected_; }

vantor::core::IStatefulEvent<int>& ModulesExampleClient::Glimmets() {
    return wallet_ ? wallet_->Credits() : noGlimmets_;
}

IPromisePtr<> ModulesExampleClient::Reconnect() {
    if (!auth_) return Missing("login");
    auto result = Promise<>::Create();
    std::weak_ptr<vantor::core::StatefulEvent<bool>> weak = connected_;
    auth_->LoginWithDeviceId()
        ->Done([result, weak](vantor::core::CloudActionResult login) {
            if (auto connected = weak.lock()) connected->SetValue(login == vantor::core::CloudActionResult::Success);
            result->Resolve();
        })
        .Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

void ModulesExampleClient::OpenInterface() {
    platform::Log::Warning("The progress-tracker window is not part of this build: nothing to open");
}

IPromisePtr<bool> ModulesExampleClient::SpendGlimmets(int amount) {
    if (!cloud_) return Promise<bool>::Resolved(false);
    auto result = Promise<bool>::Create();
    const std::string args = "{\"amount\":" + std::to_string(amount) + "}";
    std::shared_ptr<qorvane::wallet::IWalletManager> wallet = wallet_;
    cloud_->ExecuteRaw("SpendGlimmets", platform::json::Dom(args), true, false)
        ->Done([result, wallet](const vantor::core::RawCloudResult& raw) {
            bool spent = false;
            if (raw.code == vantor::core::CloudScriptResponseCode::OK && raw.result && raw.result->is_object()) {
                auto code = raw.result->find("code");
                spent = code != raw.result->end() && code->is_number_integer() && code->get<int64_t>() == 200;
            }
            if (spent && wallet) wallet->Refresh();
            result->Resolve(spent);
        })
        .Catch([result](const std::exception_ptr&) { result->Resolve(false); });
    return result;
}

IPromisePtr<> ModulesExampleClient::IncrementQuest(const std::string& id, int amount) {
    return tracker_ ? tracker_->IncrementQuest(id, amount) : Missing("progress-tracker");
}

IPromisePtr<> ModulesExampleClient::IncrementAchievement(const std::string& id, int amount) {
    return tracker_ ? tracker_->IncrementAchievement(id, amount) : Missing("progress-tracker");
}

std::shared_ptr<IExampleClient> ExampleClientSource::Make() {
    if (const Maker& maker = InstalledMaker()) return maker();
    return ModulesExampleClient::FromApp();
}

void ExampleClientSource::Set(Maker maker) { InstalledMaker() = std::move(maker); }

}  // namespace qorvane::examples
