/*
 * Turns game events into calls on the web-service client. The three counting handlers share one
 * pattern: OnAppInitialized finds the source module, keeps a weak reference and subscribes, the
 * event goes through WithClient, and OnDestroy unsubscribes if the source still exists. WithClient
 * waits for the client, so an event that comes before the client is ready is counted later. The
 * button uses the same helper once, to obtain the client, and then re-evaluates its visibility on
 * live-flag and level changes.
 */
#include "meta/webservice/WebServiceListeners.h"

#include "assets/links/LinkTypes.h"
#include "platform/assets/ReferenceCodec.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/WindowTypes.h"

#include "game/shell/IFundsCollector.h"
#include "game/shell/IHyperCasualGame.h"
#include "kernel/app/App.h"
#include "meta/progress/IProgressTracker.h"
#include "meta/progress/ProgressTrackerWindow.h"
#include "meta/skins/ISkinManager.h"
#include "meta/skins/SkinLinks.h"
#include "meta/webservice/IOmbrixClient.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "services/rateus/RateUsManager.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::ombrix {

// Resolved at each use, so setting app later takes effect on the next call. The result may be null
// when no App is running, and callers check for that.
vantor::core::IApp* WebServiceListener::Owner() const { return app ? app : vantor::core::App::Core(); }

// Without an App the action is dropped silently. Otherwise it is stored in the callback, because
// it may run long after this call returns.
void WebServiceListener::WithClient(std::function<void(const std::shared_ptr<IOmbrixClient>&)> action) {
    vantor::core::IApp* owner = Owner();
    if (!owner) return;
    std::weak_ptr<bool> weak = alive_;
    owner->WaitForModule<IOmbrixClient>(
        [weak, action = std::move(action)](const std::shared_ptr<vantor::core::IModule>& module) {
            // Actions often capture a raw this; this check keeps them from running after the
            // listener object has been freed.
            if (weak.expired()) return;
            if (auto client = std::dynamic_pointer_cast<IOmbrixClient>(module)) action(client);
        });
}

// ---- level completion ----

void LevelAchievementHandler::Describe(platform::json::RecordBuilder<LevelAchievementHandler>& record) {
    record.Base<platform::Component>();
}

void LevelAchievementHandler::OnAppInitialized() {
    vantor::core::IApp* owner = Owner();
    auto game = owner ? owner->GetModule<core::IHyperCasualGame>() : nullptr;
    // There is no second attempt: if the module is absent now, this listener stays idle for its
    // whole life.
    if (!game) {
        platform::Log::Warning("LevelAchievementHandler: no game-shell module, levels are not counted");
        return;
    }
    // Held weakly, so the listener does not keep the game shell alive. It is stored as the module
    // base type and cast back where it is used.
    game_ = std::dynamic_pointer_cast<vantor::core::IModule>(game);
    token_ = game->OnLevelCompleted().Subscribe([this] { OnLevelCompleted(); });
}

// The increment comes first, so it is counted even when there is no game shell or rate-us module
// to go on with.
void LevelAchievementHandler::OnLevelCompleted() {
    WithClient([this](const std::shared_ptr<IOmbrixClient>& client) {
        client->IncrementAchievement(std::string(kAchievementId), 1);
        vantor::core::IApp* owner = Owner();
        auto game = std::dynamic_pointer_cast<core::IHyperCasualGame>(game_.lock());
        // The level is read when the action runs, not when the level ended; the two can differ if
        // the client was slow to arrive. Level 14 stops here and level 15 goes on to the prompt.
        if (!owner || !game || game->CurrentLevelNumber() < kRateUsFromLevel) return;
        if (auto rateUs = owner->GetModule<rateus::IRateUsManager>()) rateUs->TryToRateUs();
    });
}

void LevelAchievementHandler::OnDestroy() {
    *alive_ = false;
    // If the lookup failed at start or the game shell is already gone, the lock gives null and
    // there is nothing to unsubscribe. A token is therefore used only together with the module
    // that issued it.
    if (auto game = std::dynamic_pointer_cast<core::IHyperCasualGame>(game_.lock()))
        game->OnLevelCompleted().Unsubscribe(token_);
}

// ---- multiplied funds ----

void FundsCollectorQuestHandler::Describe(platform::json::RecordBuilder<FundsCollectorQuestHandler>& record) {
    record.Base<platform::Component>();
}

void FundsCollectorQuestHandler::OnAppInitialized() {
    vantor::core::IApp* owner = Owner();
    auto collector = owner ? owner->GetModule<core::IFundsCollector>() : nullptr;
    if (!collector) {
        platform::Log::Warning("FundsCollectorQuestHandler: no funds collector, multiplied rewards are not counted");
        return;
    }
    collector_ = std::dynamic_pointer_cast<vantor::core::IModule>(collector);
    // The inner action captures nothing, because the quest id is a constant. Each event adds
    // exactly 1, whatever amount was multiplied.
    token_ = collector->OnFundsMultiplied().Subscribe([this] {
        WithClient(
            [](const std::shared_ptr<IOmbrixClient>& client) { client->IncrementQuest(std::string(kQuestId), 1); });
    });
}

