#pragma once
// The embedded analytics SDKs: each event becomes one record of an analytics sink, stamped with
// the Unix second, under the provider name "attribution" or "app_analytics". The attribution SDK
// sends nothing before it was initialised with a key and started (it reports that once); the key
// never reaches the sink.
//
// SharedAnalytics holds the process's sink and app-analytics instance: by default the JSON-lines
// file `<data folder>/analytics/events.jsonl`, made at first use and again when the data folder
// changes; tests put their own sink in.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/analytics/IAnalyticsSdks.h"
#include "platform/sdk/analytics/IAnalyticsSink.h"

namespace platform::sdk {

using UnixClock = std::function<int64_t()>;

class SinkAttributionSdk : public IAttributionSdk {
public:
    SinkAttributionSdk(std::shared_ptr<IAnalyticsSink> sink, UnixClock clock = nullptr);

    void init(const std::string& devKey) override;
    void start() override;
    void sendEvent(const std::string& name, const std::map<std::string, std::optional<std::string>>& params) override;

    bool HasKey() const { return !devKey.empty(); }
    bool Started() const { return started; }

private:
    std::shared_ptr<IAnalyticsSink> sink;
    UnixClock clock;
    std::string devKey;
    bool started = false;
    bool reported = false;
};

class SinkAppAnalyticsSdk : public IAppAnalyticsSdk {
public:
    SinkAppAnalyticsSdk(std::shared_ptr<IAnalyticsSink> sink, UnixClock clock = nullptr);
    void reportEvent(const std::string& name) override;

private:
    std::shared_ptr<IAnalyticsSink> sink;
    UnixClock clock;
};

class SharedAnalytics {
public:
    // The process's sink (the events file in the data folder unless one was set).
    static std::shared_ptr<IAnalyticsSink> Sink();
    // Replaces the sink and drops the shared app-analytics instance made over the old one; null
    // goes back to the default file.
    static void SetSink(std::shared_ptr<IAnalyticsSink> sink);
    // The app-analytics SDK's shared instance, over Sink().
    static std::shared_ptr<IAppAnalyticsSdk> AppAnalytics();
    static int64_t NowUnix();
};

}  // namespace platform::sdk
