#pragma once
// The social network's login SDK as the game sees it: sign in (the network gives the player's id,
// name and an access token the backend checks), the current user, sign out. Answers come later on
// the main thread, never inside the call. The access token is a secret: never logged or shown.
#include <functional>
#include <optional>
#include <string>

namespace platform::sdk::social {

struct SocialUser {
    std::string id;
    std::string name;
    std::string accessToken;
    std::string email;
    // The picture's address ("" for none).
    std::string pictureUrl;
};

struct SocialLoginResult {
    bool success = false;
    // The player closed the sign-in without signing in.
    bool cancelled = false;
    std::string error;
    std::optional<SocialUser> user;
};

class ISocialLoginSdk {
public:
    using Done = std::function<void(const SocialLoginResult&)>;
    virtual ~ISocialLoginSdk() = default;

    // Signs in; `done` runs once, later. A sign-in while one is under way fails at once (later).
    virtual void Login(Done done) = 0;
    virtual void Logout() = 0;
    virtual std::optional<SocialUser> CurrentUser() const = 0;
};

}  // namespace platform::sdk::social
