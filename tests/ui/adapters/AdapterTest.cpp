// Interface fields and the standard adapters: unassigned and empty targets, dead caches, buttons,
// progress bars, asynchronous texts and localized labels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/adapters/ButtonWrapper.h"
#include "ui/adapters/GenericAnimation.h"
#include "ui/adapters/GenericButton.h"
#include "ui/adapters/GenericText.h"
#include "ui/adapters/ImageFillProgressBar.h"
#include "ui/adapters/ImageWrapper.h"
#include "ui/adapters/LocalizedText.h"
#include "ui/adapters/RichTextWrapper.h"
#include "ui/adapters/SimpleProgressBar.h"

using namespace vantor::core;
using platform::GameObject;
using platform::LogLevel;
using qorvane::utils::ui::RichTextWrapper;
using uitest::UiTest;

namespace {

class Adapters : public UiTest {
protected:
    // An object with a label and the rich-text adapter over it.
    GameObject* Label(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        go->AddComponent<platform::ui::Text>();
        go->AddComponent<RichTextWrapper>();
        return go;
    }
    static std::string TextOf(GameObject* go) { return go->GetComponent<platform::ui::Text>()->text(); }
};

// Writes and the Transform lookup on an unassigned field pass silently, while reading the text
// logs one error and gives an empty string.
TEST_F(Adapters, UnassignedFieldLogsOnlyWhenItsValueIsRead) {
    GenericText field;
    EXPECT_FALSE(field.HasValue());
    field.SetText("x");
    field.SetActive(true);
    EXPECT_EQ(field.Transform(), nullptr);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(log->Messages(LogLevel::Error),
              (std::vector<std::string>{"Unassigned variable on InterfaceComponentField: IText"}));

    GenericButton button;
    EXPECT_FALSE(button.Interactable());
    button.SetInteractable(true);
    button.AddListener([] {});
    // One of the three errors comes from the text read above, so the button's three calls together
    // add two.
    EXPECT_EQ(log->Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Unassigned variable on InterfaceComponentField: IButton"));
}

// HasValue only tells that a target is set, not that the target carries the interface. Value is
// read twice to show that the second miss behaves like the first.
TEST_F(Adapters, TargetWithoutTheInterfaceGivesNothingEachTimeWithoutLogging) {
    GameObject* plain = GameObject::Create("Plain");
    GenericText field(plain);
    EXPECT_TRUE(field.HasValue());
    EXPECT_EQ(field.Value(), nullptr);
    EXPECT_EQ(field.Value(), nullptr);
    field.SetText("ignored");
    GenericAnimation animation(plain);
    // Without anything to animate the promise comes back already resolved, so callers that wait
    // for it go on. The unassigned field below behaves the same and logs nothing either.
    EXPECT_EQ(animation.Animate()->CurrentState(), PromiseState::Resolved);
    GenericAnimation unassigned;
    EXPECT_EQ(unassigned.Animate()->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    // The component added later is found on the next read.
    plain->AddComponent<platform::ui::Text>();
    plain->AddComponent<RichTextWrapper>();
    field.SetText("found");
    EXPECT_EQ(TextOf(plain), "found");
}

// A field looks its component up once and keeps it. Setting another target does not drop the kept
// one; only its destruction makes the next read search the current target.
TEST_F(Adapters, TheKeptComponentReadsAsNothingOnceItIsDestroyed) {
    GameObject* a = Label("A");
    GameObject* b = Label("B");
    GenericText field(a);
    // This read is what makes the field keep A's component; without it the later write would have
    // nothing kept to go to.
    ASSERT_NE(field.Value(), nullptr);
    field.SetTarget(b);
    field.SetText("old component");  // the kept component stays after a new target
    EXPECT_EQ(TextOf(a), "old component");
    // Only the adapter is destroyed, at once and without a frame step; object A and its text
    // remain.
    platform::Object::DestroyImmediate(a->GetComponent<RichTextWrapper>());
    EXPECT_NE(field.Value(), nullptr);  // looked up again on the new target
    field.SetText("new");
    EXPECT_EQ(TextOf(b), "new");
}

TEST_F(Adapters, ButtonWrapperRemovesOnlyTheListenersItAdded) {
    GameObject* go = GameObject::Create("Button");
    auto* button = go->AddComponent<vantor::utils::ui::ButtonWrapper>();
    int wired = 0, added = 0;
    // Subscribed directly on the event and not through the field, so RemoveAllListeners has to
    // leave it alone. It runs on both raises and counts 2, while the listener added through the
    // field runs on the first alone and counts 1.
    button->onClick.Subscribe([&] { ++wired; });
    GenericButton field(go);
    field.AddListener([&] { ++added; });
    button->onClick.Raise();
    button->RemoveAllListeners();
    button->onClick.Raise();
    EXPECT_EQ(wired, 2);
    EXPECT_EQ(added, 1);
    // The change made through the field is checked on the button itself and then through the field
    // again.
    field.SetInteractable(false);
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(field.Interactable());
}

TEST_F(Adapters, ProgressBarsFromCountsAndFractions) {
    GameObject* go = GameObject::Create("Bar");
    GameObject* fill = GameObject::Create("Fill", &go->transform());
    GameObject* text = Label("Amount", go);
    auto* bar = go->AddComponent<views::SimpleProgressBar>();
    bar->bar.Reset(&fill->transform());
    bar->progressText.SetTarget(text);
    bar->SetUp(3, 4);
    // 3 of 4 gives 0.75 on the x axis only; y and z stay 1. The value is exact in binary, so plain
    // equality works.
    EXPECT_EQ(fill->transform().localScale(), platform::Vector3(0.75f, 1, 1));
    EXPECT_EQ(TextOf(text), "3/4");
    // A bare fraction carries no counts, so the bar shrinks to half while the text keeps the last
    // "3/4".
    bar->SetUp(0.5f);
    EXPECT_EQ(fill->transform().localScale().x, 0.5f);
    EXPECT_EQ(TextOf(text), "3/4");
    bar->SetUp(0, 0);  // no division by zero: an empty bar
    EXPECT_EQ(fill->transform().localScale().x, 0.0f);
    EXPECT_EQ(TextOf(text), "0/0");

    auto* image = GameObject::Create("Image")->AddComponent<platform::ui::Image>();
    auto* filled = go->AddComponent<views::ImageFillProgressBar>();
    filled->barImage.Reset(image);
    filled->SetUp(1, 3);
    // One third has no exact float form, hence the tolerant comparison here.
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f / 3.0f);
    // A negative total is treated like zero: 5 of -1 gives an empty bar and not -5.
    filled->SetUp(5, -1);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    // The amount text was never assigned, so both SetUp calls above ran without one.
    EXPECT_FALSE(filled->amountText.HasValue());
}

// Each SetAsync call shows "..." until its promise resolves, and a newer call takes the label over
// from an older one.
TEST_F(Adapters, AsyncTextShowsTheLatestPromisedValueOnly) {
    GameObject* go = Label("Async");
    auto* label = go->GetComponent<RichTextWrapper>();
    auto first = Promise<int>::Create();
    label->SetAsync<int>(first, "{0}%");
    EXPECT_EQ(TextOf(go), "...");
    first->Resolve(42);
    EXPECT_EQ(TextOf(go), "42%");

    auto rejected = Promise<int>::Create();
    label->SetAsync<int>(rejected);
    rejected->Reject(platform::MakeError<platform::InvalidOperationException>("no value"));
    // A rejected promise leaves the placeholder standing; the earlier "42%" does not come back.
    EXPECT_EQ(TextOf(go), "...");

    auto older = Promise<std::string>::Create();
    auto newer = Promise<std::string>::Create();
    label->SetAsync<std::string>(older, "{x} {0}");
    // Only {0} is replaced, at each place it occurs, and the unknown {x} stays as it is, which
    // gives "{x} new new".
    label->SetAsync<std::string>(newer, "{x} {0} {0}");
    newer->Resolve("new");
    // Resolved after the newer promise on purpose: order of arrival must not decide, so the late
    // "old" is ignored.
    older->Resolve("old");
    EXPECT_EQ(TextOf(go), "{x} new new");

    auto late = Promise<int>::Create();
    label->SetAsync<int>(late);
    // Counted before the object is destroyed, so an entry logged by the teardown, the step or the
    // late value would show up as a difference.
    const size_t logged = log->Entries().size();
    platform::Object::Destroy(go);
    Step(0.1f);
    late->Resolve(7);  // the label is gone: nothing is written, nothing fails
    EXPECT_EQ(log->Entries().size(), logged);
}

TEST_F(Adapters, LanguageChangesRewriteEveryStartedLabelButNoDestroyedOne) {
    GameObject* a = Label("A");
    GameObject* hidden = Label("Hidden");
    GameObject* gone = Label("Gone");
    // The key is set right after the component is added and before the first step, so it is in
    // place when Start runs.
    for (GameObject* go : {a, hidden, gone}) go->AddComponent<vantor::utils::ui::LocalizedText>()->key = "#" + go->name();
    Step(0.1f);  // Start: waits for the core modules
    EXPECT_EQ(TextOf(a), "");
    // Runs the actions the three labels queued while the state was still Asleep; the texts and the
    // subscriptions are there as soon as this returns.
    SetState(AppState::CoreModulesInitialized);
    EXPECT_EQ(TextOf(a), "en:#A");
    EXPECT_EQ(localization->Subscribers(), 3u);
    hidden->SetActive(false);
    platform::Object::Destroy(gone);
    Step(0.1f);
    // Only the destroyed label has unsubscribed. The inactive one stays subscribed, which is why
    // the change below reaches it while it is hidden.
    EXPECT_EQ(localization->Subscribers(), 2u);
    localization->Change("de:");
    EXPECT_EQ(TextOf(a), "de:#A");
    EXPECT_EQ(TextOf(hidden), "de:#Hidden");
    // Set directly, so no change event is raised; the new text can only come from the label being
    // activated again.
    localization->prefix = "fr:";
    hidden->SetActive(true);
    EXPECT_EQ(TextOf(hidden), "fr:#Hidden");
}

TEST_F(Adapters, LocalizedTextWithoutALabelLogsItsPath) {
    // The state is reached before the component exists, so nothing is left waiting when it is
    // added.
    SetState(AppState::CoreModulesInitialized);
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", &root->transform());
    child->AddComponent<vantor::utils::ui::LocalizedText>()->key = "#k";
    // No frame is stepped, so the error comes while the component is being added. The path runs
    // from the topmost parent down to the object.
    EXPECT_EQ(log->Messages(LogLevel::Error), (std::vector<std::string>{"IText interface is missing on Root/Child"}));
}

}  // namespace
