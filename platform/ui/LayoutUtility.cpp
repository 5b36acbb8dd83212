/*
 * Answers what size an object asks for on an axis (0 is width, 1 is height) by merging the values
 * of its layout elements. Read and GetSizes apply the same rule: the former fetches one value, the
 * latter three together. Keep the two in step, or callers would get different sizes depending on
 * which they use.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

namespace {
// If an element of priority 1 gives 50 and one of priority 0 gives 80, the result is 50. If the
// first gives -1 instead, it is passed over and 80 stands.
template <typename Get>
float Read(const RectTransform& rect, Get&& get) {
    float best = -1;
    int bestPriority = -1 << 30;
    for (auto [c, e] : rect.layoutComponents().elements) {
        if (!c->enabled() || c->destroyed()) continue;
        float v = get(*e);
        // Written as a negation so that NaN is rejected along with negative values.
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
    // A preferred size of 30 with a minimum of 50 gives 50.
    return std::max(pref, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Read(rect, [](ILayoutElement& e) { return e.flexibleWidth(); })
                     : Read(rect, [](ILayoutElement& e) { return e.flexibleHeight(); });
}

void LayoutUtility::GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible) {
    // Each value tracks its own winning priority, because an element may set a minimum yet have no
    // opinion on the preferred size.
    struct Pick {
        float value = -1;
        int priority = -1 << 30;
        void Offer(float v, int p) {
            if (!(v >= 0)) return;
            if (p > priority) {
                priority = p;
                value = v;
            } else if (p == priority) {
                value = std::max(value, v);
            }
        }
        float Get() const { return value >= 0 ? value : 0; }
    } lo, pref, flex;
    for (auto [c, e] : rect.layoutComponents().elements) {
        if (!c->enabled() || c->destroyed()) continue;
        int p = e->layoutPriority();
        if (axis == 0) {
            lo.Offer(e->minWidth(), p);
            pref.Offer(e->preferredWidth(), p);
            flex.Offer(e->flexibleWidth(), p);
        } else {
            lo.Offer(e->minHeight(), p);
            pref.Offer(e->preferredHeight(), p);
            flex.Offer(e->flexibleHeight(), p);
        }
    }
    min = lo.Get();
    preferred = std::max(pref.Get(), min);
    flexible = flex.Get();
}

}  // namespace platform::ui
