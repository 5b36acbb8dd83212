#pragma once
// A notifications platform for tests: records every call in order (with its arguments), hands
// out increasing ids, and lets the test deliver a notification or set the opening intent.
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/notifications/INotificationPlatform.h"

namespace notiftest {

class FakeNotificationPlatform : public platform::sdk::INotificationPlatform {
public:
    std::vector<std::string> calls;
    std::vector<platform::sdk::PlatformNotification> sent;
    std::optional<platform::sdk::NotificationIntent> intent;
    int nextId = 1;

    void initialize() override { calls.push_back("initialize"); }
    void registerChannel(const platform::sdk::NotificationChannelInfo& c) override {
        calls.push_back("registerChannel " + c.id + "|" + c.name + "|" + c.description + "|" +
                        std::to_string(c.importance));
    }
    void cancelAllDisplayed() override { calls.push_back("cancelAllDisplayed"); }
    void cancelAllScheduled() override { calls.push_back("cancelAllScheduled"); }
    void cancelAll() override { calls.push_back("cancelAll"); }
    std::optional<platform::sdk::NotificationIntent> lastNotificationIntent() override {
        calls.push_back("lastNotificationIntent");
        return intent;
    }
    int send(const platform::sdk::PlatformNotification& n, const std::string& channelId) override {
        calls.push_back("send " + n.title + " on " + channelId);
        sent.push_back(n);
        return nextId++;
    }
    void cancel(int id) override { calls.push_back("cancel " + std::to_string(id)); }

    void Deliver(const platform::sdk::ReceivedNotification& n) { onNotificationReceived.Raise(n); }
};

}  // namespace notiftest
