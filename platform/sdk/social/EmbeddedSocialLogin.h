#pragma once
// The social login that works on one machine: the player types a name (the prompt, a window of the
// game's UI), and the social directory (the embedded backend server's) signs that name in and
// gives its id and a fresh access token.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/social/ISocialLoginSdk.h"

namespace platform::sdk::social {

class EmbeddedSocialLogin : public ISocialLoginSdk {
public:
    // Asks the player for a name; `answer` gets it, or nothing when the player declined.
    using Prompt = std::function<void(std::function<void(std::optional<std::string> name)> answer)>;
    // Signs a name in; throws for a refused name.
    using Directory = std::function<SocialUser(const std::string& name)>;
    // Runs an action on a later frame of the main thread.
    using Defer = std::function<void(std::function<void()>)>;

    EmbeddedSocialLogin(Prompt prompt, Directory directory, Defer defer);
    ~EmbeddedSocialLogin() override;

    void Login(Done done) override;
    void Logout() override { user_.reset(); }
    std::optional<SocialUser> CurrentUser() const override { return user_; }

private:
    void Finish(Done done, SocialLoginResult result);

    Prompt prompt_;
    Directory directory_;
    Defer defer_;
    std::optional<SocialUser> user_;
    bool signingIn_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::sdk::social
