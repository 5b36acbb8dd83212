#pragma once
// The social network's side of a login (IFacebookProfile) over the social-login SDK. Its default
// SDK is the embedded one: a sign-in window of the game's UI (the text-entry window behind the
// config's `signInWindow` link) asks the player for a name, and the embedded backend's social
// directory signs that name in. Over an http backend there is no directory: the login fails with
// a clear error unless the host gives an SDK.
#include <memory>
#include <string_view>

#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/sdk/social/ISocialLoginSdk.h"
#include "services/backend/social/IFacebookProfile.h"

namespace vantor::core {
class WindowLink;
}

namespace qorvane::playfab {

class SocialLoginConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.SocialLoginConfig";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static void Describe(platform::json::RecordBuilder<SocialLoginConfig>& record);

    // The text-entry window that asks for the name.
    std::shared_ptr<vantor::core::WindowLink> signInWindow;
    std::string titleKey = "#social_sign_in";
};

class SocialLoginModule : public vantor::core::Module, public qorvane::core::IFacebookProfile {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.SocialLoginModule";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static void Describe(platform::json::RecordBuilder<SocialLoginModule>& record);

    using Module::Module;
    ~SocialLoginModule() override;

    vantor::core::IPromisePtr<> GetInitPromise() override;

    platform::Event<std::shared_ptr<qorvane::core::FacebookProfile>>& OnLogin() override { return onLogin_; }
    std::shared_ptr<qorvane::core::FacebookProfile> Profile() const override { return profile_; }
    vantor::core::IPromisePtr<qorvane::core::FacebookAuthResult> Login() override;
    void Logout() override;

    // The SDK to use instead of the embedded one (tests, other hosts).
    void SetSdk(std::shared_ptr<platform::sdk::social::ISocialLoginSdk> sdk) { sdk_ = std::move(sdk); }

private:
    std::shared_ptr<qorvane::core::FacebookProfile> Adopt(const platform::sdk::social::SocialUser& user);
    std::shared_ptr<platform::sdk::social::ISocialLoginSdk> MakeEmbeddedSdk();

    std::shared_ptr<platform::sdk::social::ISocialLoginSdk> sdk_;
    std::shared_ptr<qorvane::core::FacebookProfile> profile_;
    platform::Event<std::shared_ptr<qorvane::core::FacebookProfile>> onLogin_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::playfab
