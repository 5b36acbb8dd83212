// The UI framework's components copy with their fields: interface fields and references point
// into the copy.
#include <gtest/gtest.h>

#include "platform/assets/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/adapters/RichTextWrapper.h"
#include "ui/adapters/SimpleProgressBar.h"
#include "ui/adapters/UiFrameworkTypes.h"
#include "ui/widgets/ClickReminder.h"
#include "platform/boot/PlatformLayer.h"

using namespace vantor::core;
using platform::GameObject;

namespace {

using UiTypes = uitest::UiTest;

// Copies a small tree with Instantiate and checks where the copy's fields point. A progress bar
// and a click reminder on the root refer to two children, through a plain reference, an interface
// field and an object reference. After the copy these must lead to the copied children, while
// plain values carry over unchanged.
TEST_F(UiTypes, CopiesKeepFieldsAndRemapInterfaceFieldsIntoTheCopy) {
    platform::reflect::TypeRegistry registry;
    platform::RegisterPlatformLayer(registry);
    RegisterUiFrameworkTypes(registry);
    RegisterUiFrameworkTypes(registry);  // a second call changes nothing

    GameObject* root = GameObject::Create("Bar");
    GameObject* fill = GameObject::Create("Fill", &root->transform());
    GameObject* label = GameObject::Create("Label", &root->transform());
    label->AddComponent<platform::ui::Text>();
    label->AddComponent<qorvane::utils::ui::RichTextWrapper>();
    auto* bar = root->AddComponent<views::SimpleProgressBar>();
    bar->bar.Reset(&fill->transform());
    // The interface field is given the label object itself, and SceneObject() later hands back an
    // object too.
    bar->progressText.SetTarget(label);
    auto* reminder = root->AddComponent<ClickReminder>();
    reminder->durationHours = 6;
    reminder->reminderIcon.Reset(fill);

    GameObject* copy = platform::Instantiate(root, nullptr, registry);
    ASSERT_NE(copy, nullptr);
    auto* copiedBar = copy->GetComponent<views::SimpleProgressBar>();
    ASSERT_NE(copiedBar, nullptr);
    // The expected targets are looked up by name inside the copy, so a reference still pointing
    // into the source tree fails the comparisons.
    GameObject* copiedFill = copy->transform().Find("Fill")->gameObject();
    GameObject* copiedLabel = copy->transform().Find("Label")->gameObject();
    EXPECT_EQ(copiedBar->bar.Get(), &copiedFill->transform());
    EXPECT_EQ(copiedBar->progressText.SceneObject(), copiedLabel);
    // Writes through the copied interface field: 1 of 2 becomes "1/2" on the copied label, and the
    // source label stays empty.
    copiedBar->SetUp(1, 2);
    EXPECT_EQ(copiedLabel->GetComponent<platform::ui::Text>()->text(), "1/2");
    EXPECT_EQ(label->GetComponent<platform::ui::Text>()->text(), "");
    auto* copiedReminder = copy->GetComponent<ClickReminder>();
    ASSERT_NE(copiedReminder, nullptr);
    EXPECT_EQ(copiedReminder->durationHours, 6.0f);
    EXPECT_EQ(copiedReminder->reminderIcon.Get(), copiedFill);
}

}  // namespace
