/*
 * Fetches the install referrer through a replaceable device service and turns its callback into a
 * promise. GetReferrer answers from the editor placeholder or cached_ when it can; otherwise
 * OnCollected checks the service's answer, keeps it and settles the promise.
 */
#include "services/backend/InstallReferrerProvider.h"
#include "platform/json/RecordBuilder.h"

#include "kernel/app/IApp.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"

namespace qorvane::playfab {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;

// Starts with the desktop service and the detected platform; SetService and SetPlatform replace
// them before a request.
AndroidReferrerProvider::AndroidReferrerProvider()
    : service_(std::make_shared<platform::device::DesktopInstallReferrerService>()),
      platform_(platform::device::PlatformInfo::Current()) {}

IPromisePtr<InstallReferrer> AndroidReferrerProvider::GetReferrer() {
    if (platform_.inEditor) {
        const auto now = std::chrono::system_clock::now();
        return Promise<InstallReferrer>::Resolved(InstallReferrer{kEditorReferrer, now, now});
    }
    if (cached_) return Promise<InstallReferrer>::Resolved(*cached_);
    auto result = Promise<InstallReferrer>::Create();
    if (!service_) {
        result->Reject(platform::MakeError<platform::InvalidOperationException>(
            platform::device::DesktopInstallReferrerService::kNotAvailable));
        return result;
    }
    service_->Fetch(
        [alive = std::weak_ptr<bool>(alive_), this, result](const platform::device::InstallReferrerInfo& info) {
            // The manager may be gone when the service answers; the promise then stays pending.
            if (alive.expired()) return;
            vantor::core::ITimer* timer = app ? app->Timer() : nullptr;
            // Without a timer there is no later frame to wait for, so the answer is handled at
            // once.
            if (!timer) {
                OnCollected(info, result);
                return;
            }
            // The service may answer inside the request: the answer comes on a later frame.
            timer->WaitForMainThread()->Done([alive, this, info, result] {
                if (!alive.expired()) OnCollected(info, result);
            });
        });
    return result;
}

void AndroidReferrerProvider::OnCollected(const platform::device::InstallReferrerInfo& info,
                                          const PromisePtr<InstallReferrer>& result) {
    platform::Log::Info("AndroidReferrerProvider referrer: " + info.referrer);
    // An empty referrer counts as a failure even without an error text. Nothing is cached here, so
    // the next GetReferrer asks the service again.
    if (!info.error.empty() || info.referrer.empty()) {
        platform::Log::Error(
            platform::Format("Deferred Deep Link Error!\n{0}\nIs Exception: {1}", info.error, info.isException));
        result->Reject(platform::MakeError<platform::Exception>(info.error.empty() ? "Empty referrer" : info.error));
        return;
    }
    InstallReferrer referrer{info.referrer, info.referrerClickTime, info.installTime};
    // Two overlapping calls both reach the service: the first good answer is kept, yet the second
    // caller still receives its own.
    if (!cached_) cached_ = referrer;
    result->Resolve(referrer);
}

void IInstallReferrerProvider::Describe(platform::json::RecordBuilder<IInstallReferrerProvider>& record) {
    record.Interface<vantor::core::IModule>();
}

void AndroidReferrerProvider::Describe(platform::json::RecordBuilder<AndroidReferrerProvider>& record) {
    record.Base<vantor::core::Module>().Interface<IInstallReferrerProvider>();
}

}  // namespace qorvane::playfab
