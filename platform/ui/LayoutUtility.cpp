#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

namespace {
template <typename Get>
float Read(const RectTransform& rect, Get&& get) {
    float best = -1;
    int bestPriority = -1 << 30;
    for (auto [c, e] : rect.layoutComponents().elements) {
        if (!c->enabled() || c->destroyed()) continue;
        float v = get(*e);
        if (!(v >= 0)) continue;
        int p = e->layoutPriority();
        if (p > bestPriority) {
            bestPriority = p;
            best = v;
        } else if (p == bestPriority) {
            best = std::max(best, v);
        }
    }
    return best >= 0 ? best : 0;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Read(rect, [](ILayoutElement& e) { return e.minWidth(); })
                     : Read(rect, [](ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float pref = axis == 0 ? Read(rect, [](ILayoutElement& e) { return e.preferredWidth(); })
                           : Read(rect, [](ILayoutElement& e) { return e.preferredHeight(); });
    return std::max(pref, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Read(rect, [](ILayoutElement& e) { return e.flexibleWidth(); })
                     : Read(rect, [](ILayoutElement& e) { return e.flexibleHeight(); });
}

}  // namespace platform::ui
