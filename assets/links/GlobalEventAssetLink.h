#pragma once
// The link to an event asset (address folder "Events") behind the kernel's GlobalEventLink.
#include <string_view>

#include "assets/links/KernelAssetLink.h"
#include "kernel/signals/GlobalEventLink.h"

namespace vantor::core {

class GlobalEventAssetLink : public KernelAssetLink<GlobalEventLink, GlobalEvent> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.GlobalEventLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    static constexpr std::string_view kLinkFolder = "Events";

    using KernelAssetLink::KernelAssetLink;
    GlobalEventAssetLink() = default;
};

}  // namespace vantor::core
