/*
 * Turns each typed call into a call name and a JSON request for the transport's Send, then turns
 * the outcome that comes back into one of the two callbacks. Call is the shared path; the methods
 * around it pick the name and the answer record. The two logins also fill in the title id and
 * store the ticket from the answer, and that stored session is what IsClientLoggedIn tests and
 * what a transport reads through SessionTicket. The two function calls test the session before
 * anything is sent, so a login has to be answered before they can go out.
 */
#include "platform/sdk/backend/JsonBackendClient.h"

#include <exception>

namespace platform::sdk::backend {

// The request record becomes JSON through its to_json at the call site, so it need not outlive the
// call. The logins must name R themselves, as it cannot be deduced from a lambda.
template <class R>
void JsonBackendClient::Call(const char* call, Json request, OnOk<R> ok, OnErr err) {
    Send(call, std::move(request), [ok = std::move(ok), err = std::move(err)](CallOutcome outcome) {
        if (outcome.error) {
            if (err) err(*outcome.error);
            return;
        }
        // The optional lets the callbacks run outside the try: an exception thrown by `ok` is then
        // not mistaken for an unreadable answer, which would run `err` as well.
        std::optional<R> result;
        std::string problem;
        try {
            result = outcome.data.get<R>();
        } catch (const std::exception& e) {
            problem = e.what();
        }
        // Empty only when reading threw. A JSON array answering GetLeaderboard, for example, gives
        // "unreadable answer: GetLeaderboardResult must be a JSON object".
        if (!result) {
            if (err) err(BackendError::Make(BackendErrorCode::InvalidResponse, "unreadable answer: " + problem));
            return;
        }
        if (ok) ok(*result);
    });
}

void JsonBackendClient::LoginWithCustomId(const LoginWithCustomIdRequest& request, OnOk<LoginResult> ok, OnErr err) {
    LoginWithCustomIdRequest sent = request;
    // A title named in the request wins over the client's own.
    if (sent.TitleId.empty()) sent.TitleId = titleId_;
    Call<LoginResult>(
        calls::kLoginWithCustomId, sent,
        [this, ok = std::move(ok)](const LoginResult& result) {
            // Stored before `ok` runs, so calls made from inside `ok` already carry the new
            // session. An answer with an empty ticket leaves the old session as it was and still
            // counts as a success. The lambda uses `this`, so the client must still exist when the
            // reply runs.
            if (!result.SessionTicket.empty()) session_ = result.SessionTicket;
            if (ok) ok(result);
        },
        std::move(err));
}

// There is no session check here: without a login the call still goes to Send, with an empty
// ticket.
void JsonBackendClient::LinkCustomId(const LinkCustomIdRequest& request, OnOk<EmptyResult> ok, OnErr err) {
    Call<EmptyResult>(calls::kLinkCustomId, request, std::move(ok), std::move(err));
}

void JsonBackendClient::UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                                   OnOk<UpdateUserTitleDisplayNameResult> ok, OnErr err) {
    Call<UpdateUserTitleDisplayNameResult>(calls::kUpdateUserTitleDisplayName, request, std::move(ok), std::move(err));
}

void JsonBackendClient::GetPlayerProfile(const GetPlayerProfileRequest& request, OnOk<GetPlayerProfileResult> ok,
                                         OnErr err) {
    Call<GetPlayerProfileResult>(calls::kGetPlayerProfile, request, std::move(ok), std::move(err));
}

void JsonBackendClient::GetTitleData(const GetTitleDataRequest& request, OnOk<GetTitleDataResult> ok, OnErr err) {
    Call<GetTitleDataResult>(calls::kGetTitleData, request, std::move(ok), std::move(err));
}

void JsonBackendClient::GetUserData(const GetUserDataRequest& request, OnOk<GetUserDataResult> ok, OnErr err) {
    Call<GetUserDataResult>(calls::kGetUserData, request, std::move(ok), std::move(err));
}

void JsonBackendClient::UpdateUserData(const UpdateUserDataRequest& request, OnOk<UpdateUserDataResult> ok, OnErr err) {
    Call<UpdateUserDataResult>(calls::kUpdateUserData, request, std::move(ok), std::move(err));
}

