/*
 * Signs a player in through a social-login SDK and keeps the resulting profile for the rest of the
 * game. Initialization comes first: it builds the embedded SDK unless the host has set one, and
 * picks up a user the SDK already knows. A login then goes from the name prompt to the backend's
 * directory, and the answer becomes the stored profile, the promise's result and the login event.
 * A shared alive token lets late callbacks notice that the module is gone.
 */
#include "services/backend/social/SocialLoginModule.h"

#include "assets/net/INetworkManager.h"
#include "kernel/app/IApp.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/json/RecordBuilder.h"
#include "platform/sdk/backend/EmbeddedBackendServer.h"
#include "platform/sdk/social/EmbeddedSocialLogin.h"
#include "services/backend/BackendModule.h"
#include "services/backend/ConfigurableModule.h"
#include "ui/standard/EnterTextWindow.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/WindowLink.h"

namespace qorvane::playfab {

namespace social = platform::sdk::social;
using qorvane::core::FacebookAuthResult;
using qorvane::core::FacebookProfile;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

void SocialLoginConfig::Describe(platform::json::RecordBuilder<SocialLoginConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("signInWindow", &SocialLoginConfig::signInWindow)
        .Field("titleKey", &SocialLoginConfig::titleKey);
}

void SocialLoginModule::Describe(platform::json::RecordBuilder<SocialLoginModule>& record) {
    record.Base<vantor::core::Module>().Interface<qorvane::core::IFacebookProfile>();
    DescribeConfigurable<SocialLoginModule, SocialLoginConfig>(record);
}

SocialLoginModule::~SocialLoginModule() = default;

// Builds the SDK from three callbacks: one asks for a name, one turns the name into an account,
// one postpones work through the timer. They hold the host, the config and the alive token rather
// than the module itself, so none of them reads a member of a destroyed module.
std::shared_ptr<social::ISocialLoginSdk> SocialLoginModule::MakeEmbeddedSdk() {
    auto config = GetModuleConfig<SocialLoginConfig>();
    // A default config has no signInWindow, so without a configured one the prompt answers with no
    // name at once.
    if (!config) config = std::make_shared<SocialLoginConfig>();
    // Stays null when the backend module is absent or runs no embedded server; the directory is
    // then left empty.
    platform::sdk::backend::EmbeddedBackendServer* server = nullptr;
    if (auto backend = app ? std::dynamic_pointer_cast<BackendModule>(app->GetModule<IBackendSdk>()) : nullptr)
        server = backend->Server();
    vantor::core::IApp* host = app;
    const std::weak_ptr<bool> alive = alive_;
    auto prompt = [host, config, alive](std::function<void(std::optional<std::string>)> answer) {
        vantor::core::IWindowsManager* windows = host ? host->Windows() : nullptr;
        // Each path of the prompt has to call answer, here with no name, or the login waiting for
        // it would not finish.
        if (alive.expired() || !windows || !config->signInWindow) {
            answer(std::nullopt);
            return;
        }
        vantor::utils::ui::EnterTextArgs args;
        args.titleKey = config->titleKey;
        // Names of 1 to 24 characters are accepted.
        args.characherLimit = 24;
        args.minCharsAmount = 1;
        windows
            ->Show<vantor::utils::ui::EnterTextWindow, vantor::utils::ui::EnterTextArgs, std::string>(
                args, config->signInWindow.get())
            ->Done([answer](const std::string& name) { answer(name); })
            .Catch([answer](const std::exception_ptr&) { answer(std::nullopt); });
    };
    social::EmbeddedSocialLogin::Directory directory;
    if (server)
        directory = [server](const std::string& name) {
            auto account = server->SocialSignIn(name);
            return social::SocialUser{account.id, account.name, account.accessToken, "", ""};
        };
    auto defer = [host](std::function<void()> action) {
        vantor::core::ITimer* timer = host ? host->Timer() : nullptr;
        if (!timer) return;
        timer->WaitForMainThread()->Done([action] { action(); });
    };
    return std::make_shared<social::EmbeddedSocialLogin>(prompt, directory, defer);
}

IPromisePtr<> SocialLoginModule::GetInitPromise() {
    // An SDK given through SetSdk before this point is kept; the embedded one is only the
    // fallback.
    if (!sdk_) sdk_ = MakeEmbeddedSdk();
    // A user remembered by the SDK fills the profile without raising OnLogin, since nobody has
    // just logged in.
    if (auto user = sdk_->CurrentUser()) profile_ = Adopt(*user);
    return Promise<>::Resolved();
}

// Converts the SDK's user into the profile type. Name and email are known already, so their
// promises start resolved; the avatar's resolves when its download finishes, and stays pending
// without a picture URL or a network manager.
std::shared_ptr<FacebookProfile> SocialLoginModule::Adopt(const social::SocialUser& user) {
    auto profile = std::make_shared<FacebookProfile>();
    profile->AccessToken = user.accessToken;
    profile->Id = user.id;
    profile->Name = Promise<std::string>::Resolved(user.name);
    profile->Email = Promise<std::string>::Resolved(user.email);
    auto avatar = Promise<std::shared_ptr<platform::gfx::Image>>::Create();
    if (!user.pictureUrl.empty())
        if (vantor::core::INetworkManager* net = app ? app->Net() : nullptr)
            net->DownloadImage(user.pictureUrl)->Done([avatar](const std::shared_ptr<platform::gfx::Image>& image) {
                avatar->Resolve(image);
            });
    profile->Avatar = avatar;
    return profile;
}

IPromisePtr<FacebookAuthResult> SocialLoginModule::Login() {
    auto result = Promise<FacebookAuthResult>::Create();
    // Login before GetInitPromise, with no SDK set, gives a failed result instead of a rejected
    // promise.
    if (!sdk_) {
        result->Resolve(FacebookAuthResult{"The social login is not started", false, nullptr});
        return result;
    }
    sdk_->Login([alive = std::weak_ptr<bool>(alive_), this, result](const social::SocialLoginResult& answer) {
        // The alive test comes first because the captured this may be used only while the token
        // lives. An empty SDK error is replaced with a general text so that the caller has
        // something to show.
        if (alive.expired() || !answer.success || !answer.user) {
            result->Resolve(FacebookAuthResult{answer.error.empty() ? "Sign-in failed" : answer.error, false, nullptr});
            return;
        }
        // The profile is stored before the promise resolves and the event is raised, so listeners
        // of both that read Profile() find the new user.
        profile_ = Adopt(*answer.user);
        result->Resolve(FacebookAuthResult{"", true, profile_});
        onLogin_.Raise(profile_);
    });
    return result;
}

void SocialLoginModule::Logout() {
    if (sdk_) sdk_->Logout();
    profile_.reset();
}

}  // namespace qorvane::playfab
