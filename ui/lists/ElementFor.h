#pragma once
// A list element bound to one value of type T. A click while interactable calls OnClicked and
// then raises OnClick with the element.
#include <functional>
#include <utility>

#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/EventInterfaces.h"
#include "ui/lists/Element.h"

namespace vantor::utils::ui {

template <typename T>
class ElementFor;

// A click handler with an identity, so a set can hold it once however often it is given.
template <typename T>
struct ElementClick {
    platform::ListenerKey key;
    std::function<void(ElementFor<T>&)> action;

    // A member function of `target` as the handler; its identity is (target, function).
    template <typename C>
    static ElementClick Of(C* target, void (C::*method)(ElementFor<T>&), std::uintptr_t tag = 0) {
        return ElementClick{platform::ListenerKey{target, tag}, [target, method](ElementFor<T>& e) { (target->*method)(e); }};
    }
};

template <typename T>
class ElementFor : public Element, public platform::ui::IPointerClickHandler {
public:
    void OnPointerClick(platform::ui::PointerEventData& /*eventData*/) override { Click(); }
    void Click() {
        if (!Interactable) return;
        OnClicked();
        OnClick.Raise(*this);
    }
    virtual void OnClicked() = 0;
    virtual void OnSetUp(const T& value) = 0;

    void SetUp(T value) {
        Value = std::move(value);
        OnSetUp(Value);
    }
    const T& GetValue() const { return Value; }

    platform::Event<ElementFor<T>&> OnClick;
    bool Interactable = true;

protected:
    T Value{};
};

// A page dot: its value is the page index.
class NumericElement : public ElementFor<int> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.NumericElement";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<NumericElement>& record);
    void OnClicked() override {}
    void OnSetUp(const int&) override {}
};

}  // namespace vantor::utils::ui
