#pragma once
// Where the embedded analytics SDKs put their events: one record per event with the Unix second,
// the provider ("attribution" or "app_analytics"), the event name and its parameters (a parameter
// without a value is kept as none and written as JSON null).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::sdk {

using AnalyticsParams = std::map<std::string, std::optional<std::string>>;

struct AnalyticsEvent {
    int64_t ts = 0;
    std::string provider;
    std::string name;
    AnalyticsParams params;
};

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void Write(const AnalyticsEvent& event) = 0;
};

// Keeps the events in memory, in order (tests).
class MemoryAnalyticsSink : public IAnalyticsSink {
public:
    std::vector<AnalyticsEvent> events;
    void Write(const AnalyticsEvent& event) override { events.push_back(event); }
};

}  // namespace platform::sdk
