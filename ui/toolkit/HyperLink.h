#pragma once
// Makes the links of a rich-text label clickable. A click on a link raises OnLinkClicked with the
// link's id and, with openLinkOnClick, opens the id in the browser; a click on plain text does
// nothing. Link ids come from rich text that may be downloaded, so only an absolute http or https
// URL without white space or control characters is opened: anything else is logged as a warning
// and left unopened (OnLinkClicked is still raised).
#include <string>
#include <string_view>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/EventInterfaces.h"

namespace platform::ui {
class Text;
}

namespace qorvane::utils::ui {

class HyperLink : public platform::Component, public platform::ui::IPointerClickHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.HyperLink";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<HyperLink>& record);

    // The label, found on its own object on first use and kept.
    platform::ui::Text* Text();
    platform::Event<std::string>& OnLinkClicked() { return onLinkClicked; }

    void OnPointerClick(platform::ui::PointerEventData& eventData) override;
    // What a click at a screen point (pixels, lower-left origin) does.
    void ClickAt(platform::Vector2 screenPoint);

    // Whether a link id is a URL this component opens.
    static bool IsOpenableUrl(std::string_view url);

    bool openLinkOnClick = true;
    platform::Ref<platform::ui::Text> text;

private:
    platform::Event<std::string> onLinkClicked;
};

}  // namespace qorvane::utils::ui
