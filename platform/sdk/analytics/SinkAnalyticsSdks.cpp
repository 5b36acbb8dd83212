/*
 * Passes analytics events to a sink as records stamped with the Unix second, and keeps the sink
 * and the app-analytics instance that the process shares. Sink() picks the shared sink and
 * rebuilds the default one when the data folder moves. Whenever the shared sink is replaced, the
 * app-analytics instance made over the old one is dropped with it. A caller that still holds that
 * instance goes on writing to the old sink.
 */
#include "platform/sdk/analytics/SinkAnalyticsSdks.h"

#include <chrono>

#include "platform/base/Log.h"
#include "platform/device/DataFolder.h"
#include "platform/sdk/analytics/JsonlAnalyticsSink.h"

namespace platform::sdk {

namespace {

struct Shared {
    std::shared_ptr<IAnalyticsSink> sink;
    std::shared_ptr<IAppAnalyticsSdk> appAnalytics;
    // The data folder of the default file; empty while a sink set from outside is in use.
    std::filesystem::path defaultFolder;
};

class DroppingSink : public IAnalyticsSink {
public:
    void Write(const AnalyticsEvent&) override {}
};

Shared& State() {
    static Shared shared;
    return shared;
}

}  // namespace

int64_t SharedAnalytics::NowUnix() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<IAnalyticsSink> SharedAnalytics::Sink() {
    Shared& shared = State();
    // An empty folder marks a sink that does not depend on the data folder, so no path is looked
    // up.
    if (shared.sink && shared.defaultFolder.empty()) return shared.sink;
    // The default file follows the data folder (a host may point it elsewhere between runs).
    std::filesystem::path folder;
    try {
        folder = platform::device::DataFolder::Path();
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("Analytics: no data folder (") + e.what() + "); events are dropped");
        // As the folder is left empty, the test at the top returns this sink on later calls: the
        // error is logged once and events are dropped until SetSink is called.
        shared.sink = std::make_shared<DroppingSink>();
        shared.defaultFolder.clear();
        shared.appAnalytics.reset();
        return shared.sink;
    }
    if (!shared.sink || folder != shared.defaultFolder) {
        shared.sink = std::make_shared<JsonlAnalyticsSink>(JsonlAnalyticsSink::DefaultFile(folder));
        shared.defaultFolder = folder;
        shared.appAnalytics.reset();
    }
    return shared.sink;
}

void SharedAnalytics::SetSink(std::shared_ptr<IAnalyticsSink> sink) {
    Shared& shared = State();
    shared.sink = std::move(sink);
    shared.defaultFolder.clear();
    shared.appAnalytics.reset();
}

std::shared_ptr<IAppAnalyticsSdk> SharedAnalytics::AppAnalytics() {
    // Must come before the test below, since Sink() may drop the instance when the data folder has
    // changed.
    std::shared_ptr<IAnalyticsSink> sink = Sink();
    Shared& shared = State();
    if (!shared.appAnalytics) shared.appAnalytics = std::make_shared<SinkAppAnalyticsSdk>(std::move(sink));
    return shared.appAnalytics;
}

SinkAttributionSdk::SinkAttributionSdk(std::shared_ptr<IAnalyticsSink> s, UnixClock c)
    : sink(std::move(s)), clock(std::move(c)) {}

void SinkAttributionSdk::init(const std::string& key) { devKey = key; }

void SinkAttributionSdk::start() {
    // The key is checked only here, so init has to come before start.
    if (devKey.empty()) {
        platform::Log::Warning("Attribution SDK: no developer key; events are not sent");
        return;
    }
    started = true;
}

void SinkAttributionSdk::sendEvent(const std::string& name,
                                   const std::map<std::string, std::optional<std::string>>& params) {
    if (!started) {
        // One warning stands for the later events too, which are dropped silently.
        if (!reported) platform::Log::Warning("Attribution SDK: not started; event " + name + " is not sent");
        reported = true;
        return;
    }
    // A clock given at construction takes the place of the system time; with a null sink the event
    // is dropped.
    if (sink) sink->Write(AnalyticsEvent{clock ? clock() : SharedAnalytics::NowUnix(), "attribution", name, params});
}

SinkAppAnalyticsSdk::SinkAppAnalyticsSdk(std::shared_ptr<IAnalyticsSink> s, UnixClock c)
    : sink(std::move(s)), clock(std::move(c)) {}

void SinkAppAnalyticsSdk::reportEvent(const std::string& name) {
    if (sink) sink->Write(AnalyticsEvent{clock ? clock() : SharedAnalytics::NowUnix(), "app_analytics", name, {}});
}

}  // namespace platform::sdk
