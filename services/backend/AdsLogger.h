#pragma once
// Measures how long rewarded-ad loads stay unfilled: every load request of the ads module is counted,
// and so is whether it was still unanswered after 10, 20, 30 and 60 s of unscaled time. When a load
// is answered and at least 125 s have passed since the last report, the counts go to the backend
// ("ReportRewardedAdRequest") and what was sent is taken off once the backend accepted it.
//
// Each request raises each of its buckets at most once, whether its wait or its answer found it late
// (so an answer after 15 s counts one in the 10 s bucket, and an answer after 30 s in the background,
// with no waits run, counts the 10 s and 20 s buckets once each). Counts made while a report is on its
// way stay for the next one: an accepted report subtracts what it carried instead of zeroing.
//
// It starts counting once both the cloud-functions module and the ads module are ready; without one of
// them it counts and reports nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/Module.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {
class IAdsManager;
}
namespace vantor::core {
class ICloudScriptManager;
}

namespace qorvane::ads {

class IAdsLogger : public virtual vantor::core::IModule {
public:
    static void Describe(platform::json::RecordBuilder<IAdsLogger>& record);
};

class AdsLogger : public vantor::core::Module, public IAdsLogger {
public:
    static void Describe(platform::json::RecordBuilder<AdsLogger>& record);
    static constexpr std::string_view kTypeName = "Qorvane.Ads.AdsLogger";
    static constexpr std::string_view kModuleName = "Qorvane.Ads";
    static constexpr std::array<int, 4> kBuckets{10, 20, 30, 60};

    struct AdRequest {
        int64_t startTime = 0;
        int id = 0;
        // Which of kBuckets this request has raised already.
        std::array<bool, 4> counted{};
    };

    ~AdsLogger() override;

    vantor::core::IPromisePtr<> GetInitPromise() override;

    int64_t reportFrequency = 125;
    int64_t lastReportTime = 0;
    int totalRequests = 0;
    std::array<int, 4> timeouts{};  // the requests still unanswered after 10, 20, 30 and 60 s
    std::optional<AdRequest> currentRequest;

private:
    void OnRequested();
    void OnAnswered();
    void CheckTimeout(int id, size_t bucket);
    void TryReportAds();
    int64_t Now() const;

    static inline int autoId = 0;
    std::shared_ptr<vantor::core::ICloudScriptManager> cloudScript_;
    std::shared_ptr<qorvane::core::IAdsManager> adsManager_, pendingAds_;
    platform::SubscriptionToken requested_ = 0, loaded_ = 0, failed_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::ads

template <>
struct platform::reflect::TypeName<qorvane::ads::IAdsLogger>
    : vantor::core::FixedTypeName<"Qorvane.Ads.IAdsLogger", "Qorvane.Ads"> {};
