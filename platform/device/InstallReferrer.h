#pragma once
// The store's install-referrer service: where the app's install came from. One Fetch asks the service
// once; its callback runs once, when the service has collected the information (or failed: then
// `error` holds its text). A desktop has no store, so DesktopInstallReferrerService answers with the
// error "install referrer not available", or with a referrer that the host configured.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform::device {

struct InstallReferrerInfo {
    std::string referrer;
    std::chrono::system_clock::time_point referrerClickTime{};
    std::chrono::system_clock::time_point installTime{};
    std::string error;
    bool isException = false;
};

class IInstallReferrerService {
public:
    using Callback = std::function<void(const InstallReferrerInfo&)>;
    virtual ~IInstallReferrerService() = default;
    virtual void Fetch(Callback onCollected) = 0;
};

class DesktopInstallReferrerService : public IInstallReferrerService {
public:
    static constexpr const char* kNotAvailable = "install referrer not available";

    DesktopInstallReferrerService() = default;
    // A configured referrer, answered with the current time for both times.
    explicit DesktopInstallReferrerService(std::string referrer) : referrer_(std::move(referrer)) {}

    void Fetch(Callback onCollected) override;

private:
    std::optional<std::string> referrer_;
};

}  // namespace platform::device
