#pragma once
// Reads the layout sizes of an object from its enabled ILayoutElement components: per value, the
// highest priority among those with an opinion (>= 0) wins, equal priorities give the largest; no
// opinion gives 0. The preferred size is never below the minimum.
namespace platform::ui {

class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // All three in one walk over the elements.
    static void GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible);
    static float GetMinWidth(const RectTransform& r) { return GetMinSize(r, 0); }
    static float GetMinHeight(const RectTransform& r) { return GetMinSize(r, 1); }
    static float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
    static float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
};

}  // namespace platform::ui
