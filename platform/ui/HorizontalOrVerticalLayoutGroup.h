#pragma once
// Children in a row or a column: spacing between them, sizes controlled by the group (from their
// min/preferred/flexible sizes) or left as they are, extra space given to flexible children or,
// with childForceExpand, shared out between all of them. Without extra room for flexible children
// the row is placed by childAlignment.
#include <string_view>
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static constexpr std::string_view kTypeName = "Platform.HorizontalOrVerticalLayoutGroup";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<HorizontalOrVerticalLayoutGroup>& record);

    float spacing() const { return spacing_; }
    void SetSpacing(float v);
    bool childForceExpandWidth() const { return forceExpandWidth_; }
    bool childForceExpandHeight() const { return forceExpandHeight_; }
    void SetChildForceExpandWidth(bool v);
    void SetChildForceExpandHeight(bool v);
    bool childControlWidth() const { return controlWidth_; }
    bool childControlHeight() const { return controlHeight_; }
    void SetChildControlWidth(bool v);
    void SetChildControlHeight(bool v);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
    bool ForceExpand(int axis) const { return axis == 0 ? forceExpandWidth_ : forceExpandHeight_; }
    bool Control(int axis) const { return axis == 0 ? controlWidth_ : controlHeight_; }
    float spacing_ = 0;
    bool forceExpandWidth_ = true, forceExpandHeight_ = true;
    bool controlWidth_ = true, controlHeight_ = true;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static constexpr std::string_view kTypeName = "Platform.HorizontalLayoutGroup";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<HorizontalLayoutGroup>& record);

    void CalculateLayoutInputHorizontal() override {
        CollectChildren();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static constexpr std::string_view kTypeName = "Platform.VerticalLayoutGroup";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<VerticalLayoutGroup>& record);

    void CalculateLayoutInputHorizontal() override {
        CollectChildren();
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace platform::ui
