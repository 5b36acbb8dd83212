#pragma once
// A scene trigger that feeds the funds collector once: the first contact with an object carrying
// a FundsCollectorReceiver collects `amount` (and, with `disableOnCollect`, deactivates the
// trigger's object). Enabling the trigger again makes it collect once more. Without a collector
// module a contact does nothing. The kinds differ only in which contacts reach TryCollect.
#include <string_view>

#include "assets/values/BigNumber.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::fundscollector {

class BaseFundsCollectorTrigger : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.FundsCollector.BaseFundsCollectorTrigger";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<BaseFundsCollectorTrigger>& record);

    vantor::core::BigNumber amount{1};
    bool disableOnCollect = false;

    bool Collected() const { return collected; }
    // A contact with `other`.
    void TryCollect(platform::GameObject& other);

    void OnEnable() override { collected = false; }

private:
    bool collected = false;
};

}  // namespace qorvane::fundscollector
