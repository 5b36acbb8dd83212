// The fortune wheel window over the lottery client and the embedded server: its segments, the spin
// driven frame by frame with the fixed step, the frozen game time, failures, and the notification
// scheduled at pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "meta/lottery/LotteryHandlers.h"
#include "meta/wheel/FortuneWheelWindow.h"
#include "meta/wheel/WheelTypes.h"
#include "platform/ui/Text.h"
#include "services/ads/IAdsWrapper.h"
#include "services/notifications/INotificationsManager.h"
#include "tests/meta/lottery/LotteryFixture.h"
#include "tests/ui/ContentFiles.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "platform/assets/ObjectTreeReader.h"
#include "ui/adapters/UiFrameworkTypes.h"
#include "ui/standard/StandardWindowTypes.h"
#include "ui/adapters/ButtonWrapper.h"
#include "ui/adapters/RichTextWrapper.h"
#include "ui/standard/PopUpWindow.h"

namespace {

using namespace lotterytest;
using qorvane::fortunewheel::FortuneWheelReward;
using qorvane::fortunewheel::FortuneWheelWindow;

// Rewarded ads that end as the test says; the calls are recorded.
class ScriptedAds : public vantor::core::Module, public qorvane::core::IAdsWrapper {
public:
    std::vector<std::string> calls;
    // The result a rewarded ad resolves to; a test sets it to false for an ad that was not watched
    // to the end.
    bool watched = true;
    void SetAdsRemoved(std::function<bool()>) override {}
    IPromisePtr<bool> ShowRewardedAd(const std::optional<std::string>& placement, bool after) override {
        // The " +i" suffix stands for a true `after`, so one comparison covers both the placement
        // and the flag.
        calls.push_back("rewarded " + placement.value_or("") + (after ? " +i" : ""));
        return Promise<bool>::Resolved(watched);
    }
    IPromisePtr<> ShowInterstitial(const std::optional<std::string>&) override { return Promise<>::Resolved(); }
    IPromisePtr<> ShowInterstitialAfterRewardedAdRefused(const std::optional<std::string>&) override {
        return Promise<>::Resolved();
    }
    void SetBannerShown(bool) override {}
    bool IsRewardedReady() override { return true; }
};

// Only ScheduleDefault is recorded; scheduling or cancelling through a link leaves no trace here.
class RecordingNotifications : public vantor::core::Module, public qorvane::notifications::INotificationsManager {
public:
    std::vector<std::string> scheduled;
    void Schedule(const std::shared_ptr<qorvane::notifications::NotificationLink>&, int64_t,
                  const std::optional<std::string>&) override {}
    void ScheduleDefault(const std::string& title, const std::string& message, int64_t delay,
                         const std::optional<std::string>& extra, const std::optional<std::string>& big) override {
        // The fields are joined with "|", and "none" marks an absent optional, which keeps it
        // distinct from an empty string.
        scheduled.push_back(title + "|" + message + "|" + std::to_string(delay) + "|" + extra.value_or("none") + "|" +
                            big.value_or("none"));
    }
    void Cancel(const std::shared_ptr<qorvane::notifications::NotificationLink>&,
                const std::optional<std::string>&) override {}
    bool Enabled() override { return true; }
    void SetEnabled(bool) override {}
};

// The base holds the window manager and the templates, while the lottery app and its modules are
// members and so are destroyed before it. The destructor has to drop the window's references for
// that reason.
struct WheelTest : wintest::WindowsFixture {
    LotteryFixture lf;
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    std::shared_ptr<RecordingNotifications> notes = std::make_shared<RecordingNotifications>();
    FortuneWheelWindow* wheel = nullptr;

