#pragma once
// Marks the objects that collect from funds-collector triggers.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::fundscollector {

class FundsCollectorReceiver : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.FundsCollector.FundsCollectorReceiver";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<FundsCollectorReceiver>& record);

protected:
    bool ReceivesFrameCalls() const override { return false; }
};

}  // namespace qorvane::fundscollector
