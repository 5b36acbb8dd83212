#pragma once
// Outcomes of the backend's login and profile operations, with their names (log lines and
// rejections carry the names).
#include <string_view>

namespace vantor::core {

// Results of login operations. ServiceUnavailable and NewAccountCreated are declared for callers and
// never produced.
enum class CloudActionResult {
    Success = 0,
    AccountNotFound = 1,
    ServiceUnavailable = 2,
    UnknownError = 3,
    Timeout = 4,
    NewAccountCreated = 5,
};
std::string_view EnumName(CloudActionResult result);

enum class SetDisplayNameResult {
    Success = 0,
    InvalidName = 1,
    UnknownError = 2,
    Timeout = 3,
};
std::string_view EnumName(SetDisplayNameResult result);

}  // namespace vantor::core
