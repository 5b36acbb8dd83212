#pragma once
// The analytics SDKs as the analytics providers see them: an attribution SDK started with a
// developer key that sends named events with text parameters, and an app-analytics SDK whose
// shared instance reports named events. The developer key is kept by the SDK and never printed
// or sent with an event.
#include <map>
#include <optional>
#include <string>

namespace platform::sdk {

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void init(const std::string& devKey) = 0;
    virtual void start() = 0;
    virtual void sendEvent(const std::string& name,
                           const std::map<std::string, std::optional<std::string>>& params) = 0;
};

class IAppAnalyticsSdk {
public:
    virtual ~IAppAnalyticsSdk() = default;
    virtual void reportEvent(const std::string& name) = 0;
};

}  // namespace platform::sdk