void JsonBackendClient::UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request, OnOk<EmptyResult> ok,
                                               OnErr err) {
    Call<EmptyResult>(calls::kUpdatePlayerStatistics, request, std::move(ok), std::move(err));
}

void JsonBackendClient::GetPlayerStatistics(const GetPlayerStatisticsRequest& request,
                                            OnOk<GetPlayerStatisticsResult> ok, OnErr err) {
    Call<GetPlayerStatisticsResult>(calls::kGetPlayerStatistics, request, std::move(ok), std::move(err));
}

void JsonBackendClient::GetLeaderboard(const GetLeaderboardRequest& request, OnOk<GetLeaderboardResult> ok, OnErr err) {
    Call<GetLeaderboardResult>(calls::kGetLeaderboard, request, std::move(ok), std::move(err));
}

void JsonBackendClient::GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                                   OnOk<GetLeaderboardResult> ok, OnErr err) {
    Call<GetLeaderboardResult>(calls::kGetLeaderboardAroundPlayer, request, std::move(ok), std::move(err));
}

void JsonBackendClient::GetFriendLeaderboard(const GetFriendLeaderboardRequest& request, OnOk<GetLeaderboardResult> ok,
                                             OnErr err) {
    Call<GetLeaderboardResult>(calls::kGetFriendLeaderboard, request, std::move(ok), std::move(err));
}

void JsonBackendClient::LoginWithFacebook(const LoginWithFacebookRequest& request, OnOk<LoginResult> ok, OnErr err) {
    LoginWithFacebookRequest sent = request;
    if (sent.TitleId.empty()) sent.TitleId = titleId_;
    Call<LoginResult>(
        calls::kLoginWithFacebook, sent,
        [this, ok = std::move(ok)](const LoginResult& result) {
            // Writes the same session as the custom-id login, so the login answered last with a
            // ticket decides the session of later calls.
            if (!result.SessionTicket.empty()) session_ = result.SessionTicket;
            if (ok) ok(result);
        },
        std::move(err));
}

void JsonBackendClient::LinkFacebookAccount(const LinkFacebookAccountRequest& request, OnOk<EmptyResult> ok,
                                            OnErr err) {
    Call<EmptyResult>(calls::kLinkFacebookAccount, request, std::move(ok), std::move(err));
}

void JsonBackendClient::UnlinkFacebookAccount(const UnlinkFacebookAccountRequest& request, OnOk<EmptyResult> ok,
                                              OnErr err) {
    Call<EmptyResult>(calls::kUnlinkFacebookAccount, request, std::move(ok), std::move(err));
}

void JsonBackendClient::LinkAndroidDeviceId(const LinkAndroidDeviceIdRequest& request, OnOk<EmptyResult> ok,
                                            OnErr err) {
    Call<EmptyResult>(calls::kLinkAndroidDeviceId, request, std::move(ok), std::move(err));
}

void JsonBackendClient::LinkIosDeviceId(const LinkIosDeviceIdRequest& request, OnOk<EmptyResult> ok, OnErr err) {
    Call<EmptyResult>(calls::kLinkIosDeviceId, request, std::move(ok), std::move(err));
}

std::optional<std::string> JsonBackendClient::ExecuteFunction(const ExecuteFunctionRequest& request,
                                                              OnOk<FunctionCallResult> ok, OnErr err) {
    // Refused before Call, so both callbacks are dropped unrun and the caller learns of it only
    // from the returned text.
    if (!IsClientLoggedIn()) return std::string(kNotLoggedInRefusal);
    Call<FunctionCallResult>(calls::kExecuteFunction, request, std::move(ok), std::move(err));
    return std::nullopt;
}

std::optional<std::string> JsonBackendClient::ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                                                 OnOk<FunctionCallResult> ok, OnErr err) {
    if (!IsClientLoggedIn()) return std::string(kNotLoggedInRefusal);
    Call<FunctionCallResult>(calls::kExecuteCloudScript, request, std::move(ok), std::move(err));
    // Means only that the call was handed to Send; a failure still arrives through `err`.
    return std::nullopt;
}

}  // namespace platform::sdk::backend
