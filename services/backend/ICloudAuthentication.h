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
#include "services/backend/social/FacebookTypes.h"
#include "platform/sdk/backend/BackendModels.h"
#include "services/backend/cloudsave/ICloudSave.h"
#include "assets/save/ISaveStorage.h"
#include "platform/base/Errors.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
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
    // Whether the payload names a linked social account (a non-empty id).
    virtual bool LinkedToFacebook() const = 0;
    // The held social login; else, when linked, one whose name is the saved full name (kept from
    // then on); else none.
    virtual std::shared_ptr<qorvane::core::FacebookProfile> FacebookProfile() const = 0;
    // Holds the login and names its account in the payload (the name once it is known). Nothing is
    // saved: the saved record changes with the next processed login.
    virtual void LinkFacebookProfile(std::shared_ptr<qorvane::core::FacebookProfile> profile) = 0;
    virtual void UnlinkFacebookProfile() = 0;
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
    // Adopts the payload of another login (a social one) into `promise`: stores and saves the
    // profile, raises OnLogin and resolves Success; none rejects "PLAYFAB: Empty payload!".
    virtual void ProcessExternalLogin(std::optional<platform::sdk::backend::CombinedInfoPayload> payload,
                                      const PromisePtr<CloudActionResult>& promise);

    // ---- the player's user data and the cloud copy of a save record ----
    // (A login without user data, such as a test double, keeps the defaults: every operation rejects
    // "PLAYFAB: Not logged in" and there is no local store.)
    static constexpr const char* kSaveDataKey = "save_data";
    static constexpr const char* kNotLoggedIn = "PLAYFAB: Not logged in";
    static constexpr const char* kEmptySaveData = "PLAYFAB: parse Playfab save data";

    // Stores one entry of the logged-in player (private: only the player and the title's own
    // functions read it); rejects with the backend's message.
    virtual IPromisePtr<> UploadData(const std::string& key, const std::string& data);
    // Reads one entry of the logged-in player; an absent entry rejects "Cannot get data with key "
    // + key (a KeyNotFoundException).
    virtual IPromisePtr<std::string> GetData(const std::string& key);
    // Reads "save_data" as a new record of `type`.
    virtual IPromisePtr<std::shared_ptr<ICloudSave>> DownloadSaveData(const CloudSaveType& type);
    // The local save the fresh-install rule keeps its record in (none: the rule keeps nothing).
    virtual ISaveStorage* CloudSaveStorage() const { return nullptr; }

    template <typename T>
    IPromisePtr<std::shared_ptr<T>> DownloadSaveData() {
        auto result = Promise<std::shared_ptr<T>>::Create();
        DownloadSaveData(CloudSaveType::Of<T>())
            ->Done([result](const std::shared_ptr<ICloudSave>& save) {
                result->Resolve(std::dynamic_pointer_cast<T>(save));
            })
            .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
        return result;
    }

    template <typename T>
    IPromisePtr<> UploadSaveData(const T& data) {
        if (!LoggedIn())
            return Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>(kNotLoggedIn));
        return UploadData(kSaveDataKey, platform::json::Json::Dump(platform::json::ToPlainJson(data)));
    }

    // The fresh-install rule: the local record when one exists (or the login fails); else, on a
    // fresh install, the cloud copy when the backend holds one, and otherwise the new local record,
    // uploaded only when the backend holds no copy at all (a failed or unreadable download never
    // replaces the cloud copy). Never rejects.
    template <typename T>
    IPromisePtr<std::shared_ptr<T>> GetSaveData(std::function<std::shared_ptr<T>()> defaultSaveData) {
        ISaveStorage* storage = CloudSaveStorage();
        std::shared_ptr<T> local;
        bool created = false;
        if (storage && storage->Exists<T>()) local = storage->Load<T>();
        if (!local) {
            local = defaultSaveData ? defaultSaveData() : std::make_shared<T>();
            created = true;
            if (storage) storage->Save<T>(local);
        }
        auto result = Promise<std::shared_ptr<T>>::Create();
        Login()
            ->Done([this, result, local, created](CloudActionResult login) {
                if (login != CloudActionResult::Success || !created) {
                    result->Resolve(local);
                    return;
                }
                DownloadSaveData<T>()
                    ->Done([result](const std::shared_ptr<T>& cloud) { result->Resolve(cloud); })
                    .Catch([this, result, local](const std::exception_ptr& e) {
                        if (IsAbsentSaveData(e)) UploadSaveData<T>(*local)->Catch([](const std::exception_ptr&) {});
                        result->Resolve(local);
                    });
            })
            .Catch([result, local](const std::exception_ptr&) { result->Resolve(local); });
        return result;
    }

    // Whether a download failed because the backend holds no cloud copy (no entry, or an empty one).
    static bool IsAbsentSaveData(const std::exception_ptr& failure);
};

}  // namespace vantor::core

template <>
struct platform::reflect::TypeName<vantor::core::ICloudAuthentication>
    : vantor::core::FixedTypeName<"Vantor.Core.ICloudAuthentication", "Vantor.Core"> {};
