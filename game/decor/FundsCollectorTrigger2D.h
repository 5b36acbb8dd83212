#pragma once
// The funds-collector trigger for 2D trigger contacts. This platform has no 2D physics, so no
// contact ever reaches it; templates may still name it, and a 2D contact source would call
// OnTriggerEnter2D.
#include <string_view>

#include "game/decor/BaseFundsCollectorTrigger.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::fundscollector {

class FundsCollectorTrigger2D : public BaseFundsCollectorTrigger {
public:
    static constexpr std::string_view kTypeName = "Qorvane.FundsCollector.FundsCollectorTrigger2D";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<FundsCollectorTrigger2D>& record);

    void OnTriggerEnter2D(platform::GameObject& other) { TryCollect(other); }
};

}  // namespace qorvane::fundscollector
