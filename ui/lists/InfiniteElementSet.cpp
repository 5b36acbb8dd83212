/*
 * Lays out a long list with a small ring of rows that is rebound while the content scrolls. Set-up
 * measures the row, sizes the content for all values, fills the ring from value 0 and keeps a copy
 * of the values. After that PendingPivot turns the scroll position into the first value the ring
 * should show, and Step walks there row by row. Throughout, slot k stands for value currentPivot +
 * k, placed at y = -(currentPivot + k) * elementHeight.
 */
#include "ui/lists/InfiniteElementSet.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Checked.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace vantor::utils::ui {

using platform::ui::RectTransform;

bool InfiniteElementSet::SetUpCore(const ElementType& type, const Binding& binding) {
    platform::ui::ScrollRect* scroll = scrollRect.Get();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
    if (!content || !viewport) {
        platform::Log::Error("Cannot init InfiniteElementSet <b>" + gameObject()->name() + "</b>, scroll view or its content is null!");
        return false;
    }
    // Must pass before the template is used below, since it also rules out a null `element`.
    if (!IsElementOfType(type)) return false;
    RectTransform* templateRect = element->LayoutRect();
    const float height = (templateRect ? templateRect->rect().height : 0.0f) + spacing;
    // A zero height makes this infinite or not a number, which the check below catches before any
    // state changes.
    const float rows = std::ceil(viewport->rect().height / height);
    // A row height of zero (or less, or not a number) has no ring: the list cannot be laid out.
    if (!(height > 0) || !std::isfinite(height) || !std::isfinite(rows)) {
        platform::Log::Error(platform::Format("Cannot init InfiniteElementSet <b>{0}</b>, row height {1} is not a positive number!",
                                              gameObject()->name(), height));
        return false;
    }
    elementHeight = height;
    // A viewport of no height still shows one row.
    const int fit = platform::FloatToInt<int>(rows);
    // The extra row covers the moment when both end rows are partly visible: a viewport of 450
    // with rows of 100 gives 5, so 6 are kept. At INT32_MAX the addition is left out because it
    // would overflow.
    visibleElementCount = std::max(1, fit < INT32_MAX ? fit + 1 : fit);

    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, elementHeight * static_cast<float>(binding.count));

    currentPivot = 0;
    // Dropped before binding starts: if a bind throws, PendingPivot finds no values and the ring
    // does not move.
    valuesCache.reset();
    Clear();
    currentElementsList.assign(static_cast<size_t>(visibleElementCount), nullptr);
    // Step swaps the two lists, so they must have the same length.
    elementsCache.assign(static_cast<size_t>(visibleElementCount), nullptr);

    // With 3 values and 6 slots, slots 3 to 5 stay null.
    const size_t ring = std::min(binding.count, static_cast<size_t>(visibleElementCount));
    for (size_t i = 0; i < ring; ++i) {
        // Taken in creation order, not in the order scrolling left behind, so a new set-up starts
        // again at row 0.
        Element* e = i < elements.size() ? elements[i].Get() : AppendClone(type, content->transform());
        if (!e) continue;  // a row destroyed from outside leaves its slot empty
        currentElementsList[i].Reset(e);
        binding.bind(i, *e);
        if (RectTransform* rect = e->LayoutRect())
            rect->SetAnchoredPosition({rect->anchoredPosition().x, -elementHeight * static_cast<float>(i)});
        e->gameObject()->SetActive(true);
    }
    // `keep` reads the caller's vector by reference, so it has to run before this call returns.
    // Without it there are no values to rebind and the ring stays at row 0.
    if (binding.keep) valuesCache = binding.keep();
    return true;
}

Element* InfiniteElementSet::RingElement(int slot) const {
    // Before the first set-up the ring is empty, so any slot gives null.
    if (slot < 0 || slot >= static_cast<int>(currentElementsList.size())) return nullptr;
    return currentElementsList[static_cast<size_t>(slot)].Get();
}

int InfiniteElementSet::PendingPivot() {
    platform::ui::ScrollRect* scroll = scrollRect.Get();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content || !valuesCache || valuesCache->Count() == 0) return currentPivot;
    const float y = content->anchoredPosition().y;
    const float h = elementHeight;
    const int n = static_cast<int>(std::min<size_t>(valuesCache->Count(), static_cast<size_t>(INT32_MAX)));
    const int v = visibleElementCount;
    // With rows of 100, y = 200 gives 1 and y = 201 gives 2: the ring keeps one row above the
    // viewport's top until the scroll goes past it.
    const int raw = platform::CeilToInt((y - h) / h);
    // The highest pivot that still fills every slot: 20 values and 6 slots give 14, so the last
    // slot shows value 19 and Step never reads past the end.
    const int last = n - v;
    int pivot = raw < 0 ? 0 : (raw > last ? last : raw);
    if (pivot < 0) {
        // A list shorter than its ring: the ring stays where the set-up built it.
        currentPivot = 0;
        return currentPivot;
    }
    return pivot;
}

void InfiniteElementSet::Step(int pivot, const std::function<void(Element&, int)>& rebind) {
    const int v = visibleElementCount;
    const size_t last = static_cast<size_t>(v - 1);
    const float ringLength = elementHeight * static_cast<float>(v);
    while (currentPivot < pivot) {
        // The top row goes to the bottom and shows the value after the last one shown.
        Element* moved = currentElementsList[0].Get();
        // Rebinding comes first, so if it throws, this step has changed neither the pivot nor the
        // slots nor the position. From pivot 0 with 6 slots, the top row receives value 6.
        if (moved) rebind(*moved, currentPivot + v);
        ++currentPivot;
        for (size_t k = 1; k <= last; ++k) elementsCache[k - 1] = currentElementsList[k];
        elementsCache[last] = currentElementsList[0];
        // The rotated order was written to the spare list; swapping makes it current without
        // allocating.
        std::swap(currentElementsList, elementsCache);
        if (RectTransform* rect = moved ? moved->LayoutRect() : nullptr) {
            const platform::Vector2 p = rect->anchoredPosition();
            // One ring length down: with 6 rows of 100, the row at y = 0 goes to -600, the place
            // of value 6.
            rect->SetAnchoredPosition({p.x, p.y - ringLength});
        }
    }
    while (currentPivot > pivot) {
        // The bottom row goes to the top and shows the value before the first one shown.
        Element* moved = currentElementsList[last].Get();
        // The target pivot is never negative, so this index is at least 0.
        if (moved) rebind(*moved, currentPivot - 1);
        --currentPivot;
        for (size_t k = 1; k <= last; ++k) elementsCache[k] = currentElementsList[k - 1];
        elementsCache[0] = currentElementsList[last];
        std::swap(currentElementsList, elementsCache);
        if (RectTransform* rect = moved ? moved->LayoutRect() : nullptr) {
            const platform::Vector2 p = rect->anchoredPosition();
            rect->SetAnchoredPosition({p.x, p.y + ringLength});
        }
    }
}

// The ring and its values are not saved; a set-up has to rebuild them.
void InfiniteElementSet::Describe(platform::json::RecordBuilder<InfiniteElementSet>& record) {
    record.Base<ElementSet>()
        .Field("spacing", &InfiniteElementSet::spacing)
        .Field("scrollRect", &InfiniteElementSet::scrollRect);
}

}  // namespace vantor::utils::ui
