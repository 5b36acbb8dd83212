#pragma once
// The link to an event-arguments asset behind the kernel's EventArgumentsLink (an event asset's
// default arguments).
#include <string_view>

#include "assets/links/KernelAssetLink.h"
#include "kernel/signals/EventArgumentsLink.h"

namespace vantor::core {

class EventArgumentsAssetLink : public KernelAssetLink<EventArgumentsLink, EventArguments> {
public:
    static constexpr std::string_view kTypeName = EventArgumentsLink::kAssetLinkType;
    static constexpr std::string_view kModuleName = "Vantor.Core";

    using KernelAssetLink::KernelAssetLink;
    EventArgumentsAssetLink() = default;
};

}  // namespace vantor::core
