#pragma once
// The contract of every reward asset (preloaded). AddReward grants it; `sourcePosition` is the
// world position where an effect of the grant (flying coins) starts.
#include <memory>
#include <string>
#include <string_view>

#include "assets/links/SpriteLink.h"
#include "assets/links/ViewLink.h"
#include "assets/values/BigNumber.h"
#include "kernel/promises/IPromise.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"

namespace vantor::core {

class IReward {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.IReward";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IReward>& record);
    static constexpr bool kPrewarmAsset = true;

    virtual ~IReward() = default;
    virtual bool IsAvailable() = 0;
    virtual std::string GetDescription() = 0;
    virtual BigNumber GetAmount() = 0;
    virtual IPromisePtr<> AddReward(platform::Vector3 sourcePosition = platform::Vector3()) = 0;
    virtual std::shared_ptr<SpriteLink> Icon() = 0;
    // ViewLink::Empty() when the reward has no view.
    virtual std::shared_ptr<ViewLink> GetViewLink() = 0;
};

}  // namespace vantor::core
