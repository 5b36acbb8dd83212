#pragma once
// The backend login as the rest of the system sees it: whether a player profile is held (from the
// save or a login), the live connection flag, logging in, renaming, logging out and the player's page.
//
// Events are raised on the main thread; `OnLogin` runs after the profile is stored and before
// `Connected` turns true, so its handlers see the old connection value.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "assets/values/IStatefulEvent.h"
#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "platform/base/Event.h"
#include "platform/gfx/Image.h"
#include "services/backend/CloudTypes.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

using Texture = platform::gfx::Image;

// The held player profile.
class ICloudProfile {
public:
    virtual ~ICloudProfile() = default;
    // The backend's player id; none when the payload or its player profile is missing.
    virtual std::optional<std::string> Id() const = 0;
    // None when the payload has no player profile ("" is a name, an empty one).
    virtual std::optional<std::string> DisplayName() const = 0;
    // The avatar picture; pending for good when the profile names no avatar address or the download
    // fails.
    virtual IPromisePtr<std::shared_ptr<Texture>> Avatar() const = 0;
    virtual bool LinkedToFacebook() const = 0;
};

class ICloudAuthentication : public virtual IModule {
public:
    static void Describe(platform::json::RecordBuilder<ICloudAuthentication>& record);

    using ProfileEvent = platform::Event<std::shared_ptr<ICloudProfile>>;

    virtual const std::string& Host() const = 0;
    virtual platform::Event<>& OnLogin() = 0;
    virtual platform::Event<>& OnLoginAttempt() = 0;
    virtual platform::Event<>& OnLogout() = 0;
    virtual platform::Event<>& OnUserOpenedWebInterface() = 0;
    virtual ProfileEvent& OnProfileChanged() = 0;

    virtual bool LoggedIn() const = 0;
    virtual IStatefulEvent<bool>& Connected() = 0;
    // Rejects "Not connected" without a request while not connected; backend errors give UnknownError.
    virtual IPromisePtr<SetDisplayNameResult> SetDisplayName(const std::string& name) = 0;
    virtual std::shared_ptr<ICloudProfile> Profile() const = 0;
    // Success at once when a profile is held, the connection is up and the backend client is logged
    // in; else LoginWithDeviceId().
    virtual IPromisePtr<CloudActionResult> Login() = 0;
    // Always logs in anew; resolves Timeout after 5 s of unscaled time without an answer (a later
    // answer is still processed). Rejects only "PLAYFAB: Empty payload!".
    virtual IPromisePtr<CloudActionResult> LoginWithDeviceId() = 0;
    // Runs `callback` once logged in and connected (logging in first when needed); a login that ends
    // otherwise calls `reject` with the result's name, or with the login's failure.
    virtual void CheckLogin(std::function<void()> callback, std::function<void(std::exception_ptr)> reject) = 0;
    virtual void Logout() = 0;
    virtual void NotifyAboutDisconnect() = 0;
    virtual void OpenWebInterface() = 0;
    virtual const std::string& LoggedInCustomId() const = 0;
    // The config's title id, trimmed; throws when it is empty.
    virtual std::string TitleId() const = 0;
};

}  // namespace vantor::core

template <>
struct platform::reflect::TypeName<vantor::core::ICloudAuthentication>
    : vantor::core::FixedTypeName<"Vantor.Core.ICloudAuthentication", "Vantor.Core"> {};
