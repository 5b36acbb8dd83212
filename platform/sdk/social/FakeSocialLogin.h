#pragma once
// The recording fake of the social login for unit tests: Login calls wait until the test answers
// them (Answer), the current user is what the test sets, Logout calls are counted.
#include <vector>

#include "platform/sdk/social/ISocialLoginSdk.h"

namespace platform::sdk::social {

class FakeSocialLogin : public ISocialLoginSdk {
public:
    std::optional<SocialUser> user;
    int logins = 0;
    int logouts = 0;

    void Login(Done done) override {
        ++logins;
        pending_.push_back(std::move(done));
    }
    void Logout() override {
        ++logouts;
        user.reset();
    }
    std::optional<SocialUser> CurrentUser() const override { return user; }

    size_t Pending() const { return pending_.size(); }
    // Answers the oldest waiting Login; a successful answer becomes the current user.
    bool Answer(const SocialLoginResult& result) {
        if (pending_.empty()) return false;
        Done done = std::move(pending_.front());
        pending_.erase(pending_.begin());
        if (result.success) user = result.user;
        if (done) done(result);
        return true;
    }

private:
    std::vector<Done> pending_;
};

}  // namespace platform::sdk::social
