/*
 * Drives one rewarded ad request from the moment the window is shown to a bool result. OnShown
 * starts a new numbered show, StartAttempt runs Attempt at once or after a delay, and the ad
 * manager's answer reaches HandleResult, which resolves the result or goes back to StartAttempt.
 * Closing the window or requesting it anew also settles a pending result.
 */
#include "ui/toolkit/AdLoadingWindow.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Routine.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/windows/WindowsManager.h"

namespace qorvane::utils::ui {

namespace {

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the wait. Real time keeps the retries going while game time is
// paused.
platform::Routine WaitThenAttempt(platform::Ref<AdLoadingWindow> self, float delay, std::function<void()> attempt) {
    co_await platform::WaitForSecondsRealtime(delay);
    if (self.Get()) attempt();
}

}  // namespace

void AdLoadingWindow::OnShown() {
    WindowWithArgsAndResult::OnShown();
    // Advanced before the first attempt, because Attempt copies this number to tag its answer.
    ++currentShow;
    attemptsCounter = kRetries;
    StartAttempt(0);
}

void AdLoadingWindow::HandleCloseButtonClick() {
    // Nobody waits for ever on a window closed before its answer.
    if (Result() && !Resolved()) Resolve(false);
    WindowWithArgsAndResult::HandleCloseButtonClick();
}

void AdLoadingWindow::CreateNewResultPromise() {
    // A new request replaces the result promise: the caller waiting on the old one gets its answer.
    if (Result() && !Resolved()) {
        platform::Log::Warning("AdLoadingWindow: a new request for placement " + Arguments.placementId +
                               " answers the waiting one with false");
        Resolve(false);
    }
    WindowWithArgsAndResult::CreateNewResultPromise();
}

void AdLoadingWindow::StartAttempt(float delay) {
    if (delay <= 0) {
        Attempt();
        return;
    }
    // Runs on the window's object: hiding the window stops its retries.
    platform::Ref<AdLoadingWindow> self(this);
    platform::StartRoutine(*this, WaitThenAttempt(self, delay, [self] {
                               if (AdLoadingWindow* w = self.Get()) w->Attempt();
                           }));
}

void AdLoadingWindow::Attempt() {
    if (!Arguments.adsManager) {
        platform::Log::Error("AdLoadingWindow: no ads manager to ask for placement " + Arguments.placementId);
        // A missing manager counts as an ordinary failed attempt, so it uses up the same retries
        // before the window gives up.
        HandleResult(qorvane::core::RewardedShowResult::Error, currentShow);
        return;
    }
    platform::Ref<AdLoadingWindow> self(this);
    const unsigned show = currentShow;
    Arguments.adsManager->ShowRewarded(Arguments.placementId)
        ->Done([self, show](const qorvane::core::RewardedShowResult& answer) {
            if (AdLoadingWindow* w = self.Get()) w->HandleResult(answer, show);
        });
}

void AdLoadingWindow::HandleResult(qorvane::core::RewardedShowResult outcome, unsigned show) {
    using qorvane::core::RewardedShowResult;
    // The second check covers the current show: once closing the window has answered false, a late
    // ad result is ignored.
    if (show != currentShow || Resolved()) return;
    switch (outcome) {
        case RewardedShowResult::Success:
            // Hiding comes before resolving, so a caller that reacts to the result by requesting
            // this window again does not have the new show hidden by this call.
            Hide();
            Resolve(true);
            return;
        case RewardedShowResult::Canceled:
            Hide();
            Resolve(false);
            return;
        case RewardedShowResult::NotReady:
        case RewardedShowResult::Error:
            break;
    }
    // Starting from 5, the first five failures leave 4, 3, 2, 1 and 0 and each schedules a retry;
    // the sixth leaves -1 and falls through to the error pop-up.
    if (--attemptsCounter >= 0) {
        StartAttempt(kRetryDelay);
        return;
    }
    Hide();
    if (windowsManager) windowsManager->Show<vantor::utils::ui::PopUpWindow, std::string>(std::string("generic_error"));
    Resolve(false);
}

void AdLoadingWindow::Describe(platform::json::RecordBuilder<AdLoadingWindow>& record) {
    record.Base<vantor::core::Window>();
}

}  // namespace qorvane::utils::ui
