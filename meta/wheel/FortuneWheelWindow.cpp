/*
 * Runs the wheel as a state machine stepped once per frame, while the prize arrives separately
 * from the lottery. Showing the window sets a flag, and Update calls Draw once lottery, ads and
 * wallet are there. A click shows an ad; a rewarded one starts the spin and lets Update enrol.
 * StepSpin accelerates, then cruises until the answer has filled reward; Steer sets the angle from
 * which slowing down ends on the prize, and EndSpin restores the buttons. Callbacks hold a Ref or
 * a weak pointer, since the window may be gone when they run.
 */
#include "meta/wheel/FortuneWheelWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "platform/base/Random.h"

#include "assets/helpers/ExtensionMethods.h"
#include "kernel/app/App.h"
#include "kernel/app/IApp.h"
#include "kernel/app/IBoot.h"
#include "meta/lottery/ILottery.h"
#include "meta/lottery/LotteryHandlers.h"
#include "meta/wallet/IWalletManager.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"
#include "services/ads/IAdsWrapper.h"
#include "services/notifications/INotificationsManager.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/windows/WindowsManager.h"

namespace qorvane::fortunewheel {

using lotterysdk::models::LotteryResult;
using lotterysdk::models::LotteryResultType;

// ---- a segment ----

void FortuneWheelReward::OnSetUp(const int& reward) {
    // A segment set up again during its bounce returns to normal size and drops the bounce.
    SetIconScale(1);
    victoryTime_.reset();
    rewardAmount.SetText(std::to_string(reward));
    if (iconsMap.empty()) return;
    // The first entry is the default for an amount that iconsMap does not list: with icons for 10
    // and 50, a reward of 3 gets the icon for 10.
    std::shared_ptr<vantor::core::SpriteLink> icon = iconsMap.front().icon;
    for (const auto& entry : iconsMap)
        if (entry.amount == reward) {
            icon = entry.icon;
            break;
        }
    if (icon) {
        if (vantor::core::IImage* image = rewardIcon.Value()) image->SetSprite(icon);
    }
}

// Zero means running, not stopped: a set optional marks a bounce in progress, and Update clears it
// at the end.
void FortuneWheelReward::SetVictorious() { victoryTime_ = 0.0f; }

// The bounce lasts half a second; after 0.25 s the curve is read at 0.5. It needs unscaled time
// because the window holds the time scale at 0, where scaled time stands still. The end sets scale
// 1 itself, whatever value the curve has there.
void FortuneWheelReward::Update() {
    if (!victoryTime_) return;
    *victoryTime_ += 2 * platform::Time::unscaledDeltaTime();
    if (*victoryTime_ >= 1) {
        SetIconScale(1);
        victoryTime_.reset();
        return;
    }
    SetIconScale(victoryCurve.Evaluate(*victoryTime_));
}

platform::FramePhase FortuneWheelReward::FramePhasesUsed() const {
    return ElementFor<int>::FramePhasesUsed() | platform::FramePhase::Update;
}

void FortuneWheelReward::SetIconScale(float scale) {
    if (!rewardIcon.HasValue()) return;
    rewardIcon.Transform()->SetLocalScale(platform::Vector3(scale, scale, scale));
}

// ---- the window ----

// The pause listener checks that the window is alive; the App and its boot may be gone before it.
FortuneWheelWindow::~FortuneWheelWindow() = default;

void FortuneWheelWindow::Init(vantor::core::WindowsManager* manager) {
    Window::Init(manager);
    platform::Ref<FortuneWheelWindow> self(this);
    spinButton.AddListener([self] {
        if (FortuneWheelWindow* window = self.Get()) window->OnSpinClick();
    });
    if (vantor::core::IApp* owner = vantor::core::App::Core()) Attach(owner);
}

void FortuneWheelWindow::Attach(vantor::core::IApp* owner) {
    // The first owner wins. If Init found an App, a later call such as the one from the wheel's
    // button does nothing; if it found none, that later call is what brings the modules in.
    if (app_ || !owner) return;
    app_ = owner;
    platform::Ref<FortuneWheelWindow> self(this);
    // alive_ is owned by the window alone, so the weak pointer expires with it and a module that
    // arrives later is not written into a destroyed window.
    auto weak = std::weak_ptr<bool>(alive_);
    owner->WaitForModule<lotterysdk::ILottery>([this, weak](const std::shared_ptr<vantor::core::IModule>& m) {
        if (!weak.expired()) lottery = std::dynamic_pointer_cast<lotterysdk::ILottery>(m);
    });
    owner->WaitForModule<wallet::IWalletManager>([this, weak](const std::shared_ptr<vantor::core::IModule>& m) {
        if (!weak.expired()) wallet = std::dynamic_pointer_cast<wallet::IWalletManager>(m);
    });
    owner->WaitForModule<notifications::INotificationsManager>(
        [this, weak](const std::shared_ptr<vantor::core::IModule>& m) {
            if (!weak.expired())
                notificationsManager = std::dynamic_pointer_cast<notifications::INotificationsManager>(m);
        });
    owner->WaitForModule<core::IAdsWrapper>([this, weak](const std::shared_ptr<vantor::core::IModule>& m) {
        if (!weak.expired()) ads = std::dynamic_pointer_cast<core::IAdsWrapper>(m);
    });
    if (vantor::core::IBoot* boot = owner->Boot())
        pauseToken_ = boot->AddOnPaused([self] {
            if (FortuneWheelWindow* window = self.Get()) window->BootOnOnPaused();
        });
}

void FortuneWheelWindow::OnStartShowing() {
    Window::OnStartShowing();
    if (!lottery) {
        if (loadingState) loadingState->SetActive(true);
        if (readyState) readyState->SetActive(false);
    }
    platform::Time::SetTimeScale(0);
    // Raised at each showing, so the wheel is drawn again with a new shuffle and current texts
    // even when the modules arrived long ago.
    waitingForLoad_ = true;
}

void FortuneWheelWindow::OnStartHiding() {
    Window::OnStartHiding();
    platform::Time::SetTimeScale(1);
}

void FortuneWheelWindow::OnDisable() {
    // Hiding the window ends a running spin; the next draw brings the buttons back.
    phase_ = SpinPhase::Idle;
    // Drops an enrolment that was requested but not yet sent; one already sent is not recalled.
    waitingToEnroll_ = false;
    Window::OnDisable();
}

// notificationsManager is not part of the condition: without it the wheel still works and only the
// reminder on pause is skipped.
bool FortuneWheelWindow::Loaded() const { return lottery && ads && wallet; }

void FortuneWheelWindow::Draw() {
    if (loadingState) loadingState->SetActive(false);
    if (readyState) readyState->SetActive(true);
    // Has to run before the spin button is set below, because it decides validConfig_.
    std::vector<int> values = GetRewards();
    if (rewardSet) {
        rewardSet->SetUp<FortuneWheelReward, int>(values);
        rewardSet->gameObject()->transform().SetLocalRotation(platform::Quaternion::identity());
    }
    SetSpinInteractable(validConfig_);
    SetCloseButtonActive(true);
    if (rewardSet) {
        // Steps are whole degrees: 8 segments give 45, and half of that is 22, so they stand at
        // 22, 67, 112 and so on. Steer counts the segments in this same order; placing them
        // differently here would make the wheel stop at the wrong prize.
        const int step = rewardsAmount != 0 ? 360 / rewardsAmount : 0;
        int rotation = step / 2;
        for (FortuneWheelReward* segment : rewardSet->GetActiveElements<FortuneWheelReward>()) {
            segment->gameObject()->transform().SetLocalEulerAngles(platform::Vector3(0, 0, float(rotation)));
            rotation += step;
        }
    }
    UpdateTexts();
    UpdateGlimmets();
}

// Puts the first possible reward on the wheel once and repeats the consolation range until the
// wheel is full. With 8 segments, a reward of 50 and a range of 1 to 3, the list is 50, 1, 2, 3,
// 1, 2, 3, 1 before the shuffle. Further entries of possibleRewards get no segment.
std::vector<int> FortuneWheelWindow::GetRewards() {
    numbersBuffer.clear();
    validConfig_ = false;
    const lotterysdk::configs::InstantLotteryConfig* config =
        lottery ? lottery->Instant().GetConfig(std::string(LOTTERY_ID)) : nullptr;
    if (!config) {
        platform::Log::Error("Lottery config not found! Make sure you have uploaded LotteryConfig to Playfab!");
        return {};
    }
    // With the minimum above the maximum, the inner loop below would add nothing and the outer one
    // would never end. A wheel of one segment does not enter that loop, so its range is not
    // checked.
    if (config->possibleRewards.empty() ||
        (rewardsAmount > 1 && config->minConsolatoryPrize > config->maxConsolatoryPrize)) {
        platform::Log::Error("Lottery config '" + std::string(LOTTERY_ID) +
                             "' cannot make a wheel: it needs a prize and a consolation range from min to max");
        return {};
    }
    validConfig_ = true;
    if (rewardsAmount <= 0) return {};
    numbersBuffer.push_back(config->possibleRewards[0].amount);
    while (static_cast<int>(numbersBuffer.size()) < rewardsAmount)
        for (int prize = config->minConsolatoryPrize;
             prize <= config->maxConsolatoryPrize && static_cast<int>(numbersBuffer.size()) < rewardsAmount; ++prize)
            numbersBuffer.push_back(prize);
    vantor::core::ExtensionMethods::Shuffle(numbersBuffer);
    return numbersBuffer;
}

void FortuneWheelWindow::UpdateTexts() {
    if (!lottery) return;
    auto& instant = lottery->Instant();
    const std::string id(LOTTERY_ID);
    const bool onCooldown = instant.IsOnCooldown(id);
    const vantor::core::Duration cooldown = instant.GetLotteryCooldown(id);
    cooldownText.SetActive(onCooldown);
    if (onCooldown) cooldownText.SetText(vantor::core::ExtensionMethods::ToTimerString(cooldown));
    // Set even without a cooldown, as the reference that Update compares with each frame.
    updatedCooldown = onCooldown ? cooldown : vantor::core::Duration{};
    if (spinButton.HasValue()) spinButton.SetActive(!onCooldown);
    const auto* config = instant.GetConfig(id);
    const int maximum = config ? config->maximumAttempts : 0;
    // Counts attempts used, not attempts left: a maximum of 5 with 3 left reads 2/5.
    limitText.SetText(std::to_string(maximum - instant.GetLotteryAttemptsLeft(id)) + "/" + std::to_string(maximum));
}

void FortuneWheelWindow::UpdateGlimmets() {
    if (wallet) glimmetsText.SetText(std::to_string(wallet->Credits().Value()));
}

void FortuneWheelWindow::SetSpinInteractable(bool interactable) {
    if (spinButton.HasValue()) spinButton.SetInteractable(interactable);
}

void FortuneWheelWindow::OnSpinClick() {
    if (phase_ != SpinPhase::Idle || !ads) return;
    // The phase stays Idle while the ad is showing, so the disabled button is what blocks a second
    // click in that time.
    SetSpinInteractable(false);
    // Cruising ends once its time is up and reward holds a value, so a leftover prize would steer
    // this spin to the previous result.
    reward.reset();
    platform::Ref<FortuneWheelWindow> self(this);
    ads->ShowRewardedAd(std::string(LOTTERY_ID), true)->Done([self](bool rewarded) {
        FortuneWheelWindow* window = self.Get();
        if (!window) return;
        if (!rewarded) {
            window->SetSpinInteractable(true);
            return;
        }
        // The wheel turns before the lottery is asked; cruising fills the wait for the answer.
        window->StartSpin();
        window->waitingToEnroll_ = true;
    });
}

void FortuneWheelWindow::StartSpin() {
    SetCloseButtonActive(false);
    rotated_ = 0;
    speed_ = 0;
    phase_ = SpinPhase::Starting;
}

void FortuneWheelWindow::BootOnOnPaused() {
    if (!lottery || !notificationsManager) return;
    auto& instant = lottery->Instant();
    const std::string id(LOTTERY_ID);
    if (!instant.IsOnCooldown(id)) return;
    // The reminder gets whole seconds with the fraction cut off, so 90.7 becomes 90.
    const double seconds = instant.GetLotteryCooldown(id).TotalSeconds();
    if (seconds <= 60) return;
    notificationsManager->ScheduleDefault("fortune_wheel_notification", "fortune_wheel_notification_message",
                                          static_cast<std::int64_t>(seconds), customNotificationIcon, std::nullopt);
}

// Sets angle to minus the centre of the chosen segment: with 8 segments the width is 45, and index
// 3 gives -(22.5 + 135) = -157.5. Among equal amounts the first is taken. The aim holds only if
// the slowing down that follows covers about one full turn. Without segments it returns null,
// leaves angle alone and no icon bounces.
FortuneWheelReward* FortuneWheelWindow::Steer() {
    if (!rewardSet || rewardsAmount == 0) return nullptr;
    const auto segments = rewardSet->GetActiveElements<FortuneWheelReward>();
    const float width = 360.0f / static_cast<float>(rewardsAmount);
    const int prize = reward.value_or(0);
    int chosen = -1;
    for (size_t k = 0; k < segments.size(); ++k)
        if (segments[k]->GetValue() == prize) {
            chosen = static_cast<int>(k);
            break;
        }
    // No segment shows the prize: the first whose amount is nearest to it.
    if (chosen < 0)
        for (size_t k = 0; k < segments.size(); ++k)
            if (chosen < 0 || std::llabs(static_cast<long long>(segments[k]->GetValue()) - prize) <
                                  std::llabs(static_cast<long long>(segments[chosen]->GetValue()) - prize))
                chosen = static_cast<int>(k);
    if (chosen < 0) return nullptr;
    angle = -(width * 0.5f + static_cast<float>(chosen) * width);
    return segments[static_cast<size_t>(chosen)];
}

void FortuneWheelWindow::StepSpin() {
    switch (phase_) {
        case SpinPhase::Idle: return;
        case SpinPhase::Starting:
            // One frame after the start, the step is read once.
            d_ = platform::Time::fixedDeltaTime();
            phase_ = SpinPhase::Accelerating;
            return;
        case SpinPhase::Accelerating:
            // With a step of 0.02 s and the default settings, speed grows by 0.5 a frame, so the
            // full turn is reached after 268 frames at a speed of 134, long before the maximum of
            // 720.
            if (speed_ < maxSpinSpeed && rotated_ < 360) {
                speed_ += d_ * spinAcceleration;
                angle += d_ * speed_;
                rotated_ += d_ * speed_;
                return;
            }
            cruiseTime_ = platform::SharedRandom().Range(1.0f, 3.0f);
            phase_ = SpinPhase::Cruising;
            [[fallthrough]];
        case SpinPhase::Cruising:
            // A late answer only prolongs the cruise, with cruiseTime_ running on below zero.
            if (!reward || cruiseTime_ > 0) {
                cruiseTime_ -= platform::Time::unscaledDeltaTime();
                angle += d_ * speed_;
                return;
            }
            // The wheel now loses speed at the rate it gained it. After the 268 frames above it
            // turns about 358 degrees more, close enough to a full turn to stop inside a segment
            // 45 degrees wide. If maxSpinSpeed is set so low that it ends the acceleration first,
            // this distance shrinks and the stop can move off the prize.
            winner_.Reset(Steer());
            rotated_ = 0;
            phase_ = SpinPhase::Decelerating;
            [[fallthrough]];
        case SpinPhase::Decelerating:
            if (speed_ > 0) {
                speed_ = std::max(speed_ - d_ * spinAcceleration, 0.0f);
                angle += d_ * speed_;
                rotated_ += d_ * speed_;
                return;
            }
            EndSpin();
            return;
    }
}

void FortuneWheelWindow::EndSpin() {
    phase_ = SpinPhase::Idle;
    if (FortuneWheelReward* segment = winner_.Get()) segment->SetVictorious();
    // Hides the spin button if a cooldown has begun, so enabling it on the next line offers no
    // further spin then.
    UpdateTexts();
    SetSpinInteractable(true);
    SetCloseButtonActive(true);
    UpdateGlimmets();
}

void FortuneWheelWindow::ApplyRotation() {
    if (rewardSet) rewardSet->gameObject()->transform().SetLocalEulerAngles(platform::Vector3(0, 0, angle));
}

void FortuneWheelWindow::Update() {
    if (waitingForLoad_ && Loaded()) {
        waitingForLoad_ = false;
        Draw();
    }
    if (waitingToEnroll_ && lottery) {
        // Cleared before the call, so later frames do not enrol again for the same ad while the
        // answer is pending.
        waitingToEnroll_ = false;
        platform::Ref<FortuneWheelWindow> self(this);
        lottery->Instant().Enroll(std::string(LOTTERY_ID))->Done([self](const LotteryResult& result) {
            FortuneWheelWindow* window = self.Get();
            if (!window) return;
            if (result.type != LotteryResultType::Success) {
                // reward stays empty after a failure, and Cruising would go on waiting for it.
                window->phase_ = SpinPhase::Idle;
                window->Hide();
                if (vantor::core::IWindowsManager* windows = window->Manager())
                    windows->Show<vantor::utils::ui::PopUpWindow, std::string>(std::string("generic_error"));
                return;
            }
            window->reward = result.rewardAmount;
        });
    }
    StepSpin();
    ApplyRotation();
    if (updatedCooldown && lottery) {
        const vantor::core::Duration now = lottery->Instant().GetLotteryCooldown(std::string(LOTTERY_ID));
        // The texts are rewritten only after a full second has passed on the cooldown: from 42.0,
        // a reading of 41.5 changes nothing and 41.0 refreshes them.
        if (updatedCooldown->TotalSeconds() - now.TotalSeconds() >= 1) {
            UpdateTexts();
            updatedCooldown = now;
        }
    }
}

platform::FramePhase FortuneWheelWindow::FramePhasesUsed() const {
    return Window::FramePhasesUsed() | platform::FramePhase::Update;
}

}  // namespace qorvane::fortunewheel
