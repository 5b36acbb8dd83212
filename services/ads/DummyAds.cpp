#include "services/ads/DummyAds.h"

#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::ads {

using core::RewardedShowResult;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

IPromisePtr<RewardedShowResult> DummyAds::ShowRewarded(const std::string&) {
    auto result = Promise<RewardedShowResult>::Create();
    vantor::core::ITimer* t = Timer();
    if (!t) {
        // No timer to wait on: nothing could ever end the show, so say no ad is there.
        result->Resolve(RewardedShowResult::NotReady);
        return result;
    }
    t->WaitForUnscaled(kRewardedSeconds)->Done([result] { result->Resolve(RewardedShowResult::Success); });
    return result;
}

IPromisePtr<> DummyAds::ShowInterstitial(const std::string&) { return Promise<>::Resolved(); }

void DummyAds::Describe(platform::json::RecordBuilder<DummyAds>& record) {
    record.Base<vantor::core::Module>().Interface<IAdsManager>();
}

}  // namespace qorvane::ads
