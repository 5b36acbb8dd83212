#pragma once
// Base of the layout groups: places the active children of its object (sibling order; children
// whose LayoutElement says ignoreLayout are left alone) inside its rectangle minus the padding.
// A placed child is anchored to the parent's upper-left corner. The group itself reports its
// content's sizes as a layout element, so a ContentSizeFitter on the same object can size it.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class RectTransform;

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// Components that set sizes or positions in the layout pass.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.LayoutGroup";
    static constexpr std::string_view kModuleName = "Platform";
    friend void RegisterUiTypes(reflect::TypeRegistry&);

    const RectOffset& padding() const { return padding_; }
    void SetPadding(RectOffset value);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor value);

    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    // The children the last pass placed.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChildrenChanged() override;

protected:
    RectTransform* rectTransform() const;
    void CollectChildren();
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding, float availableSpace) const;
    float GetAlignmentOnAxis(int axis) const;
    float Padding(int axis) const { return axis == 0 ? padding_.horizontal() : padding_.vertical(); }
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

    std::vector<RectTransform*> rectChildren_;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace platform::ui
