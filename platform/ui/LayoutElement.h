#pragma once
// Explicit layout sizes for an object (each -1 = not set), or ignoreLayout to keep the object out
// of its parent's layout group. Overrides what other elements of the object say (priority 1).
#include <string_view>
#include "platform/core/Component.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class LayoutElement : public Component, public ILayoutElement {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.LayoutElement";
    static constexpr std::string_view kModuleName = "Platform";
    friend void RegisterUiTypes(reflect::TypeRegistry&);

    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool v);
    void SetMinWidth(float v);
    void SetMinHeight(float v);
    void SetPreferredWidth(float v);
    void SetPreferredHeight(float v);
    void SetFlexibleWidth(float v);
    void SetFlexibleHeight(float v);

    float minWidth() const override { return minWidth_; }
    float preferredWidth() const override { return preferredWidth_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return 1; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
};

}  // namespace platform::ui
