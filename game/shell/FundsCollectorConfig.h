/*
 * Holds the tuning values and links that FundsCollector reads at init and at payout, with defaults
 * that work when no config is found.
 */
#pragma once
// The funds collector's config.
#include <memory>
#include <string_view>

#include "economy/core/FundsSourceLink.h"
#include "kernel/signals/GlobalEventLink.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::fundscollector {

class FundsCollectorConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.FundsCollector.FundsCollectorConfig";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<FundsCollectorConfig>& record);

    // The same value as FundsCollector::Multiplier falls back to without a config; change both
    // together.
    int multiplier = 2;
    // Compared with the count of starts; below 2 there is no waiting between offers.
    int showMultiplyButtonEveryLevel = 1;
    std::shared_ptr<core::FundsSourceLink> funds;
    std::shared_ptr<vantor::core::GlobalEventLink> finishCollectingEvent;
    std::shared_ptr<vantor::core::GlobalEventLink> startCollectingEvent;
    bool useFundsEmitter = false;
};

}  // namespace qorvane::fundscollector