// Unsubscribes while the collector still exists, because its event holds a handler that captures
// this listener.
void FundsCollectorQuestHandler::OnDestroy() {
    *alive_ = false;
    if (auto collector = std::dynamic_pointer_cast<core::IFundsCollector>(collector_.lock()))
        collector->OnFundsMultiplied().Unsubscribe(token_);
}

// ---- skin unlocks ----

void SkinUnlockAchievementHandler::Describe(platform::json::RecordBuilder<SkinUnlockAchievementHandler>& record) {
    record.Base<platform::Component>()
        .Field("owner", &SkinUnlockAchievementHandler::owner)
        .Field("achievementId", &SkinUnlockAchievementHandler::achievementId);
}

void SkinUnlockAchievementHandler::OnAppInitialized() {
    // The local owner_ is the App, while the member owner is the skin owner that unlocks are
    // matched against. Mixing them up would change the meaning of the check below.
    vantor::core::IApp* owner_ = Owner();
    auto skins = owner_ ? owner_->GetModule<core::ISkinManager>() : nullptr;
    if (!skins) {
        platform::Log::Warning("SkinUnlockAchievementHandler: no skin manager, unlocks are not counted");
        return;
    }
    skins_ = std::dynamic_pointer_cast<vantor::core::IModule>(skins);
    token_ = skins->OnSkinUnlocked().Subscribe(
        [this](const core::SkinLinkPtr&, const shareddata::skins::SkinOwnerLinkPtr& unlockedFor) {
            // Two absent owners are equal; an absent one never equals a present one.
            const bool same = (!unlockedFor && !owner) || (unlockedFor && owner && *unlockedFor == *owner);
            if (!same) return;
            // The id is copied into the action, so a wait for the client does not depend on this
            // listener's field, and the id in force at the unlock is the one counted.
            WithClient([id = achievementId](const std::shared_ptr<IOmbrixClient>& client) {
                client->IncrementAchievement(id, 1);
            });
        });
}

void SkinUnlockAchievementHandler::OnDestroy() {
    *alive_ = false;
    if (auto skins = std::dynamic_pointer_cast<core::ISkinManager>(skins_.lock()))
        skins->OnSkinUnlocked().Unsubscribe(token_);
}

// ---- the client button ----

void OmbrixClientButton::Describe(platform::json::RecordBuilder<OmbrixClientButton>& record) {
    record.Base<platform::Component>();
}

void OmbrixClientButton::OnAppInitialized() {
    // Hidden until the client arrives; if it never does, the button stays hidden.
    gameObject()->SetActive(false);
    WithClient([this](const std::shared_ptr<IOmbrixClient>& found) {
        // Stored before Evaluate, which does nothing without a client. The button holds the client
        // strongly, unlike the game shell below.
        client = found;
        Evaluate();
        // The flag's value is ignored: a change is just a signal to ask the gate again.
        liveToken_ = client->IsLive().AddOnValueChanged([this](bool) { Evaluate(); });
        vantor::core::IApp* owner = Owner();
        auto game = owner ? owner->GetModule<core::IHyperCasualGame>() : nullptr;
        // Without a game shell the button still follows the live flag and merely misses the check
        // at level end.
        if (!game) return;
        game_ = std::dynamic_pointer_cast<vantor::core::IModule>(game);
        phaseToken_ = game->CurrentPhase().AddOnValueChanged([this](core::HyperCasualGamePhase phase) {
            // Other phases leave the visibility alone. Level end matters because the gate also
            // looks at the level number and the credit balance, both of which play can change.
            if (phase != core::HyperCasualGamePhase::LevelCompleted || !client) return;
            const bool installed = client->IsPartnerAppInstalled();
            platform::Log::Error(std::string("installed: ") + (installed ? "True" : "False"));
            gameObject()->SetActive(installed);
        });
    });
}

// With no client the current visibility is kept.
void OmbrixClientButton::Evaluate() {
    if (client) gameObject()->SetActive(client->IsPartnerAppInstalled());
}

void OmbrixClientButton::OnPointerClick(platform::ui::PointerEventData&) {
    vantor::core::IApp* owner = Owner();
    if (!owner || !client) return;
    auto tracker = owner->GetModule<progresstracker::IProgressTracker>();
    auto* windows = owner->Windows<vantor::core::IWindowsManager>();
    // The gate is asked again on the click, since its answer may have changed after the button was
    // last shown. If anything is missing, the click does nothing.
    if (!tracker || !windows || !client->IsPartnerAppInstalled()) return;
    progresstracker::ProgressTrackerWindow::ShowWith(*windows, tracker);
}

void OmbrixClientButton::OnDestroy() {
    *alive_ = false;
    // A zero token means that the client never arrived, so no live-flag handler was added.
    if (client && liveToken_) client->IsLive().RemoveOnValueChanged(liveToken_);
    // game_ is set just before the phase subscription, so a successful lock means that phaseToken_
    // was issued by this game shell.
    if (auto game = std::dynamic_pointer_cast<core::IHyperCasualGame>(game_.lock()))
        game->CurrentPhase().RemoveOnValueChanged(phaseToken_);
}

}  // namespace qorvane::ombrix
