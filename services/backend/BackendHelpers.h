#pragma once
// Small pieces the backend's modules share.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor::core {
class IApp;
}

namespace qorvane::playfab {

// The boot config's build number (0 without a boot or its config).
int32_t BuildNumber(vantor::core::IApp* app);

// "Qorvane.Playfab.PlayfabCloudScriptManager+CloudScriptConfig" -> "CloudScriptConfig": the name
// without its namespace and enclosing types.
std::string ShortTypeName(std::string_view fullName);

// A login id as the logs may show it: its first 4 characters and "…" (the id is the credential).
std::string MaskId(std::string_view id);

// "example.com" for "https://example.com:8080/path"; the text itself when it has no scheme.
std::string HostName(std::string_view url);

}  // namespace qorvane::playfab

namespace qorvane::ads {
using qorvane::playfab::BuildNumber;
}
