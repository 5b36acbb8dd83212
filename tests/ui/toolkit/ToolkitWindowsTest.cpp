// The process window (spinner, hide on success, error panel on failure, only the latest promise
// counts) and the consent window (accept usable only while the toggle is on, accept answers true).
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "tests/ui/toolkit/ToolkitFixture.h"
#include "ui/adapters/ButtonWrapper.h"
#include "ui/toolkit/HyperLink.h"
#include "ui/toolkit/PrivacyPolicyWindow.h"
#include "ui/toolkit/ProcessWindow.h"
#include "ui/widgets/SimpleToggle.h"

using namespace toolkittest;
using qorvane::utils::ui::HyperLink;
using qorvane::utils::ui::PrivacyPolicyWindow;
using qorvane::utils::ui::ProcessWindow;

namespace {

// Both fixtures build a window template by hand, fill in the component references the window uses,
// and call Init only once that wiring is complete. ShowWith then goes through the manager,
// settles, and fetches the shown window. From there the tests act from outside, by settling the
// promise they passed in or by raising button events, and settle again before checking that the
// window is hidden. The process tests read the window's look from its active objects, while the
// consent tests read the answer that the show's promise delivers into the fixture.
struct Process : ToolkitFixture {
    WindowLink link{"Windows/Process"};
    ProcessWindow* prefab = nullptr;
    Process() {
        prefab = Template<ProcessWindow>(false, false, "Windows/Process");
        prefab->errorPanel.Reset(Child(prefab, "Error"));
        prefab->processPanel.Reset(Child(prefab, "Busy"));
        prefab->progressIcon.Reset(&Child(prefab, "Spinner")->transform());
        prefab->closeButton.Reset(Child(prefab, "Close")->AddComponent<vantor::utils::ui::ButtonWrapper>());
        Init();
    }
    ProcessWindow* ShowWith(IPromisePtr<> promise) {
        // The link carries the same address the template was registered under, and Fetch below
        // uses the same link, so the window returned is the one this call showed.
        manager->Show<ProcessWindow, IPromisePtr<>>(std::move(promise), &link);
        Settle();
        return Fetch<ProcessWindow>(&link);
    }
    // "busy", "error" or "?" from what is active.
    static std::string Look(ProcessWindow* w) {
        // Both parts of a look must be active together. An error panel without its close button,
        // or both looks at once, gives "?" and fails the comparison.
        bool busy = w->processPanel->activeSelf() && w->progressIcon->gameObject()->activeSelf();
        bool error = w->errorPanel->activeSelf() && w->closeButton->gameObject()->activeSelf();
        if (busy && !error) return "busy";
        if (error && !busy) return "error";
        return "?";
    }
};

}  // namespace

TEST_F(Process, SpinsWhilePendingAndHidesWhenTheWorkSucceeds) {
    auto work = Promise<>::Create();
    ProcessWindow* w = ShowWith(work);
    ASSERT_TRUE(w->IsShown());
    EXPECT_EQ(Look(w), "busy");
    platform::Time::SetTimeScale(0);  // the spinner turns on real time
    float before = w->progressIcon->localEulerAngles().z;
    // One frame of 0.125 s must turn the icon by 45 degrees, which is 360 degrees a second. With
    // the time scale at 0, a spinner driven by scaled time would not move at all.
    Frames(1, 0.125f);
    float turned = w->progressIcon->localEulerAngles().z - before;
    EXPECT_NEAR(turned, 45, 0.01f);
    work->Resolve();
    Settle();
    EXPECT_FALSE(w->IsShown());
}

TEST_F(Process, AFailureShowsTheErrorPanelWithTheCloseButton) {
    auto work = Promise<>::Create();
    ProcessWindow* w = ShowWith(work);
    work->Reject(std::make_exception_ptr(std::runtime_error("offline")));
    Settle();
    ASSERT_TRUE(w->IsShown());
    EXPECT_EQ(Look(w), "error");
    w->closeButton->onClick.Raise();
    Settle();
    EXPECT_FALSE(w->IsShown());
}

