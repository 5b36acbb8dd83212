#pragma once
// The typed calls of IBackendClient over one generic step: a call name and the request as JSON
// out, the answer's JSON (or an error) back. The transports (embedded, HTTP) and the recording fake
// implement only Send. The base keeps the title id and the session: a login that succeeds keeps
// the answer's `SessionTicket`, ForgetAllCredentials drops it. An answer that does not read as the
// call's record reports InvalidResponse.
#include <optional>
#include <string>

#include "platform/sdk/backend/IBackendClient.h"

namespace platform::sdk::backend {

// What a transport hands back for one call: the answer's data, or an error.
struct CallOutcome {
    Json data;
    std::optional<BackendError> error;

    static CallOutcome Ok(Json value) { return {std::move(value), std::nullopt}; }
    static CallOutcome Fail(BackendError e) { return {Json(), std::move(e)}; }
};

class JsonBackendClient : public IBackendClient {
public:
    using Reply = std::function<void(CallOutcome)>;

    void SetTitleId(std::string titleId) override { titleId_ = std::move(titleId); }
    std::string TitleId() const override { return titleId_; }
    bool IsClientLoggedIn() const override { return !session_.empty(); }
    void ForgetAllCredentials() override { session_.clear(); }

    void LoginWithCustomId(const LoginWithCustomIdRequest& request, OnOk<LoginResult> ok, OnErr err) override;
    void LinkCustomId(const LinkCustomIdRequest& request, OnOk<EmptyResult> ok, OnErr err) override;
    void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                    OnOk<UpdateUserTitleDisplayNameResult> ok, OnErr err) override;
    void GetPlayerProfile(const GetPlayerProfileRequest& request, OnOk<GetPlayerProfileResult> ok, OnErr err) override;
    void GetTitleData(const GetTitleDataRequest& request, OnOk<GetTitleDataResult> ok, OnErr err) override;
    void GetUserData(const GetUserDataRequest& request, OnOk<GetUserDataResult> ok, OnErr err) override;
    void UpdateUserData(const UpdateUserDataRequest& request, OnOk<UpdateUserDataResult> ok, OnErr err) override;
    void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request, OnOk<EmptyResult> ok, OnErr err) override;
    void GetPlayerStatistics(const GetPlayerStatisticsRequest& request, OnOk<GetPlayerStatisticsResult> ok,
                             OnErr err) override;
    void GetLeaderboard(const GetLeaderboardRequest& request, OnOk<GetLeaderboardResult> ok, OnErr err) override;
    void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request, OnOk<GetLeaderboardResult> ok,
                                    OnErr err) override;
    void GetFriendLeaderboard(const GetFriendLeaderboardRequest& request, OnOk<GetLeaderboardResult> ok,
                              OnErr err) override;
    void LoginWithFacebook(const LoginWithFacebookRequest& request, OnOk<LoginResult> ok, OnErr err) override;
    void LinkFacebookAccount(const LinkFacebookAccountRequest& request, OnOk<EmptyResult> ok, OnErr err) override;
    void UnlinkFacebookAccount(const UnlinkFacebookAccountRequest& request, OnOk<EmptyResult> ok, OnErr err) override;
    void LinkAndroidDeviceId(const LinkAndroidDeviceIdRequest& request, OnOk<EmptyResult> ok, OnErr err) override;
    void LinkIosDeviceId(const LinkIosDeviceIdRequest& request, OnOk<EmptyResult> ok, OnErr err) override;
    std::optional<std::string> ExecuteFunction(const ExecuteFunctionRequest& request, OnOk<FunctionCallResult> ok,
                                               OnErr err) override;
    std::optional<std::string> ExecuteCloudScript(const ExecuteCloudScriptRequest& request, OnOk<FunctionCallResult> ok,
                                                  OnErr err) override;

protected:
    // Sends one call with the current session (SessionTicket(), "" before a login). `reply` runs
    // later on the main thread, exactly once, never inside Send.
    virtual void Send(const std::string& call, Json request, Reply reply) = 0;
    const std::string& SessionTicket() const { return session_; }
    void SetSessionTicket(std::string ticket) { session_ = std::move(ticket); }

private:
    template <class R>
    void Call(const char* call, Json request, OnOk<R> ok, OnErr err);

    std::string titleId_;
    std::string session_;
};

}  // namespace platform::sdk::backend
