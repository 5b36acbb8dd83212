#pragma once
// A link to a scene object read as an asset (its template; not instantiated).
#include <string_view>

#include "assets/links/LinkTo.h"
#include "platform/assets/ObjectTemplate.h"

namespace vantor::core {

class SceneObjectLink : public LinkTo<platform::ObjectTemplate> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.SceneObjectLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";

    using LinkTo<platform::ObjectTemplate>::LinkTo;
    SceneObjectLink() = default;
};

}  // namespace vantor::core