    WheelTest() {
        qorvane::fortunewheel::RegisterWheelTypes(platform::reflect::TypeRegistry::Default());
        lf.app.AddReady(ads);
        lf.app.AddReady(notes);
        lf.StartLottery();
        // The shipped template, read as the asset system reads templates.
        vantor::core::RegisterUiFrameworkTypes(platform::reflect::TypeRegistry::Default());
        vantor::utils::ui::RegisterStandardWindowTypes();
        // Taken before the template is read, so that only errors from reading it count.
        const size_t errorsBefore = log->Count(platform::LogLevel::Error);
        auto document = uitest::ReadContentJson("game/windows/fortune_wheel_window.json");
        EXPECT_TRUE(document);
        if (document) {
            platform::ObjectTreeReader reader(platform::reflect::TypeRegistry::Default(), "Windows/FortuneWheelWindow");
            // The tree is built first, its fields are filled next and activation comes last, so
            // nothing is activated with its fields unread.
            platform::GameObject* root = reader.AddRoot(*document, &templatesRoot->transform());
            reader.ReadFields();
            reader.Activate();
            templates["Windows/FortuneWheelWindow"] = root ? root->GetComponent<FortuneWheelWindow>() : nullptr;
        }
        EXPECT_EQ(log->Count(platform::LogLevel::Error), errorsBefore);
        // The failed enrolment shows its generic error in this pop-up, so it needs a template too.
        Template<vantor::utils::ui::PopUpWindow>(false, false);
        Init();
    }
    // An open wheel freezes the static time scale; setting it to 1 keeps later tests from running
    // on stopped time.
    ~WheelTest() override {
        platform::Time::SetTimeScale(1);
        // The window outlives the modules' fixture: it lets go of them first.
        if (wheel) {
            wheel->wallet.reset();
            wheel->lottery.reset();
            wheel->ads.reset();
            wheel->notificationsManager.reset();
        }
    }

    // One call is one frame of 0.02 s unless told otherwise. The lottery's timer moves before the
    // runtime in each frame, by the same amount.
    void Step(int n = 1, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) {
            lf.timer->Step(dt);
            runtime.Step(dt);
        }
    }
    // Showing a window takes frames, so this waits up to 30 for the callback that sets `wheel`.
    // Attach then connects the window to the lottery app, and 20 more frames let it settle before
    // a test looks at it.
    void Open() {
        manager->Show<FortuneWheelWindow>()->Done([this](FortuneWheelWindow* w) { wheel = w; });
        for (int i = 0; i < 30 && !wheel; ++i) Step();
        ASSERT_TRUE(wheel);
        wheel->Attach(&lf.app);
        Step(20);
    }
    // Values come in the order of the set, which is also the order around the wheel, so an index
    // here gives a segment's angle.
    std::vector<int> Segments() {
        std::vector<int> values;
        for (auto* s : wheel->rewardSet->GetActiveElements<FortuneWheelReward>()) values.push_back(s->GetValue());
        return values;
    }
    std::string TextOf(const vantor::core::GenericText& text) { return text.Text(); }
    bool SpinInteractable() { return wheel->spinButton.Interactable(); }
    bool CloseShown() { return wheel->closeButton.Get()->gameObject()->activeSelf(); }
};

TEST_F(WheelTest, SegmentsHoldTheMainPrizeAndTheConsolationRangeAtWholeDegrees) {
    Open();
    std::vector<int> values = Segments();
    // Sorted because the test fixes which values appear, not where they sit.
    std::sort(values.begin(), values.end());
    // Eight segments: the main prize of 100 once, and seven consolation segments that share the
    // range 1 to 3 as evenly as they can, three, two and two.
    EXPECT_EQ(values, (std::vector<int>{1, 1, 1, 2, 2, 3, 3, 100}));
    std::vector<int> rotations;
    for (auto* s : wheel->rewardSet->GetActiveElements<FortuneWheelReward>())
        rotations.push_back(static_cast<int>(std::lround(s->gameObject()->transform().localEulerAngles().z)));
    // 360 / 8 = 45 degrees a segment, with centres at 22.5, 67.5 and so on up to 337.5; the half
    // degree is dropped, giving 22, 67 and at the end 337.
    EXPECT_EQ(rotations, (std::vector<int>{22, 67, 112, 157, 202, 247, 292, 337}));
    EXPECT_EQ(TextOf(wheel->limitText), "0/5");
    // The open window stops game time, so the spin cannot rely on scaled time to move.
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    EXPECT_TRUE(SpinInteractable());
}

