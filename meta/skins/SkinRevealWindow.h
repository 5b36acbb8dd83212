#pragma once
// The small window that shows a newly obtained skin (found by type at "Windows/SkinRevealWindow").
// The skin manager opens it for skins that ask for it; the window shows the skin it is given.
#include <string_view>

#include "meta/skins/SkinLinks.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/windows/WindowWithArgs.h"

namespace qorvane::skinmanager {

class SkinRevealWindow : public vantor::core::WindowWithArgs<shareddata::skins::SkinLinkPtr> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.SkinRevealWindow";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<SkinRevealWindow>& record);
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = SkinRevealWindow;
};

}  // namespace qorvane::skinmanager
