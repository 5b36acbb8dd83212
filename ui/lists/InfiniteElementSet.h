#pragma once
// A vertical list inside a scroll view that keeps only a ring of elements: as many rows as fit in
// the viewport plus one. While the list scrolls, the row that leaves one end moves to the other
// end, one ring length away, and is bound to the next value with its own SetUp. The caller calls
// UpdateElements<E, T>() after each set-up and every frame (with the E and T of the set-up); its
// cost depends on the rows passed, never on the length of the list.
//
//   list->SetUp<EntryRow, Entry>(entries);
//   list->UpdateElements<EntryRow, Entry>();      // each frame
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/lists/ElementSet.h"

namespace platform::ui {
class ScrollRect;
class RectTransform;
}  // namespace platform::ui

namespace vantor::utils::ui {

class InfiniteElementSet : public ElementSet {
public:
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.InfiniteElementSet";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<InfiniteElementSet>& record);

    // Builds the ring at rows 0 to v - 1 under the scroll view's content (neither Init nor Show
    // is called on its elements) and sizes the content for every value. False, with an error
    // logged and nothing changed, without a scroll view or with a row height that is not a
    // positive number.
    bool SetUpCore(const ElementType& type, const Binding& binding) override;

    // Moves the ring to the content's scroll position. Nothing without a scroll view or values.
    // Values of another type than T fail with an invalid-cast error before anything moves.
    template <typename E, typename T>
        requires std::derived_from<E, ElementFor<T>>
    void UpdateElements() {
        const int pivot = PendingPivot();
        if (pivot == currentPivot) return;
        auto* values = dynamic_cast<const ValuesOf<T>*>(valuesCache.get());
        if (!values) throw platform::InvalidCastException("The values of " + gameObject()->name() + " are not of type " + vantor::core::ShortName<T>());
        Step(pivot, [values](Element& row, int index) {
            auto* typed = dynamic_cast<E*>(&row);
            if (!typed)
                throw platform::InvalidCastException("Element " + row.gameObject()->name() + " is not an " +
                                                     vantor::core::ShortName<E>());
            typed->SetUp(values->values[static_cast<size_t>(index)]);
        });
    }

    float spacing = 0;
    platform::Ref<platform::ui::ScrollRect> scrollRect;

    // Run-time state, readable for the caller and tests.
    int CurrentPivot() const { return currentPivot; }
    int VisibleElementCount() const { return visibleElementCount; }
    float ElementHeight() const { return elementHeight; }
    size_t ValuesCount() const { return valuesCache ? valuesCache->Count() : 0; }
    // The element of ring slot k (it shows value CurrentPivot() + k); null for an empty slot.
    Element* RingElement(int slot) const;

private:
    // The pivot the ring must step to for the content's scroll position; currentPivot when the
    // ring stays (no scroll view, no values, or a list shorter than the ring).
    int PendingPivot();
    // Steps the ring one row at a time until currentPivot reaches `pivot`; `rebind(element, i)`
    // binds an element that moved to value i.
    void Step(int pivot, const std::function<void(Element&, int)>& rebind);

    std::shared_ptr<ValueList> valuesCache;
    float elementHeight = 0;
    int currentPivot = 0;
    int visibleElementCount = 0;
    std::vector<platform::Ref<Element>> currentElementsList;
    std::vector<platform::Ref<Element>> elementsCache;
};

}  // namespace vantor::utils::ui