TEST_F(Process, OnlyTheLatestShowsPromiseCounts) {
    auto first = Promise<>::Create();
    ProcessWindow* w = ShowWith(first);
    // The window is hidden while the first promise is still pending, so that promise can settle
    // later, during the second show.
    w->Hide();
    Settle();
    auto second = Promise<>::Create();
    // The returned pointer is dropped because the checks below go on using w, which relies on the
    // second show reusing the same window.
    ShowWith(second);
    ASSERT_TRUE(w->IsShown());
    // If the window still listened to the first promise, this late rejection would switch it to
    // the error panel.
    first->Reject(std::make_exception_ptr(std::runtime_error("old")));
    Settle();
    EXPECT_TRUE(w->IsShown());
    EXPECT_EQ(Look(w), "busy");
    // Hiding now shows that the stale rejection did not detach the window from its current
    // promise.
    second->Resolve();
    Settle();
    EXPECT_FALSE(w->IsShown());
}

namespace {

struct Consent : ToolkitFixture {
    Consent() {
        auto* prefab = Template<PrivacyPolicyWindow>(false, false);
        prefab->acceptButton.Reset(Child(prefab, "Accept")->AddComponent<vantor::utils::ui::ButtonWrapper>());
        GameObject* toggleObject = Child(prefab, "Agree");
        auto* toggle = toggleObject->AddComponent<vantor::core::SimpleToggle>();
        toggle->enabledStateObject.Reset(Child(toggle, "Checked"));
        toggle->disabledStateObject.Reset(Child(toggle, "Unchecked"));
        prefab->agreementToggle.Reset(toggle);
        GameObject* text = Child(prefab, "Policy");
        text->AddComponent<platform::ui::Text>();
        prefab->privacyText.Reset(text->AddComponent<HyperLink>());
        Init();
    }
    // Empty means no answer arrived, which a plain bool could not tell apart from an answer of
    // false.
    std::optional<bool> result;
    PrivacyPolicyWindow* ShowWith(bool acceptedByDefault) {
        manager
            ->Show<PrivacyPolicyWindow, PrivacyPolicyWindow::Args, bool>(
                PrivacyPolicyWindow::Args{acceptedByDefault, "Read <link=\"https://example.com/p\">the policy</link>"})
            ->Done([this](const bool& accepted) { result = accepted; });
        Settle();
        return Fetch<PrivacyPolicyWindow>();
    }
};

}  // namespace

TEST_F(Consent, AcceptIsUsableExactlyWhileTheToggleIsOn) {
    PrivacyPolicyWindow* w = ShowWith(false);
    ASSERT_TRUE(w->IsShown());
    EXPECT_EQ(w->privacyText->Text()->text(), "Read <link=\"https://example.com/p\">the policy</link>");
    EXPECT_FALSE(w->agreementToggle->IsOn());
    EXPECT_FALSE(w->acceptButton->interactable());
    w->agreementToggle->Toggle();
    EXPECT_TRUE(w->acceptButton->interactable());
    w->agreementToggle->Toggle();
    EXPECT_FALSE(w->acceptButton->interactable());
    // The third toggle leaves it on again, so the click below comes from a usable button.
    w->agreementToggle->Toggle();
    w->acceptButton->onClick.Raise();
    // Checked before Settle: the answer is delivered within the click itself, without waiting for
    // the window to finish hiding.
    EXPECT_EQ(result, std::optional<bool>(true));
    Settle();
    EXPECT_FALSE(w->IsShown());
}

TEST_F(Consent, AcceptedByDefaultStartsOnWithoutRaisingTheToggleEvent) {
    int raised = 0;
    // The listener is attached before the show, because one added afterwards would miss an event
    // raised while the default value is applied.
    Fetch<PrivacyPolicyWindow>()->agreementToggle->OnValueChanged().Subscribe([&](bool) { ++raised; });
    PrivacyPolicyWindow* w = ShowWith(true);
    EXPECT_TRUE(w->agreementToggle->IsOn());
    EXPECT_TRUE(w->agreementToggle->enabledStateObject->activeSelf());
    EXPECT_TRUE(w->acceptButton->interactable());
    EXPECT_EQ(raised, 0);
    // Closed by other means: no answer.
    w->HandleCloseButtonClick();
    Settle();
    EXPECT_FALSE(result.has_value());
}
