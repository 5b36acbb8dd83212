/*
 * Keeps the application's identifier and version in process-wide strings that start from built-in
 * defaults and can be replaced or reset at run time.
 */
#include "platform/device/ApplicationInfo.h"

namespace platform::device {

namespace {

constexpr const char* DefaultIdentifier = "com.tessary.game";
constexpr const char* DefaultVersion = "1.0";

// A function-local static is built on first use, so other static initialisers can call this.
std::string& IdentifierSlot() {
    static std::string value = DefaultIdentifier;
    return value;
}

std::string& VersionSlot() {
    static std::string value = DefaultVersion;
    return value;
}

}  // namespace

// Returns a reference to the slot itself, so a later SetIdentifier or Reset changes what the
// holder sees.
const std::string& ApplicationInfo::Identifier() { return IdentifierSlot(); }
void ApplicationInfo::SetIdentifier(std::string identifier) { IdentifierSlot() = std::move(identifier); }
const std::string& ApplicationInfo::Version() { return VersionSlot(); }
void ApplicationInfo::SetVersion(std::string version) { VersionSlot() = std::move(version); }
std::string ApplicationInfo::PlatformName() { return "Linux"; }

void ApplicationInfo::Reset() {
    IdentifierSlot() = DefaultIdentifier;
    VersionSlot() = DefaultVersion;
}

}  // namespace platform::device
