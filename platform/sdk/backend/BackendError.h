#pragma once
// The backend's error codes and their names. Only 1001 (account not found), 1322 (account deleted)
// and 1123 (service unavailable, also what an offline client or an unreachable server reports)
// carry meaning for callers; the others are this backend's own numbers, named so that a caller can
// log or reject "with the error code's name".
#include <string>

namespace platform::sdk::backend {

enum class BackendErrorCode : int {
    // The answer could not be read (not JSON, or not the record the call answers with).
    InvalidResponse = 1,
    InvalidParams = 1000,
    AccountNotFound = 1001,
    InvalidTitleId = 1004,
    NotAuthenticated = 1074,
    NotAuthorized = 1089,
    LinkedAccountAlreadyClaimed = 1011,
    AccountAlreadyLinked = 1012,
    LinkNotFound = 1013,
    InvalidDisplayName = 1058,
    // A social access token the social network does not know (or no longer honours).
    InvalidSocialToken = 1059,
    UnknownCall = 1090,
    InternalServerError = 1110,
    ServiceUnavailable = 1123,
    AccountDeleted = 1322,
};

// The name of a code ("AccountNotFound"); "UnknownError" for a number not in the table.
std::string ToName(BackendErrorCode code);
std::string ToName(int code);

struct BackendError {
    int code = 0;
    std::string name;
    std::string message;

    // An error with the table's name for `code`.
    static BackendError Make(BackendErrorCode code, std::string message);
    static BackendError Make(int code, std::string message);
    bool Is(BackendErrorCode other) const { return code == static_cast<int>(other); }
};

}  // namespace platform::sdk::backend
