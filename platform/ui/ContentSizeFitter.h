#pragma once
// Sizes its own rectangle to the min or preferred size of its content (what the layout elements on
// the same object say: a layout group, a text, an image), per axis, keeping the anchors.
#include "platform/core/Component.h"
#include "platform/ui/LayoutGroup.h"

namespace platform::ui {

class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode v);
    FitMode verticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode v);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace platform::ui
