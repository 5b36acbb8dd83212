/*
 * Signs a player in with two supplied functions: the prompt yields a name and the directory turns
 * it into a user. Finish stores a successful user and defers the answer, while signingIn_ keeps a
 * second prompt from opening.
 */
#include "platform/sdk/social/EmbeddedSocialLogin.h"

#include <exception>

namespace platform::sdk::social {

EmbeddedSocialLogin::EmbeddedSocialLogin(Prompt prompt, Directory directory, Defer defer)
    : prompt_(std::move(prompt)), directory_(std::move(directory)), defer_(std::move(defer)) {}

EmbeddedSocialLogin::~EmbeddedSocialLogin() = default;

void EmbeddedSocialLogin::Finish(Done done, SocialLoginResult result) {
    // The user is stored at once, so CurrentUser changes before `done` runs. A failed sign-in
    // keeps the previous user.
    if (result.success) user_ = result.user;
    defer_([alive = std::weak_ptr<bool>(alive_), done = std::move(done), result = std::move(result)] {
        if (!alive.expired() && done) done(result);
    });
}

void EmbeddedSocialLogin::Login(Done done) {
    if (signingIn_) {
        Finish(std::move(done), SocialLoginResult{false, false, "A sign-in is already under way", std::nullopt});
        return;
    }
    if (!prompt_ || !directory_) {
        Finish(std::move(done), SocialLoginResult{false, false, "The social sign-in is not available", std::nullopt});
        return;
    }
    signingIn_ = true;
    prompt_([alive = std::weak_ptr<bool>(alive_), this, done = std::move(done)](std::optional<std::string> name) {
        // The prompt may answer after this object is gone, so this comes before any member is
        // touched.
        if (alive.expired()) return;
        signingIn_ = false;
        if (!name) {
            Finish(done, SocialLoginResult{false, true, "Sign-in cancelled", std::nullopt});
            return;
        }
        try {
            Finish(done, SocialLoginResult{true, false, "", directory_(*name)});
        } catch (const std::exception& e) {
            // A refused name becomes a failed result carrying the exception's text.
            Finish(done, SocialLoginResult{false, false, e.what(), std::nullopt});
        }
    });
}

}  // namespace platform::sdk::social