TEST_F(WheelTest, ASpinRunsOnTheFixedStepAndStopsShortOfTheWinningCentre) {
    // The answer brings prize, attempts and balance together; the last two appear at the end of
    // the test as "1/5" and "52".
    lf.Answer("EnrollInstantLottery",
              {{"code", 200},
               {"reward", 2},
               {"state", {{"attemptsMade", 1}, {"unlockTimestamp", 0}, {"id", "fortune_wheel"}}},
               {"wallet", {{"glimmetCredits", 52}}}});
    Open();
    const std::vector<int> values = Segments();
    // Two segments show 2; the spin is expected to stop at the first of them.
    const int k = static_cast<int>(std::find(values.begin(), values.end(), 2) - values.begin());
    wheel->OnSpinClick();
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"rewarded fortune_wheel +i"}));
    Step(1);  // the ad's answer; the spin starts
    // Closing and spinning again are both barred while the wheel turns.
    EXPECT_FALSE(CloseShown());
    EXPECT_FALSE(SpinInteractable());
    Step(1);  // the step is read
    int accelerating = 0;
    // The limit of 1000 makes a phase that does not end fail on its count instead of hanging; the
    // two loops below use it likewise.
    while (wheel->Phase() == FortuneWheelWindow::SpinPhase::Accelerating && accelerating < 1000) {
        Step(1);
        ++accelerating;
    }
    EXPECT_EQ(accelerating, 268);  // the last of them finds the one-turn limit reached
    int frames = 0;
    while (wheel->Phase() == FortuneWheelWindow::SpinPhase::Cruising && frames < 1000) {
        Step(1);
        ++frames;
    }
    // Confirms that cruising ended by moving on to braking and not by reaching the frame limit.
    ASSERT_EQ(wheel->Phase(), FortuneWheelWindow::SpinPhase::Decelerating);
    int decelerating = 0;
    while (wheel->Phase() == FortuneWheelWindow::SpinPhase::Decelerating && decelerating < 1000) {
        Step(1);
        ++decelerating;
    }
    EXPECT_EQ(wheel->Phase(), FortuneWheelWindow::SpinPhase::Idle);
    // Braking takes as long as speeding up, 268 steps of 0.02 s or 5.36 s, give or take one step.
    EXPECT_NEAR(decelerating, 268, 1);
    const float centre = 22.5f + 45.0f * static_cast<float>(k);
    // Resting on the centre would be 360 - centre; the wheel stops 2.22 degrees short. For k = 3
    // the centre is 157.5 and the angle 200.28.
    EXPECT_NEAR(wheel->angle, 357.78f - centre, 0.05f);
    EXPECT_TRUE(CloseShown());
    EXPECT_TRUE(SpinInteractable());
    EXPECT_EQ(TextOf(wheel->glimmetsText), "52");
    EXPECT_EQ(TextOf(wheel->limitText), "1/5");
    EXPECT_TRUE(wheel->rewardSet->GetActiveElements<FortuneWheelReward>()[static_cast<size_t>(k)]->Celebrating());
}

TEST_F(WheelTest, APrizeThatNoSegmentShowsStillEndsTheSpin) {
    // Neither 0 nor 7 is among the segments' values 1, 2, 3 and 100. The second pass reuses the
    // open window, so it also shows that a spin can follow one without a match.
    for (int prize : {0, 7}) {
        // State and wallet are left out, so the spin has to finish without them too.
        lf.Answer("EnrollInstantLottery", {{"code", 200}, {"reward", prize}});
        if (!wheel) Open();
        wheel->OnSpinClick();
        // 1500 frames are 30 s, enough for the whole spin and its end.
        Step(1500);
        EXPECT_EQ(wheel->Phase(), FortuneWheelWindow::SpinPhase::Idle) << prize;
        EXPECT_TRUE(CloseShown()) << prize;
        EXPECT_TRUE(SpinInteractable()) << prize;
    }
}

