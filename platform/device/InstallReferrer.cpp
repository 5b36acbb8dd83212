/*
 * Answers a fetch synchronously, before Fetch returns. With a configured referrer, both times come
 * from one clock reading and are equal.
 */
#include "platform/device/InstallReferrer.h"

namespace platform::device {

void DesktopInstallReferrerService::Fetch(Callback onCollected) {
    if (!onCollected) return;
    InstallReferrerInfo info;
    if (referrer_) {
        info.referrer = *referrer_;
        info.referrerClickTime = info.installTime = std::chrono::system_clock::now();
    } else {
        info.error = kNotAvailable;
    }
    onCollected(info);
}

}  // namespace platform::device
