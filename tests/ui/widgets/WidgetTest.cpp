// Small widgets: the asynchronous button, toggles, the click reminder and its stored time, the
// loading screen's creep and state switches.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "kernel/promises/Promise.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/adapters/SimpleProgressBar.h"
#include "kernel/signals/GlobalEvent.h"
#include "platform/ui/PointerEventData.h"
#include "ui/widgets/AsyncButton.h"
#include "ui/widgets/EventButton.h"
#include "ui/widgets/ClickReminder.h"
#include "ui/widgets/LoadingScreen.h"
#include "ui/widgets/SimpleToggle.h"
#include "ui/widgets/SoundToggle.h"
#include "ui/widgets/StateSwitch.h"
#include "tests/support/TempFolder.h"

using namespace vantor::core;
using platform::GameObject;
using uitest::UiTest;

namespace {

// The widgets are built from bare game objects, wired by hand, and driven by raised clicks, direct
// calls or stepped frames. Several tests create the object inactive, set its references and then
// activate it, so that the first activation already finds them. Results are read from which
// objects are active, from the fill's scale, or from the calls and log messages recorded by the
// fixture. The reminder tests add a settable clock and stored preferences, through which a press
// made on one reminder reaches the next one. The event button test supplies its own link type, so
// it can choose whether an asset is present.
class Widgets : public UiTest {
protected:
    GameObject* Child(const std::string& name, GameObject* parent) {
        return GameObject::Create(name, &parent->transform());
    }
};

TEST_F(Widgets, AsyncButtonRunsOneOperationAtATimeAndRecoversAfterARejection) {
    GameObject* go = GameObject::Create("Async", nullptr, nullptr, false);
    auto* button = go->AddComponent<platform::ui::Button>();
    auto* async = go->AddComponent<AsyncButton>();
    GameObject* loading = Child("Loading", go);
    GameObject* main = Child("Main", go);
    async->loadingGroup.Reset(loading);
    async->mainGroup.Reset(main);
    go->SetActive(true);
    EXPECT_FALSE(loading->activeSelf());
    button->onClick.Raise();  // no operation yet
    EXPECT_FALSE(async->Loading());

    int runs = 0;
    PromisePtr<> pending;
    async->Init([&]() -> IPromisePtr<> {
        ++runs;
        // Each run stores its new promise in pending, so the test can settle the operation that
        // the latest click started.
        pending = Promise<>::Create();
        return pending;
    });
    button->onClick.Raise();
    // This click arrives while the first promise is pending and must be dropped, so runs stays at
    // 1.
    button->onClick.Raise();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(main->activeSelf());
    // No frame is stepped before the checks, so the button has to leave its loading state inside
    // the Reject call.
    pending->Reject(platform::MakeError<platform::InvalidOperationException>("failed"));
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(main->activeSelf());
    button->onClick.Raise();
    EXPECT_EQ(runs, 2);
    // Settles the second run so that the button is idle before Init replaces its operation.
    pending->Resolve();

    // This promise is already resolved when the button receives it. If the button entered its
    // loading state only after attaching its completion handler, the handler could run first and
    // the loading group would stay on.
    async->Init([&] {
        ++runs;
        return Promise<>::Resolved();
    });
    button->onClick.Raise();
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(async->Loading());
    EXPECT_TRUE(main->activeSelf());
    EXPECT_FALSE(loading->activeSelf());
}

TEST_F(Widgets, ToggleRaisesBeforeItsGraphicsFollowAndSetValueRaisesNothing) {
    GameObject* go = GameObject::Create("Toggle", nullptr, nullptr, false);
    auto* toggle = go->AddComponent<SimpleToggle>();
    GameObject* on = Child("On", go);
    GameObject* off = Child("Off", go);
    toggle->enabledStateObject.Reset(on);
    toggle->disabledStateObject.Reset(off);
    go->SetActive(true);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    std::vector<std::pair<bool, bool>> seen;  // value, "on" object active at that moment
    toggle->OnValueChanged().Subscribe([&](bool value) { seen.emplace_back(value, on->activeSelf()); });
    toggle->Toggle();
    // The pair is {true, false}: the listener gets the new value while the "on" object is still
    // inactive. Updating the graphics first would give {true, true}.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    // The graphics follow this call too, but seen keeps its single entry because no event is
    // raised.
    toggle->SetValue(false);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(off->activeSelf());
}

TEST_F(Widgets, SoundToggleFollowsTheMuteSwitchOnceModulesAreReady) {
    // Muted before the toggle exists, yet the toggle reads off until the modules are ready, so it
    // does not take the value at creation.
    sound->mutedAll = true;
    auto* toggle = GameObject::Create("Sound")->AddComponent<vantor::utils::ui::SoundToggle>();
    EXPECT_FALSE(toggle->IsOn());
    SetState(AppState::ModulesInitialized);
    EXPECT_TRUE(toggle->IsOn());
    toggle->Toggle();
    // On means muted, so toggling from on to off asks for mute false. The single entry also shows
    // that picking up the muted state earlier did not itself call mute.
    EXPECT_EQ(sound->muteCalls, (std::vector<bool>{false}));
}

class Reminders : public Widgets {
protected:
    // A reminder named "Daily" started at the given Unix second; its badge's state.
    bool StartAt(int64_t now) {
        // The clock is set before the reminder is created, because Start compares this time with
        // the stored press.
        runtime.unixClock().SetSeconds(now);
        // The name has to stay "Daily" since the preference key is built from it. Each call makes
        // a new object, and button and badge then point to the newest one.
        GameObject* go = GameObject::Create("Daily");
        button = go->AddComponent<platform::ui::Button>();
        badge = Child("Badge", go);
        auto* reminder = go->AddComponent<ClickReminder>();
        reminder->button.Reset(button);
        reminder->reminderIcon.Reset(badge);
        Step(0.1f);  // Start
        return badge->activeSelf();
    }
    static constexpr int64_t kPressed = 1738317600;  // 2025-01-31 10:00:00 UTC
    // Lives as long as the test, so a press stored after one StartAt is read by the next.
    testsupport::TempPrefs prefs{"reminder"};
    platform::ui::Button* button = nullptr;
    GameObject* badge = nullptr;
};

TEST_F(Reminders, BadgeComesBackOnlyAfterTheDurationAndTheTimeIsStoredAsIso) {
    EXPECT_TRUE(StartAt(kPressed));  // never pressed
    button->onClick.Raise();
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(platform::prefs::Prefs::GetString("Daily_reminder"), "2025-01-31T10:00:00Z");
    // The test sets no duration, so 24 hours is the reminder's own default. After 86340 and 86400
    // seconds the badge stays off and after 86401 it is on, so the elapsed time must be strictly
    // greater.
    EXPECT_FALSE(StartAt(kPressed + 24 * 3600 - 60));  // 2025-02-01 09:59
    EXPECT_FALSE(StartAt(kPressed + 24 * 3600));       // exactly 24 h: not more
    EXPECT_TRUE(StartAt(kPressed + 24 * 3600 + 1));    // 10:00:01
}

TEST_F(Reminders, LegacyAndBrokenStoredTexts) {
    platform::prefs::Prefs::SetString("Daily_reminder", "1/31/2025 10:00:00 AM");
    // The old text names the same second as kPressed, so only 3600 seconds have passed. Had it
    // failed to parse, the badge would be on.
    EXPECT_FALSE(StartAt(kPressed + 3600));
    platform::prefs::Prefs::SetString("Daily_reminder", "yesterday");
    // A text that cannot be read counts as no press at all, so the badge shows.
    EXPECT_TRUE(StartAt(kPressed + 3600));
}

TEST(ClickReminderTime, ParsesIsoAndLegacyFormsAsUtc) {
    struct Case {
        const char* text;
        std::optional<int64_t> seconds;
    };
    const int64_t t = 1738317600;
    // 12 AM is midnight, ten hours before t, while 10 PM is twelve hours after it. February 29 is
    // accepted in 2024 but rejected in 2025 instead of rolling over to March 1. A zone offset is
    // rejected, since ignoring it would give a wrong instant. Month 13 fails because the slash
    // form puts the month first.
    for (const Case& c : {Case{"2025-01-31T10:00:00Z", t}, Case{"2025-01-31T10:00:00", t}, Case{"2025-01-31 10:00:00", t},
                          Case{"1/31/2025 10:00:00 AM", t}, Case{"1/31/2025 10:00:00 PM", t + 12 * 3600},
                          Case{"1/31/2025 12:00:00 AM", t - 10 * 3600}, Case{"01/31/2025 10:00:00", t},
                          Case{"2024-02-29T00:00:00Z", int64_t{1709164800}}, Case{"2025-02-29T00:00:00Z", std::nullopt},
                          Case{"2025-01-31T10:00:00+02:00", std::nullopt}, Case{"13/31/2025 10:00:00", std::nullopt},
                          Case{"", std::nullopt}, Case{"garbage", std::nullopt}}) {
        EXPECT_EQ(ClickReminder::ParseTime(c.text), c.seconds) << c.text;
    }
    // Whatever FormatTime writes must be readable again, or a stored press would be lost at the
    // next start.
    EXPECT_EQ(ClickReminder::ParseTime(ClickReminder::FormatTime(t)), t);
}

TEST_F(Widgets, LoadingScreenCreepsOnGameTimeAndTakesReportedProgress) {
    GameObject* go = GameObject::Create("Loading", nullptr, nullptr, false);
    GameObject* barObject = Child("Bar", go);
    GameObject* fill = Child("Fill", barObject);
    auto* bar = barObject->AddComponent<views::SimpleProgressBar>();
    bar->bar.Reset(&fill->transform());
    auto* screen = go->AddComponent<LoadingScreen>();
    screen->loadingBar.SetTarget(barObject);
    EXPECT_EQ(screen->Show()->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(go->activeSelf());
    const float frame = 1.0f / 60.0f;
    Step(frame, 60);
    // Sixty frames of 1/60 s make one second, so the creep is 0.5 a second.
    EXPECT_NEAR(screen->currentLoadingProgress, 0.5f, 1e-4f);
    screen->SetLoadProgress(0.9f);
    Step(frame);
    // The reported 0.9 becomes the new base and the creep goes on from there: 0.9 + 0.5/60 is
    // about 0.9083.
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 0.9f + 0.5f * frame);
    // A lower value is taken as well, so progress can go back.
    screen->SetLoadProgress(0);
    // 120 frames would reach 1 only up to float rounding. The extra frame would overshoot to about
    // 1.0083, so the exact comparisons below prove the clamp.
    Step(frame, 121);
    EXPECT_EQ(screen->currentLoadingProgress, 1.0f);
    EXPECT_EQ(fill->transform().localScale().x, 1.0f);
    screen->Hide();
    EXPECT_FALSE(go->activeSelf());
    screen->SetVersion("1.2");  // no version text: nothing, no log
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);
}

