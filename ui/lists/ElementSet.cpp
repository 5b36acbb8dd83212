/*
 * Turns one template into as many shown elements as there are values. A set-up checks the
 * template, hides all clones, then walks the values in order, reusing the clone at each index or
 * appending a new one. The clones stay in `elements` in creation order, so index i serves value i
 * on every set-up.
 */
#include "ui/lists/ElementSet.h"

#include "platform/assets/Instantiate.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::utils::ui {

bool ElementSet::IsElementOfType(const ElementType& type) const {
    Element* source = element.Get();
    if (!source) {
        platform::Log::Error("Cannot init ElementSet <b>" + gameObject()->name() + "</b>, element source is null!");
        return false;
    }
    if (type.isElement(*source)) return true;
    platform::Log::Error("Cannot init ElementSet <b>" + gameObject()->name() + "</b> for type <b>" + type.shortName +
                         "</b>!  <b>" + source->gameObject()->name() + "</b> does not have this component attached!");
    return false;
}

Element* ElementSet::AppendClone(const ElementType& type, platform::Transform& parent) {
    Element* source = element.Get();
    Element* clone = platform::Instantiate(static_cast<const Element*>(source), &parent);
    // The element type's component on the clone (the template's own may be a base).
    Element* typed = clone;
    for (Element* candidate : clone->gameObject()->GetComponents<Element>())
        if (type.isElement(*candidate)) typed = candidate;
    elements.emplace_back(typed);
    return typed;
}

Element* ElementSet::ElementAtOrNew(size_t index, const ElementType& type) {
    // Set-up asks for indices in rising order, so an appended clone lands exactly at `index`.
    if (index < elements.size()) return elements[index].Get();
    Element* typed = AppendClone(type, transform());
    typed->Init();
    return typed;
}

bool ElementSet::SetUpCore(const ElementType& type, const Binding& binding) {
    if (!IsElementOfType(type)) return false;
    element->gameObject()->SetActive(false);
    Clear();
    // With 5 clones and 3 values, clones 3 and 4 stay hidden; with 3 clones and 5 values, two are
    // made.
    for (size_t i = 0; i < binding.count; ++i) {
        Element* e = ElementAtOrNew(i, type);
        e->Show();
        // Bound after Show, so a bind that hides its element has the last word.
        binding.bind(i, *e);
    }
    return true;
}

void ElementSet::Clear() {
    if (Element* source = element.Get()) source->gameObject()->SetActive(false);
    for (auto& ref : elements) {
        if (Element* e = ref.Get()) {
            e->gameObject()->SetActive(false);
            // Hide is virtual; an override runs on an object already switched off.
            e->Hide();
        }
    }
}

int ElementSet::ActiveElementsCount() const {
    int count = 0;
    for (auto& ref : elements)
        if (Element* e = ref.Get(); e && e->gameObject()->activeSelf()) ++count;
    return count;
}

void ElementSet::Describe(platform::json::RecordBuilder<ElementSet>& record) {
    record.Base<platform::Component>().Field("element", &ElementSet::element);
}

}  // namespace vantor::utils::ui
