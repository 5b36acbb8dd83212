/*
 * Puts the example screen's client interface over either the web-service client module or a set of
 * separate App modules. Both clients copy the observable values into events they own, and lock a
 * weak module pointer on each call, answering with a fallback when the module is gone.
 * ExampleClientSource picks the client: an installed maker first, then the web-service client,
 * then the separate modules.
 */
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
// The one slot shared by Set and Make. As a function-local static it is built on first use, so Set
// may be called during static initialisation too.
ExampleClientSource::Maker& InstalledMaker() {
    static ExampleClientSource::Maker maker;
    return maker;
}

// A promise already rejected, for calls whose module is absent; "login" gives the message "No
// login module is running".
IPromisePtr<> Missing(const char* what) {
    return Promise<>::Rejected(
        std::make_exception_ptr(platform::InvalidOperationException(std::string("No ") + what + " module is running")));
}

// Links a module's value to a client's copy. The handler is not removed later, so it holds the
// copy weakly: a strong pointer would keep the copy alive as long as the module's event.
template <typename T>
void FollowInto(vantor::core::IStatefulEvent<T>& source, const std::shared_ptr<vantor::core::StatefulEvent<T>>& copy) {
    std::weak_ptr<vantor::core::StatefulEvent<T>> weak = copy;
    source.AddOnValueChanged([weak](T value) {
        if (auto target = weak.lock()) target->SetValue(value);
    });
    // The handler reports changes only, so the present value is copied by hand, without notifying
    // listeners of the copy.
    copy->SetValueWithoutNotify(source.Value());
}
}  // namespace

void MirroringExampleClient::Follow(vantor::core::IStatefulEvent<bool>& source) { FollowInto(source, connected_); }

void MirroringExampleClient::Follow(vantor::core::IStatefulEvent<int>& source) { FollowInto(source, glimmets_); }

ModulesExampleClient::ModulesExampleClient(std::shared_ptr<vantor::core::ICloudAuthentication> auth,
                                           std::shared_ptr<qorvane::wallet::IWalletManager> wallet,
                                           std::shared_ptr<qorvane::progresstracker::IProgressTracker> tracker,
                                           std::shared_ptr<vantor::core::ICloudScriptManager> cloud)
    : auth_(auth), wallet_(wallet), tracker_(tracker), cloud_(cloud) {
    // For a null module nothing is followed and the copy stays at its starting value, false here
    // and 0 for the balance below.
    if (auth) Follow(auth->Connected());
    if (wallet) Follow(wallet->Credits());
}

std::shared_ptr<ModulesExampleClient> ModulesExampleClient::FromApp() {
    vantor::core::App* app = vantor::core::App::Core();
    if (!app) return nullptr;
    return std::make_shared<ModulesExampleClient>(app->GetModule<vantor::core::ICloudAuthentication>(),
                                                  app->GetModule<qorvane::wallet::IWalletManager>(),
                                                  app->GetModule<qorvane::progresstracker::IProgressTracker>(),
                                                  app->GetModule<vantor::core::ICloudScriptManager>());
}

// Resolves once the login has answered, even when it was refused; the outcome is read from
// Connected. Only an error of the login promise itself, or an absent login module, rejects.
IPromisePtr<> ModulesExampleClient::Reconnect() {
    auto auth = auth_.lock();
    if (!auth) return Missing("login");
    auto result = Promise<>::Create();
    std::weak_ptr<vantor::core::StatefulEvent<bool>> weak = connected_;
    auth->LoginWithDeviceId()
        ->Done([result, weak](vantor::core::CloudActionResult login) {
            // Set before the result resolves, so whoever waits on the promise already sees the new
            // state.
            if (auto connected = weak.lock()) connected->SetValue(login == vantor::core::CloudActionResult::Success);
            result->Resolve();
        })
        .Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

void ModulesExampleClient::OpenInterface() {
    platform::Log::Warning("No web-service client module is running: the progress window cannot open");
}

// Every path resolves the promise: an absent module, a failed call and an unexpected answer all
// give false, so callers need no error handler.
IPromisePtr<bool> ModulesExampleClient::SpendGlimmets(int amount) {
    auto cloud = cloud_.lock();
    if (!cloud) return Promise<bool>::Resolved(false);
    auto result = Promise<bool>::Create();
    // An amount of 1 gives the text {"amount":1}.
    const std::string args = "{\"amount\":" + std::to_string(amount) + "}";
    std::weak_ptr<qorvane::wallet::IWalletManager> weakWallet = wallet_;
    cloud->ExecuteRaw("SpendGlimmets", platform::json::Dom(args), true, false)
        ->Done([result, weakWallet](const vantor::core::RawCloudResult& raw) {
            bool spent = false;
            // The call counts as a spend only if it went through and its result is an object whose
            // "code" is the integer 200. A missing code, or the string "200", leaves spent false.
            if (raw.code == vantor::core::CloudScriptResponseCode::OK && raw.result && raw.result->is_object()) {
                auto code = raw.result->find("code");
                spent = code != raw.result->end() && code->is_number_integer() && code->get<int64_t>() == 200;
            }
            // The balance has changed on the server, so the wallet is asked to reload; a wallet
            // that is gone does not alter the answer.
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

OmbrixExampleClient::OmbrixExampleClient(std::shared_ptr<qorvane::ombrix::IOmbrixClient> client) : client_(client) {
    // Without a module the copies keep their starting values and each call takes its fallback.
    if (!client) return;
    Follow(client->Connected());
    Follow(client->Glimmets());
}

std::shared_ptr<OmbrixExampleClient> OmbrixExampleClient::FromApp() {
    vantor::core::App* app = vantor::core::App::Core();
    if (!app) return nullptr;
    auto client = app->GetModule<qorvane::ombrix::IOmbrixClient>();
    // Null makes Make go on to the client over the separate modules.
    return client ? std::make_shared<OmbrixExampleClient>(client) : nullptr;
}

IPromisePtr<> OmbrixExampleClient::Reconnect() {
    auto client = client_.lock();
    if (!client) return Missing("web-service client");
    // Not caught here: if the module throws instead of returning a promise, the caller gets the
    // exception.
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
    // An installed maker has the last word: its result is returned even if null, with no fall back
    // to the defaults.
    if (const Maker& maker = InstalledMaker()) return maker();
    if (auto client = OmbrixExampleClient::FromApp()) return client;
    return ModulesExampleClient::FromApp();
}

// An empty function tests false in Make, which is how passing null brings the defaults back.
void ExampleClientSource::Set(Maker maker) { InstalledMaker() = std::move(maker); }

}  // namespace qorvane::examples
