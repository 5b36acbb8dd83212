/*
 * Holds the login state in public fields that the getters hand back, so a test arranges an account
 * by assigning to them. LogIn is the only method that changes this state and tells listeners about
 * it. Attempts by the code under test have no effect: Login and SetDisplayName resolve at once
 * with UnknownError, and Logout does nothing, so a login happens only when the test decides.
 */
#pragma once
// A backend login for tests: the test sets whether it is logged in, its custom id and title id
// (an empty title id throws as the real one does), and raises OnLogin by hand.
#include <memory>
#include <stdexcept>
#include <string>

#include "assets/values/StatefulEvent.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "services/backend/ICloudAuthentication.h"

namespace offerwalltest {

using vantor::core::CloudActionResult;
using vantor::core::SetDisplayNameResult;

class FakeCloudAuthentication : public vantor::core::Module, public vantor::core::ICloudAuthentication {
public:
    // Setting this directly raises no event, which gives a test an account that was logged in
    // before anyone subscribed.
    bool loggedIn = false;
    std::string customId;
    std::string titleId = "tessary";
    std::string host = "localhost";
    platform::Event<> onLogin, onLoginAttempt, onLogout, onWeb;
    ProfileEvent onProfileChanged;
    vantor::core::StatefulEvent<bool> connected{false};

    // Logs in as `id` and raises OnLogin.
    void LogIn(const std::string& id) {
        // The fields are set before the event, so a handler that asks for LoggedIn or
        // LoggedInCustomId gets the new values. Connected turns true only after OnLogin has been
        // raised.
        loggedIn = true;
        customId = id;
        onLogin.Raise();
        connected.SetValue(true);
    }

    const std::string& Host() const override { return host; }
    platform::Event<>& OnLogin() override { return onLogin; }
    platform::Event<>& OnLoginAttempt() override { return onLoginAttempt; }
    platform::Event<>& OnLogout() override { return onLogout; }
    platform::Event<>& OnUserOpenedWebInterface() override { return onWeb; }
    ProfileEvent& OnProfileChanged() override { return onProfileChanged; }
    bool LoggedIn() const override { return loggedIn; }
    vantor::core::IStatefulEvent<bool>& Connected() override { return connected; }
    vantor::core::IPromisePtr<SetDisplayNameResult> SetDisplayName(const std::string&) override {
        return vantor::core::Promise<SetDisplayNameResult>::Resolved(SetDisplayNameResult::UnknownError);
    }
    // Stays null even after LogIn.
    std::shared_ptr<vantor::core::ICloudProfile> Profile() const override { return nullptr; }
    vantor::core::IPromisePtr<CloudActionResult> Login() override {
        return vantor::core::Promise<CloudActionResult>::Resolved(CloudActionResult::UnknownError);
    }
    vantor::core::IPromisePtr<CloudActionResult> LoginWithDeviceId() override { return Login(); }
    // Neither callback is called, so code that waits for one of them does not go on.
    void CheckLogin(std::function<void()>, std::function<void(std::exception_ptr)>) override {}
    void Logout() override {}
    void NotifyAboutDisconnect() override {}
    void OpenWebInterface() override {}
    const std::string& LoggedInCustomId() const override { return customId; }
    std::string TitleId() const override {
        if (titleId.empty()) throw std::invalid_argument("No Title Id specified");
        return titleId;
    }
};

}  // namespace offerwalltest
