// Element sets: clones reused across bindings, Init once per clone, hidden extras, one click
// handler however often it is given, non-interactable elements, template errors.
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"
#include "platform/assets/Instantiate.h"
#include "ui/lists/ElementSet.h"
#include "ui/lists/ListTypes.h"

using namespace vantor::utils::ui;
using platform::GameObject;
using platform::LogLevel;

namespace {

// Binds lists of values to an element set and checks which clones are made, reused, shown or
// hidden, and what a click calls. UseTemplate puts a template element under the set, and SetUp
// then clones it as often as the values require. The two counters are global because clones are
// created inside the set, out of a test's reach; the fixture zeroes them for each test. Errors are
// reported to the log, which the fixture captures, and the previous binding is kept.
int initCalls = 0;
int clickedCalls = 0;

struct MyElement : ElementFor<std::string> {
    static constexpr std::string_view kTypeName = "Tests.MyElement";
    static constexpr std::string_view kModuleName = "Tests";
    std::string shown;
    void Init() override { ++initCalls; }
    void OnClicked() override { ++clickedCalls; }
    void OnSetUp(const std::string& value) override { shown = value; }
};
// Not an ElementFor, so it has no typed value of its own. It serves as the component type that a
// template lacks.
struct OtherElement : Element {
    static constexpr std::string_view kTypeName = "Tests.OtherElement";
    static constexpr std::string_view kModuleName = "Tests";
};

struct Handler {
    int calls = 0;
    void OnClick(ElementFor<std::string>&) { ++calls; }
};

struct Sets : ::testing::Test {
    // Declared before the runtime, so it is built first and destroyed last and also captures what
    // the runtime logs while it starts and ends.
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    ElementSet* set = nullptr;
    Sets() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            platform::ui::RegisterUiTypes();
            auto& r = platform::reflect::TypeRegistry::Default();
            platform::json::RegisterRecord<MyElement>(r).Base<platform::Component>();
            platform::json::RegisterRecord<OtherElement>(r).Base<platform::Component>();
        }
        initCalls = clickedCalls = 0;
        GameObject* object = GameObject::Create<platform::ui::RectTransform>("Set");
        set = object->AddComponent<ElementSet>();
    }
    void UseTemplate(bool mine) {
        GameObject* t = GameObject::Create<platform::ui::RectTransform>("Template", &set->transform());
        if (mine) set->element.Reset(t->AddComponent<MyElement>());
        else set->element.Reset(t->AddComponent<OtherElement>());
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        // An active element of another type would appear as "(null)" in the comparison instead of
        // crashing the test.
        for (MyElement* e : set->GetActiveElements<MyElement>()) out.push_back(e ? e->shown : "(null)");
        return out;
    }
};

}  // namespace

TEST_F(Sets, ReusesClonesAndHidesTheRest) {
    UseTemplate(true);
    set->SetUp<MyElement, std::string>({"a", "b", "c", "d", "e"});
    EXPECT_EQ(set->ElementsCount(), 5);
    EXPECT_EQ(initCalls, 5);
    set->SetUp<MyElement, std::string>({"x", "y", "z"});
    EXPECT_EQ(set->ElementsCount(), 5);
    // Three values fit into the five clones, so none is created and Init does not run again.
    EXPECT_EQ(initCalls, 5);
    EXPECT_EQ(set->ActiveElementsCount(), 3);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"x", "y", "z"}));
    // The template is only a source for clones and is not shown as an element itself.
    EXPECT_FALSE(set->element->gameObject()->activeSelf());
    EXPECT_EQ(set->GetElementAt<MyElement>(4)->shown, "e");  // hidden, keeps its old value
    // The valid range covers the hidden clones: index 4 works although only three elements are
    // active, and 5 is the first one outside.
    EXPECT_THROW(set->GetElementAt<MyElement>(5), platform::ArgumentOutOfRangeException);
    // An empty list is a valid binding: it hides the clones and reports no error.
    set->SetUp<MyElement, std::string>({});
    EXPECT_EQ(set->ActiveElementsCount(), 0);
}

TEST_F(Sets, OneHandlerPerElementAndNoClickWhenNotInteractable) {
    UseTemplate(true);
    Handler handler;
    auto click = ElementClick<std::string>::Of(&handler, &Handler::OnClick);
    set->SetUp<MyElement, std::string>({"a", "b"}, click);
    // The same handler is given again to the same clones. If it were added a second time, one
    // click would count two calls.
    set->SetUp<MyElement, std::string>({"a", "b"}, click);
    MyElement* first = set->GetElementAt<MyElement>(0);
    first->Click();
    EXPECT_EQ(handler.calls, 1);
    EXPECT_EQ(clickedCalls, 1);
    // The flag stops both paths of a click, the handler and the element's own OnClicked, so
    // neither counter moves.
    first->Interactable = false;
    first->Click();
    EXPECT_EQ(handler.calls, 1);
    EXPECT_EQ(clickedCalls, 1);
}

TEST_F(Sets, TemplateErrorsKeepThePreviousBinding) {
    // No template has been set yet. The call logs an error and returns, so the set can still be
    // bound once it has one.
    set->SetUp<MyElement, std::string>({"a"});
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Cannot init ElementSet <b>Set</b>, element source is null!"));
    UseTemplate(true);
    set->SetUp<MyElement, std::string>({"a", "b"});
    // The init method is an empty std::function, which would throw if called. The component check
    // has to fail before any value is bound, and so the old texts remain.
    set->SetUp<OtherElement, int>({1, 2, 3}, std::function<void(const int&, OtherElement&)>{});
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "Cannot init ElementSet <b>Set</b> for type <b>OtherElement</b>!  <b>Template</b> does not have this component attached!"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b"}));
}

TEST(ListTypes, AnElementSetFromATemplateKeepsItsTemplateChild) {
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    platform::ui::RegisterUiTypes();
    RegisterListTypes();
    GameObject* object = GameObject::Create<platform::ui::RectTransform>("Dots");
    auto* set = object->AddComponent<ElementSet>();
    GameObject* dot = GameObject::Create<platform::ui::RectTransform>("Dot", &object->transform());
    set->element.Reset(dot->AddComponent<NumericElement>());
    GameObject* copy = platform::Instantiate(object);
    auto* copied = copy->GetComponent<ElementSet>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->element.Get(), nullptr);
    // The copied set must clone from the Dot inside its own hierarchy. Had it kept the original's
    // template, it would depend on an object that may be destroyed separately.
    EXPECT_TRUE(copied->element->transform().IsChildOf(&copy->transform()));
    // Binding the copy shows that the template reference is not just set but usable: element 2
    // holds the value 2 and nothing is logged as an error.
    copied->SetUp<NumericElement, int>({0, 1, 2});
    EXPECT_EQ(copied->ActiveElementsCount(), 3);
    EXPECT_EQ(copied->GetElementAt<NumericElement>(2)->GetValue(), 2);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}
