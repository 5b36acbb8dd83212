#pragma once
// A link to a window template: the value is the Window component on the template's root.
#include <string>
#include <string_view>

#include "assets/links/LinkToPrefab.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/windows/Window.h"

namespace vantor::core {

class WindowLink : public LinkToPrefab<Window> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.WindowLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<WindowLink>& record);

    WindowLink() = default;
    explicit WindowLink(std::string path) : LinkToPrefab<Window>(std::move(path)) {}
};

}  // namespace vantor::core
