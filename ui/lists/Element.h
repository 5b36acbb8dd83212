#pragma once
// The base of every list element: shown and hidden by its set, initialised once per clone.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"

namespace platform::ui {
class RectTransform;
}

namespace vantor::utils::ui {

class Element : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.Element";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<Element>& record);

    virtual void Clear() {}
    virtual void Init() {}
    virtual void Show();
    virtual void Hide();
    platform::ui::RectTransform* LayoutRect();

private:
    platform::Ref<platform::ui::RectTransform> layoutRect;
};

}  // namespace vantor::utils::ui
