#include "game/examples/ExampleClient.h"

#include "kernel/app/App.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "meta/progress/IProgressTracker.h"
#include "meta/webservice/IOmbrixClient.h"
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
    : auth_(auth),
      wallet_(wallet),
      tracker_(tracker),
      cloud_(cloud),
      connected_(std::make_shared<vantor::core::StatefulEvent<bool>>(false)),
      glimmets_(std::make_shared<vantor::core::StatefulEvent<int>>(0)) {
    // The handlers stay with the modules (they end with them) and do nothing once this client is gone.
    if (auth) {
        std::weak_ptr<vantor::core::StatefulEvent<bool>> weak = connected_;
        auth->Connected().AddOnValueChanged([weak](bool value) {
            if (auto connected = weak.lock()) connected->SetValue(value);
        });
        connected_->SetValueWithoutNotify(auth->Connected().Value());
    }
    if (wallet) {
        std::weak_ptr<vantor::core::StatefulEvent<int>> weak = glimmets_;
        wallet->Credits().AddOnValueChanged([weak](int value) {
            if (auto glimmets = weak.lock()) glimmets->SetValue(value);
        });
        glimmets_->SetValueWithoutNotify(wallet->Credits().Value());
    }
}

std::shared_ptr<ModulesExampleClient> ModulesExampleClient::FromApp() {
    vantor::core::App* app = vantor::core::App::Core();
    if (!app) return nullptr;
    return std::make_shared<ModulesExampleClient>(app->GetModule<vantor::core::ICloudAuthentication>(),
                                                  app->GetModule<qorvane::wallet::IWalletManager>(),
                                                  app->GetModule<qorvane::progresstracker::IProgressTracker>(),
                                                  app->GetModule<vantor::core::ICloudScriptManager>());
}

vantor::core::IStatefulEvent<bool>& ModulesExampleClient::Connected() { return *connected_; }

vantor::core::IStatefulEvent<int>& ModulesExampleClient::Glimmets() { return *glimmets_; }

IPromisePtr<> ModulesExampleClient::Reconnect() {
    auto auth = auth_.lock();
    if (!auth) return Missing("login");
    auto result = Promise<>::Create();
    std::weak_ptr<vantor::core::StatefulEvent<bool>> weak = connected_;
    auth->LoginWithDeviceId()
        ->Done([result, weak](vantor::core::CloudActionResult login) {
            if (auto connected = weak.lock()) connected->SetValue(login == vantor::core::CloudActionResult::Success);
            result->Resolve();
        })
        .Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

void ModulesExampleClient::OpenInterface() {
    platform::Log::Warning("No web-service client module is running: the progress window cannot open");
}

IPromisePtr<bool> ModulesExampleClient::SpendGlimmets(int amount) {
    auto cloud = cloud_.lock();
    if (!cloud) return Promise<bool>::Resolved(false);
    auto result = Promise<bool>::Create();
    const std::string args = "{\"amount\":" + std::to_string(amount) + "}";
    std::weak_ptr<qorvane::wallet::IWalletManager> weakWallet = wallet_;
    cloud->ExecuteRaw("SpendGlimmets", platform::json::Dom(args), true, false)
        ->Done([result, weakWallet](const vantor::core::RawCloudResult& raw) {
            bool spent = false;
            if (raw.code == vantor::core::CloudScriptResponseCode::OK && raw.result && raw.result->is_object()) {
                auto code = raw.result->find("code");
                spent = code != raw.result->end() && code->is_number_integer() && code->get<int64_t>() == 200;
            }
            if (auto wallet = weakWallet.lock(); spent && wallet) wallet->Refresh();
            result->Resolve(spent);
        })
        .Catch([result](const std::exception_ptr&) { result->Resolve(false); });
    return result;
}

IPromisePtr<> ModulesExampleClient::IncrementQuest(const std::string& id, int amount) {
    auto tracker = tracker_.lock();
    return tracker ? tracker->IncrementQuest(id, amount) : Missing("progress-tracker");
}

IPromisePtr<> ModulesExampleClient::IncrementAchievement(const std::string& id, int amount) {
    auto tracker = tracker_.lock();
    return tracker ? tracker->IncrementAchievement(id, amount) : Missing("progress-tracker");
}

OmbrixExampleClient::OmbrixExampleClient(std::shared_ptr<qorvane::ombrix::IOmbrixClient> client)
    : client_(client),
      connected_(std::make_shared<vantor::core::StatefulEvent<bool>>(false)),
      glimmets_(std::make_shared<vantor::core::StatefulEvent<int>>(0)) {
    if (!client) return;
    // Copies of the client's values: the handlers stay with the module and do nothing once this
    // screen client is gone, and the screen's own listeners never reach into a module that is gone.
    std::weak_ptr<vantor::core::StatefulEvent<bool>> weakConnected = connected_;
    client->Connected().AddOnValueChanged([weakConnected](bool value) {
        if (auto connected = weakConnected.lock()) connected->SetValue(value);
    });
    connected_->SetValueWithoutNotify(client->Connected().Value());
    std::weak_ptr<vantor::core::StatefulEvent<int>> weakGlimmets = glimmets_;
    client->Glimmets().AddOnValueChanged([weakGlimmets](int value) {
        if (auto glimmets = weakGlimmets.lock()) glimmets->SetValue(value);
    });
    glimmets_->SetValueWithoutNotify(client->Glimmets().Value());
}

std::shared_ptr<OmbrixExampleClient> OmbrixExampleClient::FromApp() {
    vantor::core::App* app = vantor::core::App::Core();
    if (!app) return nullptr;
    auto client = app->GetModule<qorvane::ombrix::IOmbrixClient>();
    return client ? std::make_shared<OmbrixExampleClient>(client) : nullptr;
}

vantor::core::IStatefulEvent<bool>& OmbrixExampleClient::Connected() { return *connected_; }

vantor::core::IStatefulEvent<int>& OmbrixExampleClient::Glimmets() { return *glimmets_; }

IPromisePtr<> OmbrixExampleClient::Reconnect() {
    auto client = client_.lock();
    if (!client) return Missing("web-service client");
    return client->Reconnect();
}

void OmbrixExampleClient::OpenInterface() {
    if (auto client = client_.lock()) client->OpenInterface();
}

IPromisePtr<bool> OmbrixExampleClient::SpendGlimmets(int amount) {
    auto client = client_.lock();
    return client ? client->SpendGlimmets(amount) : Promise<bool>::Resolved(false);
}

IPromisePtr<> OmbrixExampleClient::IncrementQuest(const std::string& id, int amount) {
    auto client = client_.lock();
    return client ? client->IncrementQuest(id, amount) : Missing("web-service client");
}

IPromisePtr<> OmbrixExampleClient::IncrementAchievement(const std::string& id, int amount) {
    auto client = client_.lock();
    return client ? client->IncrementAchievement(id, amount) : Missing("web-service client");
}

std::shared_ptr<IExampleClient> ExampleClientSource::Make() {
    if (const Maker& maker = InstalledMaker()) return maker();
    if (auto client = OmbrixExampleClient::FromApp()) return client;
    return ModulesExampleClient::FromApp();
}

void ExampleClientSource::Set(Maker maker) { InstalledMaker() = std::move(maker); }

}  // namespace qorvane::examples
