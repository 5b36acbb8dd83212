#pragma once
// What the app says about itself: its identifier ("com.tessary.game" unless set), its version ("1.0"
// unless set) and the platform it runs on ("Linux").
#include <string>

namespace platform::device {

class ApplicationInfo {
public:
    static const std::string& Identifier();
    static void SetIdentifier(std::string identifier);
    static const std::string& Version();
    static void SetVersion(std::string version);
    static std::string PlatformName();
    // Back to the defaults (tests).
    static void Reset();
};

}  // namespace platform::device
