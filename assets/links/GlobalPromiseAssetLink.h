#pragma once
// The link to a global promise asset (address folder "Promises") behind the kernel's
// GlobalPromiseLink.
#include <string_view>

#include "assets/links/KernelAssetLink.h"
#include "kernel/promises/GlobalPromiseLink.h"

namespace vantor::core {

class GlobalPromiseAssetLink : public KernelAssetLink<GlobalPromiseLink, GlobalPromise> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.GlobalPromiseLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    static constexpr std::string_view kLinkFolder = "Promises";

    using KernelAssetLink::KernelAssetLink;
    GlobalPromiseAssetLink() = default;
};

}  // namespace vantor::core
