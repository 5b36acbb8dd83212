#pragma once
// The per-level funds collector: gathers what the player earns in one level apart from the
// balance and commits it to one funds source later.
//
// TakeCollectedFunds hands the collected value to a caller that credits it itself (the
// level-completed window's coin flight): the value becomes 0 and counts as committed, so no later
// finish event or begin credits it again.
#include <memory>
#include <string_view>

#include "assets/values/BigNumber.h"
#include "assets/values/IStatefulEvent.h"
#include "economy/core/IFundsSource.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"

namespace qorvane::core {

class IFundsCollector : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.IFundsCollector";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IFundsCollector>& record);

    virtual platform::Event<>& OnStartedCollecting() = 0;
    virtual platform::Event<>& OnFundsMultiplied() = 0;
    virtual std::shared_ptr<IFundsSource> FundsSource() = 0;
    virtual void StartCollecting() = 0;
    virtual void Collect(const vantor::core::BigNumber& amount) = 0;
    virtual vantor::core::IPromisePtr<bool> MultiplyCollectedFunds(platform::Vector3 sourcePos) = 0;
    virtual int Multiplier() const = 0;
    virtual vantor::core::IStatefulEvent<vantor::core::BigNumber>& CollectedFunds() = 0;
    virtual bool CanMultiply() const = 0;
    virtual vantor::core::BigNumber TakeCollectedFunds() = 0;
};

}  // namespace qorvane::core
