#pragma once
// A link to an object template whose root carries a UI element (IUIElement).
#include <string>
#include <string_view>

#include "assets/links/LinkToPrefab.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/IUIElement.h"

namespace vantor::core {

class UIElementLink : public LinkToPrefab<IUIElement> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.UIElementLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<UIElementLink>& record);

    UIElementLink() = default;
    explicit UIElementLink(std::string path) : LinkToPrefab<IUIElement>(std::move(path)) {}
};

}  // namespace vantor::core
