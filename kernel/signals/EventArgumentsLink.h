#pragma once
// A link to an event-arguments asset (the asset layer's class "Vantor.Core.EventArgumentsLink").
#include <string_view>

#include "kernel/signals/EventArguments.h"
#include "kernel/modules/IAssetLinkOf.h"

namespace vantor::core {

class EventArgumentsLink : public IAssetLinkOf<EventArguments> {
public:
    static constexpr std::string_view kAssetLinkType = "Vantor.Core.EventArgumentsLink";
};

}  // namespace vantor::core
