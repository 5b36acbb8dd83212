#pragma once
// The funds collector's saved record. `counter` counts the starts; `uncommitted` keeps the value
// collected and not yet credited, so that a process end between a level's completion and the next
// begin loses nothing (records without it read 0).
#include <string_view>

#include "assets/values/BigNumber.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::fundscollector {

class FundsCollectorState {
public:
    static constexpr std::string_view kTypeName = "Qorvane.FundsCollector.FundsCollector+State";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<FundsCollectorState>& record);

    int counter = 0;
    vantor::core::BigNumber uncommitted;
};

}  // namespace qorvane::fundscollector
