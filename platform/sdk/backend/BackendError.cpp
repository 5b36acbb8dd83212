/*
 * Gives backend error codes their names and builds error values that carry both. All paths end in
 * the one switch: the enum form of Make calls the int form, which asks ToName(int), which casts
 * back to the enum. A new code therefore needs an enumerator and a case here, nothing more.
 */
#include "platform/sdk/backend/BackendError.h"

namespace platform::sdk::backend {

std::string ToName(BackendErrorCode code) {
    switch (code) {
        case BackendErrorCode::InvalidResponse: return "InvalidResponse";
        case BackendErrorCode::InvalidParams: return "InvalidParams";
        case BackendErrorCode::AccountNotFound: return "AccountNotFound";
        case BackendErrorCode::InvalidTitleId: return "InvalidTitleId";
        case BackendErrorCode::NotAuthenticated: return "NotAuthenticated";
        case BackendErrorCode::NotAuthorized: return "NotAuthorized";
        case BackendErrorCode::LinkedAccountAlreadyClaimed: return "LinkedAccountAlreadyClaimed";
        case BackendErrorCode::AccountAlreadyLinked: return "AccountAlreadyLinked";
        case BackendErrorCode::LinkNotFound: return "LinkNotFound";
        case BackendErrorCode::InvalidDisplayName: return "InvalidDisplayName";
        case BackendErrorCode::InvalidSocialToken: return "InvalidSocialToken";
        case BackendErrorCode::UnknownCall: return "UnknownCall";
        case BackendErrorCode::InternalServerError: return "InternalServerError";
        case BackendErrorCode::ServiceUnavailable: return "ServiceUnavailable";
        case BackendErrorCode::AccountDeleted: return "AccountDeleted";
    }
    // Standing after the switch instead of in a default label, this lets compilers warn about an
    // enumerator that has no case.
    return "UnknownError";
}

// The enum's underlying type is fixed as int, so the cast is defined for every int; 42 matches no
// case and becomes UnknownError.
std::string ToName(int code) { return ToName(static_cast<BackendErrorCode>(code)); }

BackendError BackendError::Make(BackendErrorCode code, std::string message) {
    return Make(static_cast<int>(code), std::move(message));
}

BackendError BackendError::Make(int code, std::string message) { return {code, ToName(code), std::move(message)}; }

}  // namespace platform::sdk::backend
