#pragma once
// Sizes its own rectangle to the min or preferred size of its content (what the layout elements on
// the same object say: a layout group, a text, an image), per axis, keeping the anchors.
#include <string_view>
#include "platform/core/Component.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class ContentSizeFitter : public Component, public ILayoutController {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.ContentSizeFitter";
    static constexpr std::string_view kModuleName = "Platform";
    friend void RegisterUiTypes(reflect::TypeRegistry&);

    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode v);
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode v);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace platform::ui
