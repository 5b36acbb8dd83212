#pragma once
// The backend SDK as the game's modules see it: one client per install, a session after a login,
// and one call per backend operation with plain request and answer records (BackendModels.h).
//
// Every answer comes later, on the main thread, never inside the call: exactly one of the two
// callbacks runs, once (either may be empty). A call whose answer is lost (a transport that gives
// up) reports ServiceUnavailable (1123). Calls other than the logins need a session; without one
// they answer NotAuthenticated later, except the two function calls, which refuse synchronously.
#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/backend/BackendError.h"
#include "platform/sdk/backend/BackendModels.h"
#include "platform/sdk/backend/LeaderboardModels.h"
#include "platform/sdk/backend/SocialModels.h"

namespace platform::sdk::backend {

template <class R>
using OnOk = std::function<void(const R&)>;
using OnErr = std::function<void(const BackendError&)>;

// The synchronous refusal of a function call made without a logged-in player.
inline constexpr const char* kNotLoggedInRefusal = "Must be logged in to call this method";

class IBackendClient {
public:
    virtual ~IBackendClient() = default;

    // The title the logins go to when their request names none.
    virtual void SetTitleId(std::string titleId) = 0;
    virtual std::string TitleId() const = 0;
    // Whether a login succeeded and the session has not been forgotten since.
    virtual bool IsClientLoggedIn() const = 0;
    // Drops the session; answers still under way arrive, but later calls need a new login.
    virtual void ForgetAllCredentials() = 0;

    virtual void LoginWithCustomId(const LoginWithCustomIdRequest& request, OnOk<LoginResult> ok, OnErr err) = 0;
    virtual void LinkCustomId(const LinkCustomIdRequest& request, OnOk<EmptyResult> ok, OnErr err) = 0;
    virtual void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                            OnOk<UpdateUserTitleDisplayNameResult> ok, OnErr err) = 0;
    virtual void GetPlayerProfile(const GetPlayerProfileRequest& request, OnOk<GetPlayerProfileResult> ok,
                                  OnErr err) = 0;
    virtual void GetTitleData(const GetTitleDataRequest& request, OnOk<GetTitleDataResult> ok, OnErr err) = 0;
    virtual void GetUserData(const GetUserDataRequest& request, OnOk<GetUserDataResult> ok, OnErr err) = 0;
    virtual void UpdateUserData(const UpdateUserDataRequest& request, OnOk<UpdateUserDataResult> ok, OnErr err) = 0;
    virtual void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request, OnOk<EmptyResult> ok,
                                        OnErr err) = 0;
    virtual void GetPlayerStatistics(const GetPlayerStatisticsRequest& request, OnOk<GetPlayerStatisticsResult> ok,
                                     OnErr err) = 0;

    // Leaderboards, one per statistic.
    virtual void GetLeaderboard(const GetLeaderboardRequest& request, OnOk<GetLeaderboardResult> ok, OnErr err) = 0;
    virtual void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                            OnOk<GetLeaderboardResult> ok, OnErr err) = 0;
    virtual void GetFriendLeaderboard(const GetFriendLeaderboardRequest& request, OnOk<GetLeaderboardResult> ok,
                                      OnErr err) = 0;

    // The social account (a login that, like the custom-id login, starts a session) and device links.
    virtual void LoginWithFacebook(const LoginWithFacebookRequest& request, OnOk<LoginResult> ok, OnErr err) = 0;
    virtual void LinkFacebookAccount(const LinkFacebookAccountRequest& request, OnOk<EmptyResult> ok, OnErr err) = 0;
    virtual void UnlinkFacebookAccount(const UnlinkFacebookAccountRequest& request, OnOk<EmptyResult> ok,
                                       OnErr err) = 0;
    virtual void LinkAndroidDeviceId(const LinkAndroidDeviceIdRequest& request, OnOk<EmptyResult> ok, OnErr err) = 0;
    virtual void LinkIosDeviceId(const LinkIosDeviceIdRequest& request, OnOk<EmptyResult> ok, OnErr err) = 0;

    // Runs a named function (the current API). Without a logged-in player nothing is sent, no
    // callback runs and the refusal's message is returned; otherwise nullopt.
    virtual std::optional<std::string> ExecuteFunction(const ExecuteFunctionRequest& request,
                                                       OnOk<FunctionCallResult> ok, OnErr err) = 0;
    // The legacy cloud-script call, with the same refusal.
    virtual std::optional<std::string> ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                                          OnOk<FunctionCallResult> ok, OnErr err) = 0;
};

}  // namespace platform::sdk::backend
