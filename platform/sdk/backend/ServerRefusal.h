#pragma once
// How the embedded server's calls refuse: a thrown CallFailure becomes the call's error, and the
// call's transaction rolls back.
#include <string>

#include "platform/sdk/backend/BackendError.h"

namespace platform::sdk::backend {

struct CallFailure {
    BackendError error;
};

[[noreturn]] inline void Refuse(BackendErrorCode code, std::string message) {
    throw CallFailure{BackendError::Make(code, std::move(message))};
}

}  // namespace platform::sdk::backend
