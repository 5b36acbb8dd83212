/*
 * Counts rewarded-ad load requests, raises a time bucket for each wait they outlast and sends the
 * totals to a cloud function. GetInitPromise waits for two modules, then subscribes; from there a
 * request starts one wait per bucket, and a loaded or failed event closes it and may send a
 * report. CheckTimeout alone raises buckets, so waits and answers can both call it. Callbacks
 * given to waits and calls test a weak pointer to alive_ before touching members, as they can
 * outlive the logger.
 */
#include "services/backend/AdsLogger.h"
#include "platform/json/RecordBuilder.h"
#include "kernel/modules/ModuleAttributes.h"

#include <algorithm>

#include "kernel/app/IApp.h"
#include "kernel/time/IClock.h"
#include "services/ads/IAdsManager.h"
#include "services/backend/BackendHelpers.h"
#include "services/backend/ICloudScriptManager.h"

namespace qorvane::ads {

using vantor::core::CloudResult;
using vantor::core::CloudScriptResponse;
using vantor::core::CloudScriptResponseCode;

AdsLogger::~AdsLogger() {
    // The event handlers capture a bare this, so they must be removed before the members go.
    // adsManager_ is set together with the three tokens; while it is null there is nothing to
    // undo.
    if (adsManager_) {
        adsManager_->OnRewardedAdRequested().Unsubscribe(requested_);
        adsManager_->OnRewardedAdLoaded().Unsubscribe(loaded_);
        adsManager_->OnRewardedAdLoadingFailed().Unsubscribe(failed_);
    }
}

int64_t AdsLogger::Now() const {
    vantor::core::IClock* clock = app ? app->Clock() : nullptr;
    return clock ? clock->Now().Value() : 0;
}

vantor::core::IPromisePtr<> AdsLogger::GetInitPromise() {
    // Starts the interval at init, so the first report is not already due at the first answer.
    lastReportTime = Now();
    if (!app) return Module::GetInitPromise();
    // The cloud-function module is waited for, not declared (it is still resolving while the login
    // runs, which the App would take for a cycle); the logger subscribes once both are there.
    const std::weak_ptr<bool> alive = alive_;
    auto both = [alive, this] {
        // Runs as either module arrives, in whichever order, and goes on only with both; the
        // adsManager_ test prevents a second subscription. TryReportAds relies on this when it
        // uses cloudScript_ without a null test.
        if (alive.expired() || !cloudScript_ || !pendingAds_ || adsManager_) return;
        adsManager_ = pendingAds_;
        requested_ = adsManager_->OnRewardedAdRequested().Subscribe([this] { OnRequested(); });
        loaded_ = adsManager_->OnRewardedAdLoaded().Subscribe([this] { OnAnswered(); });
        failed_ = adsManager_->OnRewardedAdLoadingFailed().Subscribe([this] { OnAnswered(); });
    };
    app->WaitForModule<vantor::core::ICloudScriptManager>(
        [alive, this, both](const std::shared_ptr<vantor::core::IModule>& m) {
            if (alive.expired()) return;
            cloudScript_ = std::dynamic_pointer_cast<vantor::core::ICloudScriptManager>(m);
            both();
        });
    app->WaitForModule<qorvane::core::IAdsManager>(
        [alive, this, both](const std::shared_ptr<vantor::core::IModule>& m) {
            if (alive.expired()) return;
            pendingAds_ = std::dynamic_pointer_cast<qorvane::core::IAdsManager>(m);
            both();
        });
    return Module::GetInitPromise();
}

void AdsLogger::OnRequested() {
    const int id = autoId++;
    // Replaces a request that is still open; its remaining waits then carry an old id, which
    // CheckTimeout ignores.
    currentRequest = AdRequest{Now(), id, {}};
    ++totalRequests;
    vantor::core::ITimer* timer = app ? app->Timer() : nullptr;
    if (!timer) return;
    for (size_t i = 0; i < kBuckets.size(); ++i)
        timer->WaitForUnscaled(static_cast<float>(kBuckets[i]))
            ->Done([alive = std::weak_ptr<bool>(alive_), this, id, i] {
                if (!alive.expired()) CheckTimeout(id, i);
            });
}

void AdsLogger::CheckTimeout(int id, size_t bucket) {
    if (!currentRequest || currentRequest->id != id || currentRequest->counted[bucket]) return;
    currentRequest->counted[bucket] = true;
    ++timeouts[bucket];
}

void AdsLogger::OnAnswered() {
    if (!currentRequest) return;
    const int64_t elapsed = Now() - currentRequest->startTime;
    // Catches up on buckets whose wait has not run yet. The comparison is strict: exactly 20 s
    // elapsed passes for the 10 s bucket but not for the 20 s one. The reset must come after,
    // since CheckTimeout reads currentRequest.
    for (size_t i = 0; i < kBuckets.size(); ++i)
        if (elapsed > kBuckets[i]) CheckTimeout(currentRequest->id, i);
    currentRequest.reset();
    TryReportAds();
}

void AdsLogger::TryReportAds() {
    const int64_t now = Now();
    if (now - lastReportTime < reportFrequency || totalRequests == 0) return;
    // Set before the outcome is known, so a failed report is also followed by a full interval; its
    // counts stay for the next one.
    lastReportTime = now;
    const int sentRequests = totalRequests;
    const std::array<int, 4> sentTimeouts = timeouts;
    platform::json::Dom args = platform::json::Dom::object();
    args["requests"] = sentRequests;
    args["timeout10Sec"] = sentTimeouts[0];
    args["timeout20Sec"] = sentTimeouts[1];
    args["timeout30Sec"] = sentTimeouts[2];
    args["timeout60Sec"] = sentTimeouts[3];
    args["buildNumber"] = BuildNumber(app);
    cloudScript_->ExecuteCloudScript<CloudScriptResponse>("ReportRewardedAdRequest", std::move(args), false, false)
        ->Done([alive = std::weak_ptr<bool>(alive_), this, sentRequests,
                sentTimeouts](const CloudResult<CloudScriptResponse>& result) {
            if (alive.expired() || result.code != CloudScriptResponseCode::OK) return;
            // With 5 requests sent and 2 more made meanwhile, 7 - 5 leaves 2; max keeps the totals
            // from going negative.
            totalRequests = std::max(0, totalRequests - sentRequests);
            for (size_t i = 0; i < timeouts.size(); ++i) timeouts[i] = std::max(0, timeouts[i] - sentTimeouts[i]);
        });
}

void IAdsLogger::Describe(platform::json::RecordBuilder<IAdsLogger>& record) {
    record.Interface<vantor::core::IModule>();
}

void AdsLogger::Describe(platform::json::RecordBuilder<AdsLogger>& record) {
    using vantor::core::DependsOnModules;
    record.Base<vantor::core::Module>().Interface<IAdsLogger>().Mark(
        DependsOnModules::Key, DependsOnModules::Of<qorvane::core::IAdsManager, vantor::core::ICloudScriptManager>());
}

}  // namespace qorvane::ads
