/*
 * Loads the linked reward and grants it, with one promise covering both steps. A failure in
 * loading passes through unchanged, and an asset that loads but is no IReward gets an error naming
 * its path.
 */
#include "assets/links/RewardLink.h"

#include "kernel/promises/Promise.h"
#include "platform/base/Errors.h"

namespace vantor::core {

IPromisePtr<> RewardLink::AddReward() {
    auto result = Promise<>::Create();
    const std::string path = GetPath();
    auto load = Load();
    load->Done([result, path](const std::shared_ptr<IReward>& reward) {
        if (!reward) {
            result->Reject(std::make_exception_ptr(platform::InvalidOperationException("The asset at " + path + " is not a reward")));
            return;
        }
        auto granted = reward->AddReward(platform::Vector3());
        // No promise from the reward means granted, whereas PriceLink::Pay reads the same answer
        // as false.
        if (!granted) return result->Resolve();
        granted->Channel(result);
    });
    load->Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

}  // namespace vantor::core
