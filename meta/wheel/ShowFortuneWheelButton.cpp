/*
 * Shows the wheel's remaining cooldown and opens its window on a click. Each enabling waits for
 * the client, hides the button if the partner app is not installed, then waits for the lottery and
 * starts the text. Update drives that text: it polls until the lottery can answer, then refreshes
 * about once a second until the time has run out. Two tokens guard the waiting callbacks: enabled_
 * lasts for one enabled period, alive_ for the life of the component.
 */
#include "meta/wheel/ShowFortuneWheelButton.h"

#include "assets/helpers/ExtensionMethods.h"
#include "game/shell/IHyperCasualGame.h"
#include "kernel/app/App.h"
#include "meta/lottery/ILottery.h"
#include "meta/lottery/LotteryHandlers.h"
#include "meta/webservice/IOmbrixClient.h"
#include "meta/wheel/FortuneWheelWindow.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::fortunewheel {

void ShowFortuneWheelButton::Describe(platform::json::RecordBuilder<ShowFortuneWheelButton>& record) {
    record.Base<platform::Component>().Field("cooldownText", &ShowFortuneWheelButton::cooldownText);
}

// An owner set on the button takes precedence over the global one. The result can be null, so
// callers check it.
vantor::core::IApp* ShowFortuneWheelButton::Owner() const { return app ? app : vantor::core::App::Core(); }

// Listens from Awake rather than Start: a button hidden by the gate before its first frame still
// comes back when a later completed level admits the player.
void ShowFortuneWheelButton::Awake() {
    vantor::core::IApp* owner = Owner();
    if (!owner) return;
    std::weak_ptr<bool> weak = alive_;
    owner->WaitForModule<core::IHyperCasualGame>([this, weak](const std::shared_ptr<vantor::core::IModule>& module) {
        auto game = std::dynamic_pointer_cast<core::IHyperCasualGame>(module);
        if (weak.expired() || !game) return;
        game_ = module;
        // This listener captures the button without a guard, so OnDestroy has to remove it through
        // phaseToken_.
        phaseToken_ = game->CurrentPhase().AddOnValueChanged([this](core::HyperCasualGamePhase phase) {
            // client is null until OnEnable has received it, so a level completed before that
            // changes nothing.
            if (phase == core::HyperCasualGamePhase::LevelCompleted && client)
                gameObject()->SetActive(client->IsPartnerAppInstalled());
        });
    });
}

void ShowFortuneWheelButton::OnEnable() {
    vantor::core::IApp* owner = Owner();
    if (!owner) return;
    // A new token for each enabling: waits left over from an earlier one hold an expired pointer
    // and stop at their first check.
    enabled_ = std::make_shared<bool>(true);
    std::weak_ptr<bool> weak = enabled_;
    owner->WaitForModule<ombrix::IOmbrixClient>(
        [this, weak, owner](const std::shared_ptr<vantor::core::IModule>& module) {
            if (weak.expired()) return;
            client = std::dynamic_pointer_cast<ombrix::IOmbrixClient>(module);
            // If the module does not convert to IOmbrixClient, client is null and the button stays
            // visible.
            if (client && !client->IsPartnerAppInstalled()) {
                gameObject()->SetActive(false);
                return;
            }
            auto start = [this, weak] {
                if (!weak.expired()) StartCooldown();
            };
            // lottery is kept through disabling, so a later enabling can start the text without
            // another wait.
            if (lottery) {
                start();
                return;
            }
            owner->WaitForModule<lotterysdk::ILottery>(
                [this, weak, start](const std::shared_ptr<vantor::core::IModule>& m) {
                    if (weak.expired()) return;
                    lottery = std::dynamic_pointer_cast<lotterysdk::ILottery>(m);
                    start();
                });
        });
}

void ShowFortuneWheelButton::OnDisable() {
    enabled_.reset();
    routine_ = Routine::Idle;  // the button's routines stop with it
}

void ShowFortuneWheelButton::OnDestroy() {
    *alive_ = false;
    // The game is held weakly; if it is already gone, there is no listener left to remove.
    if (auto game = std::dynamic_pointer_cast<core::IHyperCasualGame>(game_.lock()))
        game->CurrentPhase().RemoveOnValueChanged(phaseToken_);
}

void ShowFortuneWheelButton::OnPointerClick(platform::ui::PointerEventData&) {
    vantor::core::IApp* owner = Owner();
    auto* windows = owner ? owner->Windows<vantor::core::IWindowsManager>() : nullptr;
    if (!windows) return;
    std::weak_ptr<bool> weak = alive_;
    windows->Show<FortuneWheelWindow>()
        ->Done([this, weak, owner](FortuneWheelWindow* window) {
            if (weak.expired() || !window) return;
            window->Attach(owner);
            // A spin may have begun a cooldown while the window was open, so the text starts over
            // once it hides.
            window->HidePromise()->Done([this, weak] {
                if (!weak.expired()) StartCooldown();
            });
        })
        .Catch([](const std::exception_ptr& error) { platform::Log::Exception(error); });
}

void ShowFortuneWheelButton::StartCooldown() {
    // StepCooldown writes to cooldownText without a check, so the routine must not start when
    // there is none.
    if (!cooldownText.HasValue()) return;
    routine_ = Routine::Idle;
    cooldownText.SetText("...");
    routine_ = Routine::WaitingForLottery;
    waitLeft_ = 0;
}

// An empty result means that the lottery cannot answer yet, unlike a cooldown of zero: while
// starting, the first keeps the routine waiting and the second lets it end.
std::optional<vantor::core::Duration> ShowFortuneWheelButton::Cooldown() const {
    if (!lottery) return std::nullopt;
    try {
        return lottery->Instant().GetLotteryCooldown(std::string(FortuneWheelWindow::LOTTERY_ID));
    } catch (const std::exception& error) {
        // The lottery is not initialised yet: wait on.
        return std::nullopt;
    }
}

void ShowFortuneWheelButton::Update() {
    if (routine_ == Routine::Idle) return;
    if (routine_ == Routine::Waiting) {
        // Counts real time, which goes on while the wheel window holds the time scale at 0.
        waitLeft_ -= platform::Time::unscaledDeltaTime();
        if (waitLeft_ > 0) return;
    }
    StepCooldown();
}

void ShowFortuneWheelButton::StepCooldown() {
    const std::string id(FortuneWheelWindow::LOTTERY_ID);
    if (routine_ == Routine::WaitingForLottery) {
        std::optional<vantor::core::Duration> cooldown = Cooldown();
        if (!cooldown) return;  // next frame
        bool onCooldown = false;
        // This call may throw as well; routine_ is unchanged then, so the next frame repeats both
        // queries.
        try {
            onCooldown = lottery->Instant().IsOnCooldown(id);
        } catch (const std::exception&) {
            return;
        }
        if (!onCooldown) {
            cooldownText.SetText("");
            routine_ = Routine::Idle;
            return;
        }
        remaining_ = *cooldown;
    }
    if (remaining_.Ticks() <= 0) {
        cooldownText.SetText("");
        routine_ = Routine::Idle;
        return;
    }
    cooldownText.SetText(vantor::core::ExtensionMethods::ToTimerString(remaining_));
    // The text shows the stored reading, and a fresh one is stored for the step a second later.
    // Asking the lottery again, instead of subtracting a second, keeps late frames from adding up
    // to an error. A failed reading is stored as an empty duration.
    remaining_ = Cooldown().value_or(vantor::core::Duration{});
    waitLeft_ = 1.0f;
    routine_ = Routine::Waiting;
}

}  // namespace qorvane::fortunewheel
