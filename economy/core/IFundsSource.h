#pragma once
// A currency: an inventory item that can be paid from and that names the view its coins fly with.
#include <memory>
#include <string_view>

#include "assets/links/ILinked.h"
#include "assets/links/ViewLink.h"
#include "economy/core/IInventoryItem.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {

class IFundsSource : public virtual vantor::core::ILinked, public virtual IInventoryItem {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.IFundsSource";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IFundsSource>& record);
    static constexpr bool kPrewarmAsset = true;

    // Takes the amount at once; the promise is already resolved with whether it was taken.
    virtual vantor::core::IPromisePtr<bool> Withdraw(const vantor::core::BigNumber& amount) = 0;
    // The coin-flight view of this currency; the empty link when it has none.
    virtual std::shared_ptr<vantor::core::ViewLink> EmitterView() = 0;
};

}  // namespace qorvane::core
