#pragma once
// Reading environment variables through a replaceable function, so that tests can give the folder and
// locale rules any environment without touching the process's own.
#include <functional>
#include <string>
#include <string_view>

namespace platform::device {

// Returns the variable's value, or "" when it is unset (an empty value counts as unset).
using EnvironmentLookup = std::function<std::string(std::string_view name)>;

// The process environment.
EnvironmentLookup ProcessEnvironment();

}  // namespace platform::device