TEST_F(WheelTest, AFailedEnrolmentHidesTheWindowAndShowsTheGenericError) {
    Open();
    // Affects the enrolment alone, so the ad before it still succeeds.
    lf.Client().AddFault("EnrollInstantLottery", {.failCode = 1123});
    wheel->OnSpinClick();
    Step(60);
    EXPECT_FALSE(wheel->IsShown());
    EXPECT_EQ(wheel->Phase(), FortuneWheelWindow::SpinPhase::Idle);
    // Hiding the window has to give game time back, or the game behind it would stay frozen.
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    std::vector<std::string> stack = Stack(vantor::core::CanvasType::Window);
    // Searches within the names, so the pop-up is found whatever else its name in the stack
    // contains.
    EXPECT_TRUE(std::any_of(stack.begin(), stack.end(), [](const std::string& name) {
        return name.find("PopUpWindow") != std::string::npos;
    })) << stack.size();
}

TEST_F(WheelTest, ACancelledAdGivesTheButtonBackAndSendsNoEnrolment) {
    Open();
    ads->watched = false;
    // Counted before the click and compared afterwards, so the test does not depend on earlier
    // calls.
    const size_t sent = lf.Calls("EnrollInstantLottery");
    wheel->OnSpinClick();
    Step(10);
    // The button has to come back without an enrolment's answer, because none is requested.
    EXPECT_TRUE(SpinInteractable());
    EXPECT_EQ(wheel->Phase(), FortuneWheelWindow::SpinPhase::Idle);
    EXPECT_EQ(lf.Calls("EnrollInstantLottery"), sent);
}

TEST_F(WheelTest, PauseSchedulesANotificationOnlyForCooldownsAboveAMinute) {
    const std::int64_t n = lf.Now();
    // Five attempts made use up the limit of 5, and `unlock` is an absolute time. The four frames
    // let the fetched state reach the window before the pause.
    auto answerWith = [&](std::int64_t unlock) {
        lf.Answer(
            "GetInstantLotteries",
            {{"instantLotteries", {{{"attemptsMade", 5}, {"unlockTimestamp", unlock}, {"id", "fortune_wheel"}}}}});
        lf.lottery->Instant().FetchLotteries();
        Step(4);
    };
    Open();
    // At most 60 seconds remain, which is not above a minute, so the pause schedules nothing.
    answerWith(n + 60);
    lf.boot.paused.Raise();
    EXPECT_TRUE(notes->scheduled.empty());
    // The time is read afresh, since frames have run since `n` was taken; the 61 seconds left come
    // back as the delay in the recorded entry.
    answerWith(lf.Now() + 61);
    lf.boot.paused.Raise();
    EXPECT_EQ(
        notes->scheduled,
        (std::vector<std::string>{"fortune_wheel_notification|fortune_wheel_notification_message|61|icon_wheel|none"}));
    // On cooldown the spin button is hidden and the countdown shows.
    wheel->UpdateTexts();
    EXPECT_FALSE(wheel->spinButton.SceneObject()->activeSelf());
    // 61 seconds are one minute and one second.
    EXPECT_EQ(TextOf(wheel->cooldownText), "01:01");
}

TEST_F(WheelTest, ConfigsThatCannotMakeAWheelDrawNothing) {
    // A reference to the configuration in use, changed before Open because the segments are made
    // when the window opens.
    auto& config = *lf.lottery->Config();
    // A minimum of 5 above a maximum of 2 leaves no consolation prize to draw.
    config.instantLotteries[0].minConsolatoryPrize = 5;
    config.instantLotteries[0].maxConsolatoryPrize = 2;
    // In place before Open, so that it catches the message logged while the window is built.
    backendtest::ScopedLogCapture capture;
    Open();
    EXPECT_TRUE(Segments().empty());
    EXPECT_FALSE(SpinInteractable());
    EXPECT_TRUE(capture.Has("cannot make a wheel"));
}

}  // namespace
