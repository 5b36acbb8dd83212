#pragma once
// Shows a list of values as elements cloned from one inactive template child. Clones are reused
// across set-ups and never destroyed; values beyond the existing clones get new ones (Init once).
//
// The virtual core binds `count` values through `bind(i, element)`; the typed forms sit on top:
//   set->SetUp<LanguageButton, LanguageView>(views);                           // element.SetUp(value)
//   set->SetUp<LanguageButton, LanguageView>(views, ElementClick<...>::Of(this, &X::OnClick));
//   set->SetUp<MyElement, int>(values, [](const int& v, MyElement& e) { ... });
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/lists/ElementFor.h"
#include "ui/pools/ShortName.h"

namespace vantor::utils::ui {

class ElementSet : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.ElementSet";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<ElementSet>& record);

    // What the core needs to know of the element type.
    struct ElementType {
        std::string shortName;
        std::function<bool(Element&)> isElement;
    };

    // The values of one set-up, for sets that keep them to bind again later (the infinite list).
    class ValueList {
    public:
        virtual ~ValueList() = default;
        virtual size_t Count() const = 0;
    };
    template <typename T>
    class ValuesOf : public ValueList {
    public:
        explicit ValuesOf(std::vector<T> v) : values(std::move(v)) {}
        size_t Count() const override { return values.size(); }
        std::vector<T> values;
    };

    // One set-up: `count` values, `bind(i, element)` binds value i (the init method), `keep`
    // gives a copy of the values (null for values that cannot be copied).
    struct Binding {
        size_t count = 0;
        std::function<void(size_t, Element&)> bind;
        std::function<std::shared_ptr<ValueList>()> keep;
    };

    // Checks the template, hides everything, then shows and binds one element per value. False
    // (and nothing changed) when the template is missing or lacks the element type. Derived sets
    // replace it with a layout of their own.
    virtual bool SetUpCore(const ElementType& type, const Binding& binding);

    template <typename E, typename T>
        requires std::derived_from<E, Element>
    void SetUp(const std::vector<T>& objects, std::function<void(const T&, E&)> initMethod) {
        SetUpCore(TypeOf<E>(), BindingOf(objects, [&](size_t i, Element& made) {
                      if (initMethod) initMethod(objects[i], dynamic_cast<E&>(made));
                  }));
    }

    template <typename E, typename T>
        requires std::derived_from<E, ElementFor<T>>
    void SetUp(const std::vector<T>& objects) {
        SetUpCore(TypeOf<E>(),
                  BindingOf(objects, [&](size_t i, Element& made) { dynamic_cast<E&>(made).SetUp(objects[i]); }));
    }

    // Binds, then makes every element, hidden ones included, hold `onClick` exactly once.
    template <typename E, typename T>
        requires std::derived_from<E, ElementFor<T>>
    void SetUp(const std::vector<T>& objects, const ElementClick<T>& onClick) {
        if (!SetUpCore(TypeOf<E>(),
                       BindingOf(objects, [&](size_t i, Element& made) { dynamic_cast<E&>(made).SetUp(objects[i]); })))
            return;
        for (auto& ref : elements) {
            auto* typed = dynamic_cast<ElementFor<T>*>(ref.Get());
            if (!typed) throw platform::InvalidCastException("Element " + ref->gameObject()->name() + " is not an " + vantor::core::ShortName<E>());
            typed->OnClick.Unsubscribe(onClick.key);
            typed->OnClick.Subscribe(onClick.key, onClick.action);
        }
    }

    void Clear();
    int ActiveElementsCount() const;
    int ElementsCount() const { return static_cast<int>(elements.size()); }

    template <typename T>
    std::vector<T*> GetActiveElements() const {
        std::vector<T*> out;
        for (auto& ref : elements)
            if (Element* e = ref.Get(); e && e->gameObject()->activeSelf()) out.push_back(e->GetComponent<T>());
        return out;
    }
    template <typename T>
    T* GetElementAt(int index) const {
        if (index < 0 || index >= static_cast<int>(elements.size()))
            throw platform::ArgumentOutOfRangeException("Index " + std::to_string(index) + " is out of range");
        return dynamic_cast<T*>(elements[static_cast<size_t>(index)].Get());
    }

    platform::Ref<Element> element;  // the template child

protected:
    template <typename T>
    static Binding BindingOf(const std::vector<T>& objects, std::function<void(size_t, Element&)> bind) {
        Binding binding{objects.size(), std::move(bind), nullptr};
        if constexpr (std::is_copy_constructible_v<T>)
            binding.keep = [&objects]() -> std::shared_ptr<ValueList> { return std::make_shared<ValuesOf<T>>(objects); };
        return binding;
    }
    template <typename E>
    static ElementType TypeOf() {
        return ElementType{vantor::core::ShortName<E>(), [](Element& e) { return e.GetComponent<E>() != nullptr; }};
    }
    bool IsElementOfType(const ElementType& type) const;
    // The component E of element i (the clone made for it, and initialised, when there are not enough).
    Element* ElementAtOrNew(size_t index, const ElementType& type);
    // A new clone of the template under `parent`, appended to the elements: its component of the
    // element type (Init not called).
    Element* AppendClone(const ElementType& type, platform::Transform& parent);

    std::vector<platform::Ref<Element>> elements;
};

}  // namespace vantor::utils::ui