TEST_F(Widgets, StateSwitchShowsOnlyTheObjectsOfMatchingEntries) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* shared = GameObject::Create("Shared");
    StateSwitch<int> states;
    // The shared object sits in entries for both 1 and 2, so the entry that does not match must
    // not leave it off. The last entry repeats state 1 with no objects, which must be harmless.
    states.states = {{1, {a, shared}}, {2, {b, shared}}, {1, {}}};
    states.SetUp(2);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(shared->activeSelf());
    // No entry has the value 7, so every listed object is switched off.
    states.SetUp(7);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(shared->activeSelf());
}

}  // namespace

namespace {

// An event link over an asset the test holds ("loaded"), or over none.
class HeldEventLink : public GlobalEventLink {
public:
    HeldEventLink(std::string address, std::shared_ptr<GlobalEvent> event)
        : path(std::move(address)), asset(std::move(event)) {}
    // The literal text "null" counts as empty, just like an empty path. The button passes over
    // such a link silently, whereas a path without an asset is an error.
    bool IsEmpty() const override { return path.empty() || path == "null"; }
    std::shared_ptr<GlobalEvent> Value() const override { return asset; }
    std::string GetPath() const override { return path; }
    std::string path;
    std::shared_ptr<GlobalEvent> asset;
};

TEST_F(Widgets, EventButtonInvokesTheEventOfEachPointerEvent) {
    auto clicked = std::make_shared<GlobalEvent>();
    auto pressed = std::make_shared<GlobalEvent>();
    int clicks = 0, presses = 0;
    int owner = 0;
    clicked->AddListener(GlobalEventHandler{{&owner, 1}, [&] { ++clicks; }});
    pressed->AddListener(GlobalEventHandler{{&owner, 2}, [&] { ++presses; }});
    auto* button = GameObject::Create("Events")->AddComponent<EventButton>();
    button->click = std::make_shared<HeldEventLink>("Events/Clicked", clicked);
    button->down = std::make_shared<HeldEventLink>("Events/Pressed", pressed);
    button->up = std::make_shared<HeldEventLink>("null", nullptr);
    platform::ui::PointerEventData data;
    button->OnPointerDown(data);
    button->OnPointerUp(data);
    button->OnPointerClick(data);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);
    // This link has an address but no asset, so the button logs the path instead of invoking
    // anything.
    button->up = std::make_shared<HeldEventLink>("Events/NotLoaded", nullptr);
    button->OnPointerUp(data);
    // The whole list is compared, so exactly one error is expected for this call.
    EXPECT_EQ(log->Messages(platform::LogLevel::Error), (std::vector<std::string>{"Cannot invoke event: Events/NotLoaded"}));
}

}  // namespace
