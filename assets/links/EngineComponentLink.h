#pragma once
// A link to a template read as the first engine component on its root.
#include <string_view>

#include "assets/links/LinkToPrefab.h"
#include "platform/core/Component.h"

namespace vantor::core {

class EngineComponentLink : public LinkToPrefab<platform::Component> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.EngineComponentLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";

    using LinkToPrefab<platform::Component>::LinkToPrefab;
    EngineComponentLink() = default;
};

}  // namespace vantor::core
