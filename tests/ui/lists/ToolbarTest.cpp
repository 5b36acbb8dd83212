// The tab bar: the selected button and the SelectedTab listeners on set-up and on clicks, one click
// handler per button however often the bar is set up, tab names on the buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/adapters/RichTextWrapper.h"
#include "ui/lists/ElementSet.h"
#include "ui/lists/Toolbar.h"
#include "ui/lists/ToolbarButton.h"
#include "ui/toolkit/ToolkitTypes.h"
#include "assets/boot/AssetsLayer.h"
#include "kernel/boot/KernelLayer.h"
#include "platform/boot/PlatformLayer.h"
#include "ui/boot/UiLayer.h"

using namespace vantor::utils::ui;
using platform::GameObject;

namespace {

struct NamedTab : ITab {
    explicit NamedTab(std::string n) : name(std::move(n)) {}
    std::string Name() const override { return name; }
    std::shared_ptr<vantor::core::SpriteLink> Icon() const override { return nullptr; }
    std::string name;
};

std::vector<std::shared_ptr<ITab>> Tabs(std::vector<std::string> names) {
    std::vector<std::shared_ptr<ITab>> tabs;
    for (auto& n : names) tabs.push_back(std::make_shared<NamedTab>(n));
    return tabs;
}

struct Toolbars : ::testing::Test {
    // Declared before the runtime, so the capture is built first and destroyed last, and messages
    // from booting and shutting down fall inside it too.
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    Toolbar* toolbar = nullptr;
    // The indices reported by SelectedTab, in the order they came. Tests clear it after a set-up
    // when they want to see clicks alone.
    std::vector<int> heard;

    // Order matters here: the layers register before the runtime boots, and the element set has
    // its finished prefab before the Toolbar is added beside it, so the toolbar never meets a
    // half-built set.
    Toolbars() {
        platform::RegisterPlatformLayer();
        vantor::core::RegisterKernelLayer();
        vantor::core::RegisterAssetsLayer();
        vantor::core::RegisterUiLayer();
        runtime.Boot();
        GameObject* object = GameObject::Create<platform::ui::RectTransform>("Tabs");
        auto* set = object->AddComponent<ElementSet>();
        GameObject* button = GameObject::Create<platform::ui::RectTransform>("TabButton", &object->transform());
        auto* prefab = button->AddComponent<ToolbarButton>();
        GameObject* label = GameObject::Create<platform::ui::RectTransform>("Name", &button->transform());
        label->AddComponent<platform::ui::Text>();
        label->AddComponent<qorvane::utils::ui::RichTextWrapper>();
        // The target is the label's object, not a component. The object holds both the Text and
        // its wrapper, so both must be added to it.
        prefab->nameText.SetTarget(label);
        prefab->selectedState.Reset(GameObject::Create<platform::ui::RectTransform>("On", &button->transform()));
        prefab->unSelectedState.Reset(GameObject::Create<platform::ui::RectTransform>("Off", &button->transform()));
        set->element.Reset(prefab);
        toolbar = object->AddComponent<Toolbar>();
        // The lambda keeps a pointer to the fixture, so the listener must not outlive it.
        toolbar->SelectedTab().AddOnValueChanged([this](int i) { heard.push_back(i); });
    }
    // Asks the set anew on each call, because another set-up can change which buttons are active.
    // Do not keep the result across a SetUp.
    std::vector<ToolbarButton*> Buttons() { return toolbar->tabsSet->GetActiveElements<ToolbarButton>(); }
    // "S" for a selected button, "-" for an unselected one; checks both looks agree.
    std::string Looks() {
        std::string out;
        for (ToolbarButton* b : Buttons()) {
            bool on = b->selectedState->activeSelf();
            EXPECT_NE(on, b->unSelectedState->activeSelf());
            EXPECT_EQ(on, b->Selected());
            out += on ? "S" : "-";
        }
        return out;
    }
};

}  // namespace

TEST_F(Toolbars, SetUpSelectsTheGivenTabAndTellsTheListeners) {
    EXPECT_EQ(toolbar->SelectedTab().Value(), -1);
    toolbar->SetUp(Tabs({"Owners", "Friends", "World"}), 1);
    EXPECT_EQ(Looks(), "-S-");
    // A single entry proves two things: set-up tells the listeners once, and the starting value of
    // -1 was not reported when the listener was added.
    EXPECT_EQ(heard, std::vector<int>{1});
    std::vector<std::string> names;
    for (ToolbarButton* b : Buttons()) names.push_back(b->nameText.Text());
    EXPECT_EQ(names, (std::vector<std::string>{"Owners", "Friends", "World"}));
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);
}

TEST_F(Toolbars, EveryClickSelectsAndIsHeardAlsoForTheSameTab) {
    toolbar->SetUp(Tabs({"a", "b", "c"}), 1);
    // The set-up has already reported 1; without this the list would read 1, 2, 2.
    heard.clear();
    Buttons()[2]->Click();
    Buttons()[2]->Click();
    // The second click leaves the value at 2 and is still reported, so listeners run once per
    // click and not once per change.
    EXPECT_EQ(heard, (std::vector<int>{2, 2}));
    EXPECT_EQ(Looks(), "--S");
}

TEST_F(Toolbars, SettingUpAgainKeepsOneHandlerPerButton) {
    toolbar->SetUp(Tabs({"a", "b", "c"}), 0);
    // The bar goes from three buttons to two and back to three, so the first button is set up
    // three times. If each set-up added a handler, the click below would report 0 three times.
    toolbar->SetUp(Tabs({"a", "b"}), 0);
    toolbar->SetUp(Tabs({"a", "b", "c"}), 2);
    heard.clear();
    Buttons()[0]->Click();
    EXPECT_EQ(heard, std::vector<int>{0});
    EXPECT_EQ(Looks(), "S--");
    // A hidden button (beyond the tabs) is not counted when selecting.
    toolbar->SetUp(Tabs({"a", "b"}), 1);
    EXPECT_EQ(Looks(), "-S");
}

TEST_F(Toolbars, WithoutAnElementSetItLogsAndSelectsNothing) {
    GameObject* bare = GameObject::Create<platform::ui::RectTransform>("Bare");
    auto* lone = bare->AddComponent<Toolbar>();
    lone->SetUp(Tabs({"a"}), 0);
    // Index 0 was asked for, but with no set there is no button to select, so the value keeps its
    // starting -1 and one error is logged.
    EXPECT_EQ(lone->SelectedTab().Value(), -1);
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 1u);
}
