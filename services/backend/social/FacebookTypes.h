#pragma once
// A social (Facebook) login as the game keeps it, and the social module's login answer.
#include <memory>
#include <optional>
#include <string>

#include "kernel/promises/IPromise.h"
#include "platform/gfx/Image.h"

namespace qorvane::core {

struct FacebookProfile {
    // A secret: never logged or saved.
    std::string AccessToken;
    // The social network's user id.
    std::string Id;
    vantor::core::IPromisePtr<std::string> Email;
    vantor::core::IPromisePtr<std::string> Name;
    vantor::core::IPromisePtr<std::shared_ptr<platform::gfx::Image>> Avatar;
};

struct FacebookAuthResult {
    std::string Error;
    bool Success = false;
    std::shared_ptr<FacebookProfile> Profile;
};

}  // namespace qorvane::core
