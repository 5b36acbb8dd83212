/*
 * Connects a Facebook login with the backend account. The access token comes from the
 * IFacebookProfile module: Login trades it for a backend login that is handed to `auth_`,
 * LinkAccount attaches it to the backend account, and UnlinkAccount undoes that. When no Facebook
 * profile is held, Login and LinkAccount first run the Facebook login and then start over with the
 * same promise. GetInitPromise has to run before them, since it finds the modules and the client.
 * Callbacks that use members check a weak reference to `alive_` first.
 */
#include "services/backend/social/PlayfabFacebookManager.h"

#include "kernel/app/IApp.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/device/DataFolder.h"
#include "platform/json/RecordBuilder.h"
#include "services/backend/ConfigurableModule.h"
#include "services/backend/IBackendSdk.h"
#include "services/backend/PlayfabAuthManager.h"

namespace qorvane::playfab {

namespace sdk = platform::sdk::backend;
using qorvane::core::FacebookAuthResult;
using qorvane::core::FacebookProfile;
using vantor::core::CloudActionResult;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;

namespace {

constexpr const char* kModuleNotFound = "IFacebookProfile Module not found";

// Invalid UTF-8 in an answer is replaced, not thrown on, so it does not stop a callback before its
// promise is settled.
std::string Dump(const sdk::Json& value) { return value.dump(-1, ' ', false, sdk::Json::error_handler_t::replace); }

std::exception_ptr Failure(const std::string& message) { return platform::MakeError<platform::Exception>(message); }

// The text of an exception_ptr can be read only by rethrowing it. A null pointer, or an exception
// not derived from std::exception, gives an empty string.
std::string MessageOf(const std::exception_ptr& failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "";
}

std::string PlatformName(platform::device::RuntimePlatform platform) {
    switch (platform) {
        case platform::device::RuntimePlatform::Android: return "Android";
        case platform::device::RuntimePlatform::Ios: return "Ios";
        case platform::device::RuntimePlatform::Desktop: break;
    }
    // Reached for Desktop and for a value outside the enum.
    return "Desktop";
}

}  // namespace

void PlayfabFacebookManager::Describe(platform::json::RecordBuilder<PlayfabFacebookManager>& record) {
    using vantor::core::DependsOnModules;
    // Only the backend login is marked as a dependency. The Facebook module may be absent, so the
    // login, link and unlink paths each check for it.
    record.Base<vantor::core::Module>().Interface<qorvane::core::IFacebookCloudAuthentication>().Mark(
        DependsOnModules::Key, DependsOnModules::Of<vantor::core::ICloudAuthentication>());
    DescribeConfigurable<PlayfabFacebookManager, PlayfabConfig>(record);
}

PlayfabFacebookManager::~PlayfabFacebookManager() = default;

// Without a module config a default one is returned, so LoginWith can read the title id unchecked.
std::shared_ptr<PlayfabConfig> PlayfabFacebookManager::Config() const {
    auto config = GetModuleConfig<PlayfabConfig>();
    return config ? config : std::make_shared<PlayfabConfig>();
}

void PlayfabFacebookManager::FLog(const std::string& message) { Log(message); }

void PlayfabFacebookManager::ModuleNotFound() { LogError("Cannot use Facebook. IFacebookProfile Module not found"); }

// Resolves even when modules or the client are missing; the methods check for them and report it
// when called.
IPromisePtr<> PlayfabFacebookManager::GetInitPromise() {
    auth_ = app ? app->GetModule<vantor::core::ICloudAuthentication>() : nullptr;
    facebook_ = app ? app->GetModule<qorvane::core::IFacebookProfile>() : nullptr;
    // A client that is already set is kept. Otherwise the login module's client comes first and
    // IBackendSdk is the fallback.
    if (!client_ && app) {
        if (auto playfab = std::dynamic_pointer_cast<PlayfabAuthManager>(auth_)) client_ = playfab->Client();
        if (!client_)
            if (auto backend = app->GetModule<IBackendSdk>()) client_ = backend->Client();
    }
    return Promise<>::Resolved();
}

// Reads the Facebook login from the backend profile, not from `facebook_`, so it can be null while
// the Facebook module holds a login.
std::shared_ptr<FacebookProfile> PlayfabFacebookManager::Profile() const {
    auto profile = auth_ ? auth_->Profile() : nullptr;
    return profile ? profile->FacebookProfile() : nullptr;
}

// Relies on a logged-in module having a profile, since the result of Profile() is dereferenced
// directly.
bool PlayfabFacebookManager::IsLinked() const {
    if (!auth_ || !auth_->LoggedIn()) return false;
    return auth_->Profile()->LinkedToFacebook();
}

IPromisePtr<CloudActionResult> PlayfabFacebookManager::Login() {
    auto promise = Promise<CloudActionResult>::Create();
    LoginWith(promise);
    return promise;
}

// With a Facebook profile at hand the token goes to the backend; without one the Facebook login
// runs and this method is called again. The promise is passed along, so the caller of Login waits
// on one object however many rounds it takes. A missing module or client resolves to UnknownError
// and does not reject.
void PlayfabFacebookManager::LoginWith(const PromisePtr<CloudActionResult>& promise) {
    if (!facebook_) {
        ModuleNotFound();
        promise->Resolve(CloudActionResult::UnknownError);
        return;
    }
    if (auto profile = facebook_->Profile()) {
        if (!client_ || !auth_) {
            promise->Resolve(CloudActionResult::UnknownError);
            return;
        }
        FLog("Logging to Facebook using access token...");
        sdk::LoginWithFacebookRequest request;
        request.AccessToken = profile->AccessToken;
        request.TitleId = Config()->TitleId();
        request.InfoRequestParameters = infoRequestParameters_;
        // The answer may come after this object is destroyed. Capturing `this` does not keep it
        // alive, so the lambdas test the weak reference before they touch a member.
        const std::weak_ptr<bool> alive = alive_;
        client_->LoginWithFacebook(
            request,
            [alive, this, promise](const sdk::LoginResult& result) {
                if (alive.expired()) return;
                FLog("Logged to Facebook. Getting player info...");
                // The promise is handed over to be settled there, so it is not resolved here. The
                // state check that follows counts on the rejection having happened before the call
                // returns.
                auth_->ProcessExternalLogin(result.InfoResultPayload, promise);
                // The payload was empty: the promise is rejected and nothing more happens.
                if (promise->CurrentState() == vantor::core::PromiseState::Rejected) return;
                onLogin_.Raise();
                // The login stands whether or not the device can be linked, so a failure is
                // dropped. On desktop LinkDevice always rejects, which makes this the normal case
                // there.
                LinkDevice()->Catch([](const std::exception_ptr&) {});
            },
            [alive, this, promise](const sdk::BackendError& error) {
                if (alive.expired()) return;
                FLog("Logging to Facebook using access token failed! " + error.message);
                // Backend errors all end in this one result; the message that tells them apart is
                // only logged.
                promise->Resolve(CloudActionResult::AccountNotFound);
            });
        return;
    }
    FLog("Facebook profile not found. Logging in...");
    facebook_->Login()
        ->Done([alive = std::weak_ptr<bool>(alive_), this, promise](const FacebookAuthResult& result) {
            if (alive.expired()) return;
            // Only the profile counts here, Success is not looked at. The next round reads the
            // profile from `facebook_` again, so the module has to hold it by then, or another
            // Facebook login starts.
            if (result.Profile) {
                FLog("Logged in to Facebook. Proceeding...");
                LoginWith(promise);
                return;
            }
            FLog("Logging to Facebook failed: " + result.Error);
            promise->Resolve(CloudActionResult::UnknownError);
        })
        .Catch([alive = std::weak_ptr<bool>(alive_), this, promise](const std::exception_ptr& e) {
            if (alive.expired()) return;
            FLog("Logging to Facebook failed: " + MessageOf(e));
            promise->Resolve(CloudActionResult::UnknownError);
        });
}

IPromisePtr<> PlayfabFacebookManager::LinkDevice() {
    if (!client_) return Promise<>::Rejected(Failure("Not connected"));
    // Created on first use and then kept; an identity that is already set is not replaced.
    if (!identity_)
        identity_ = std::make_shared<platform::device::DesktopDeviceIdentity>(platform::device::DataFolder::Path());
    auto result = Promise<>::Create();
    const std::weak_ptr<bool> alive = alive_;
    // Builds the error handler for one platform. `format` is held as a bare pointer until the
    // answer comes, so it must be a string literal; its {0} takes the error name, or the name of
    // the code when that is empty. The promise is rejected even when the manager is gone, since
    // only the log line needs it.
    auto fail = [alive, this, result](const char* format) {
        return [alive, this, result, format](const sdk::BackendError& error) {
            const std::string name = error.name.empty() ? sdk::ToName(error.code) : error.name;
            if (!alive.expired()) FLog(platform::Format(format, name));
            result->Reject(Failure(name));
        };
    };
    if (platform_.IsIos()) {
        client_->LinkIosDeviceId(
            sdk::LinkIosDeviceIdRequest{identity_->DeviceId(), identity_->DeviceModel(), identity_->OsText(), false},
            [alive, this, result](const sdk::EmptyResult& answer) {
                if (!alive.expired()) FLog("IOS device linked: " + Dump(sdk::Json(answer)));
                result->Resolve();
            },
            fail("IOS device linking failed: {0}"));
    } else if (platform_.IsAndroid()) {
        // The model comes before the id in this request, while the iOS one starts with the id.
        // Keep each order, as a mix-up could compile unnoticed.
        client_->LinkAndroidDeviceId(
            sdk::LinkAndroidDeviceIdRequest{identity_->DeviceModel(), identity_->DeviceId(), identity_->OsText(),
                                            false},
            [alive, this, result](const sdk::EmptyResult& answer) {
                if (!alive.expired()) FLog("Android device linked: " + Dump(sdk::Json(answer)));
                result->Resolve();
            },
            fail("Android device linking failed: {0}"));
    } else {
        // Nothing is sent on desktop: the promise is already rejected when it is returned, with
        // "Desktop" in the message.
        result->Reject(Failure(platform::Format("PLAYFAB: {0} platform not supported for linking device id.",
                                                PlatformName(platform_.platform))));
    }
    return result;
}

IPromisePtr<std::shared_ptr<FacebookProfile>> PlayfabFacebookManager::LinkAccount() {
    FLog("Trying to link Facebook account...");
    auto promise = Promise<std::shared_ptr<FacebookProfile>>::Create();
    LinkWith(promise);
    return promise;
}

// Goes from the Facebook profile to the backend login check to the link request. Unlike LoginWith,
// which resolves with a result code, failures here reject the promise. A round without a profile
// runs the Facebook login and calls this method again.
void PlayfabFacebookManager::LinkWith(const PromisePtr<std::shared_ptr<FacebookProfile>>& promise) {
    if (!facebook_) {
        ModuleNotFound();
        promise->Reject(Failure(kModuleNotFound));
        return;
    }
    auto profile = facebook_->Profile();
    if (!profile) {
        facebook_->Login()
            ->Done([alive = std::weak_ptr<bool>(alive_), this, promise](const FacebookAuthResult& result) {
                if (alive.expired()) return;
                // Stricter than LoginWith: a result with a profile but without Success is rejected
                // too, with an empty message.
                if (result.Success && result.Profile)
                    LinkWith(promise);
                else
                    promise->Reject(Failure(""));
            })
            .Catch([promise](const std::exception_ptr& e) { promise->Reject(e); });
        return;
    }
    if (!auth_ || !client_) {
        promise->Reject(Failure("Not connected"));
        return;
    }
    const std::weak_ptr<bool> alive = alive_;
    auth_->CheckLogin(
        [alive, this, promise] {
            if (alive.expired()) return;
            // Read again because the Facebook login may have ended while the backend login was
            // being checked.
            auto current = facebook_->Profile();
            if (!current) {
                promise->Reject(Failure(""));
                return;
            }
            // `current` is captured as well, so the profile that is linked and returned is the one
            // whose token was sent, even if the module holds another by then.
            client_->LinkFacebookAccount(
                sdk::LinkFacebookAccountRequest{current->AccessToken, false},
                [alive, this, promise, current](const sdk::EmptyResult& answer) {
                    if (alive.expired()) return;
                    FLog("Facebook account linked: " + Dump(sdk::Json(answer)));
                    // The held backend profile is changed before the promise resolves, because
                    // Profile and IsLinked read from it.
                    if (auto held = auth_->Profile()) held->LinkFacebookProfile(current);
                    promise->Resolve(current);
                },
                [alive, this, promise](const sdk::BackendError& error) {
                    if (!alive.expired()) FLog("Facebook account linking failed: " + error.message);
                    promise->Reject(Failure(error.message));
                });
        },
        [promise](std::exception_ptr e) { promise->Reject(e); });
}

// Nothing is sent until the module, the connection, the link and the client have been checked in
// that order; a failed check returns a rejected promise at once.
IPromisePtr<> PlayfabFacebookManager::UnlinkAccount() {
    if (!facebook_) {
        ModuleNotFound();
        return Promise<>::Rejected(Failure(kModuleNotFound));
    }
    if (!auth_ || !auth_->Connected().Value())
        return Promise<>::Rejected(Failure("Cannot unlink facebook account! Not connected!"));
    if (!IsLinked()) return Promise<>::Rejected(Failure("Facebook account not linked!"));
    if (!client_) return Promise<>::Rejected(Failure("Not connected"));
    FLog("Trying to unlink Facebook account...");
    auto result = Promise<>::Create();
    const std::weak_ptr<bool> alive = alive_;
    client_->UnlinkFacebookAccount(
        {},
        [alive, this, result](const sdk::EmptyResult&) {
            if (!alive.expired()) {
                // The link and the Facebook login are dropped before Resolve, so whoever waits on
                // the promise finds the local state already changed.
                if (auto held = auth_->Profile()) held->UnlinkFacebookProfile();
                if (facebook_) facebook_->Logout();
            }
            result->Resolve();
            // Checked a second time, because handlers run by Resolve may have destroyed the
            // manager.
            if (!alive.expired()) FLog("Facebook account unlinked!");
        },
        [alive, this, result](const sdk::BackendError& error) {
            // Uses no member, so the caller gets the error even when the manager is gone.
            result->Reject(Failure(error.message));
            if (!alive.expired()) FLog("Error trying to unlink Facebook account! " + error.message);
        });
    return result;
}

}  // namespace qorvane::playfab
