// The ad-loading window: one attempt at once, retries every 2 s of real time (also with the game's
// time scale at 0), six attempts in all, the error pop-up after the last, answers that come after
// the result is settled, and a close before any answer.
#include <gtest/gtest.h>

#include "tests/ui/toolkit/ToolkitFixture.h"
#include "ui/toolkit/AdLoadingWindow.h"

using namespace toolkittest;
using qorvane::utils::ui::AdLoadingWindow;
using vantor::utils::ui::PopUpWindow;

namespace {

// Both templates are in place before Init: the ad window for each request, the pop-up because it
// has to appear after the last failure. With ads left as created, ShowRewarded answers nothing
// until the test settles the pending promise.
struct AdLoading : ToolkitFixture {
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    std::optional<bool> result;

    AdLoading() {
        Template<AdLoadingWindow>(false, false);
        PopUpTemplate();
        Init();
    }
    void Request(const std::string& placement = "loot_box") {
        manager->Show<AdLoadingWindow, AdLoadingWindow::Args, bool>(AdLoadingWindow::Args{placement, ads, 0, nullptr})
            ->Done([this](const bool& watched) { result = watched; });
    }
    AdLoadingWindow* Window() { return Fetch<AdLoadingWindow>(); }
    PopUpWindow* PopUp() { return Fetch<PopUpWindow>(); }
    bool PopUpShown() { return PopUp()->IsShown(); }
    // Real seconds in frames of 0.25 s.
    void Seconds(float s) { Frames(static_cast<int>(s / 0.25f + 0.5f), 0.25f); }
};

}  // namespace

TEST_F(AdLoading, AnAnswerOnTheFirstAttemptSettlesWithoutAPopUp) {
    struct Case {
        RewardedShowResult answer;
        bool expected;
    };
    for (const Case& c : {Case{RewardedShowResult::Success, true}, Case{RewardedShowResult::Canceled, false}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        ads->placements.clear();
        result.reset();
        ads->script = {c.answer};
        Request("skip_level");
        // 24 frames, room for retries at 2, 4 and 6 s. The single recorded placement shows that
        // Canceled ends the request like Success does and is not retried as a failure.
        Seconds(6);
        EXPECT_EQ(ads->placements, std::vector<std::string>{"skip_level"});
        EXPECT_EQ(result, std::optional<bool>(c.expected));
        EXPECT_FALSE(Window()->IsShown());
        EXPECT_FALSE(PopUpShown());
    }
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(AdLoading, NoAdEverReadyGivesSixAttemptsTwoRealSecondsApartThenThePopUp) {
    for (RewardedShowResult failure : {RewardedShowResult::NotReady, RewardedShowResult::Error}) {
        SCOPED_TRACE(static_cast<int>(failure));
        ads->callTimes.clear();
        result.reset();
        ads->always = failure;
        // Game time stands still from here on, while the fake logs unscaled time, so retries can
        // only come from a wait on real time.
        platform::Time::SetTimeScale(0);
        Request();
        Seconds(9.5f);
        // Calls fall near 0, 2, 4, 6 and 8 s, five by 9.5 s. The sixth comes near 10 s, within the
        // next second.
        EXPECT_EQ(ads->callTimes.size(), 5u);
        EXPECT_FALSE(result.has_value());
        EXPECT_TRUE(Window()->IsShown());
        Seconds(1);
        ASSERT_EQ(ads->callTimes.size(), 6u);
        for (size_t i = 1; i < ads->callTimes.size(); ++i) {
            float gap = ads->callTimes[i] - ads->callTimes[i - 1];
            // A wait can end only on a frame, so a gap may exceed 2 s by up to one frame of 0.25
            // s. The 1e-4 covers float rounding.
            EXPECT_GE(gap, 2.0f - 1e-4f);
            EXPECT_LE(gap, 2.25f + 1e-4f);
        }
        // The caller already has its answer here; the next 2 s give the window time to close and
        // the pop-up time to open.
        EXPECT_EQ(result, std::optional<bool>(false));
        Seconds(2);
        EXPECT_FALSE(Window()->IsShown());
        EXPECT_TRUE(PopUpShown());
        EXPECT_EQ(PopUp()->messageText.Text(), "en:generic_error");
        Seconds(6);
        EXPECT_EQ(ads->callTimes.size(), 6u);  // no attempt after the last
        // Closed before the next failure kind, whose pop-up check would otherwise pass on this
        // one.
        PopUp()->OnOkayClicked();
        Seconds(1);
    }
}

TEST_F(AdLoading, ASuccessAfterFailuresStopsTheRetries) {
    ads->script = {RewardedShowResult::NotReady, RewardedShowResult::Error, RewardedShowResult::Success};
    // After the script, a fourth call would be answered NotReady and retried again. Exactly 3
    // calls in 12 s, enough for all six, show that the success ended the retries.
    ads->always = RewardedShowResult::NotReady;
    Request();
    Seconds(12);
    EXPECT_EQ(ads->placements.size(), 3u);
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_FALSE(PopUpShown());
}

TEST_F(AdLoading, ClosingBeforeAnAnswerResolvesFalseAndLateAnswersChangeNothing) {
    Request();
    Seconds(1);
    AdLoadingWindow* w = Window();
    ASSERT_TRUE(w->IsShown());
    ASSERT_EQ(ads->pending.size(), 1u);
    w->HandleCloseButtonClick();
    EXPECT_EQ(result, std::optional<bool>(false));
    Seconds(1);
    EXPECT_FALSE(w->IsShown());
    // The network answers after all: no retry, no pop-up, no second answer.
    ads->pending[0]->Resolve(RewardedShowResult::NotReady);
    Seconds(6);
    EXPECT_EQ(ads->placements.size(), 1u);
    EXPECT_FALSE(PopUpShown());
    EXPECT_EQ(result, std::optional<bool>(false));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(AdLoading, AnAnswerForAnEarlierShowIsIgnoredByTheNextOne) {
    Request("first");
    Seconds(1);
    Window()->HandleCloseButtonClick();
    Seconds(1);
    // Takes the first answer and empties result, so the second request starts unanswered.
    std::optional<bool> first = std::exchange(result, std::nullopt);
    EXPECT_EQ(first, std::optional<bool>(false));
    Request("second");
    Seconds(1);
    // The second show makes its own attempt: index 0 belongs to the first show, index 1 to the
    // second.
    ASSERT_EQ(ads->pending.size(), 2u);
    ads->pending[0]->Resolve(RewardedShowResult::Success);  // the first show's attempt
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(Window()->IsShown());
    ads->pending[1]->Resolve(RewardedShowResult::Success);
    EXPECT_EQ(result, std::optional<bool>(true));
}

TEST_F(AdLoading, ARequestWhileTheWindowWaitsAnswersTheEarlierCallerFalse) {
    std::optional<bool> first;
    manager->Show<AdLoadingWindow, AdLoadingWindow::Args, bool>(AdLoadingWindow::Args{"first", ads, 0, nullptr})
        ->Done([&](const bool& watched) { first = watched; });
    Seconds(1);
    ASSERT_TRUE(Window()->IsShown());
    ASSERT_EQ(ads->pending.size(), 1u);
    Request("second");
    // The new request answers the earlier caller in the same call and logs one warning. Only the
    // callers change: the attempt started for "first" goes on, and its answer now goes to the
    // second.
    EXPECT_EQ(first, std::optional<bool>(false));
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
    // The window goes on for the second caller, which the running attempt now answers.
    ads->pending[0]->Resolve(RewardedShowResult::Success);
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_EQ(first, std::optional<bool>(false));
}
