#pragma once
// Analytics: every call goes to each analytics provider, which decides which calls become events
// of its SDK. Found through App.GetModule<IAnalyticsManager>(); a build without one sends nothing.
#include <string>
#include <string_view>

#include "kernel/modules/IModule.h"
#include "platform/json/RecordBuilderFwd.h"
#include "services/analytics/AnalyticsValues.h"

namespace qorvane::core {

class IAnalyticsManager : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.IAnalyticsManager";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    // Its base, for the type registry.
    static void Describe(platform::json::RecordBuilder<IAnalyticsManager>& record);

    virtual void LogEvent(const std::string& eventName, const AnalyticsArgs& args) = 0;
    virtual void LogPurchase(const std::string& productId, const std::string& currencyCode, const Decimal& price,
                             const std::string& transactionId) = 0;
    virtual void LogFirstPurchase(const std::string& productId) = 0;
    virtual void LogRewardedVideoStarted(const std::string& placementId) = 0;
    virtual void LogFirstAdWatched(const std::string& placementId) = 0;
    virtual void LogRewardedVideoSuccess(const std::string& placementId) = 0;
    virtual void LogRewardedVideoAttemptToShow(const std::string& placementId) = 0;
    virtual void LogInterstitialWatched() = 0;
    virtual void LogRewardedVideoError(const std::string& placementId, const std::string& errorType,
                                       const std::string& errorCode) = 0;
    virtual void LogLevelUp(int level) = 0;
};

}  // namespace qorvane::core
