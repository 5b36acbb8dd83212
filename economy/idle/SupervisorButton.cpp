/*
 * Shows the supervisor assigned to a subordinate and the countdown of its ability. The button's
 * Init subscribes to the manager's assignment and ability events; an assignment leads to Place,
 * which loads the supervisor, its skin and a pooled view in turn, and then sets up the timer. A
 * press on the timer comes back to the button, which asks the manager to activate the ability.
 * Loads can finish late or out of order, so both classes keep a shared counter that is raised on
 * every change, and a callback whose number is outdated drops its result. Dispose ends the
 * subscriptions and returns the view.
 */
#include "economy/idle/SupervisorButton.h"

#include "assets/helpers/ExtensionMethods.h"
#include "assets/views/IViewFactory.h"
#include "economy/core/EconomyLookups.h"
#include "kernel/app/IApp.h"
#include "platform/base/Log.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::idle {

using vantor::core::Link;

// The ability timer.

void AbilityTimer::Awake() {
    // The listener reads onClick at the moment of the press, so Init can replace the action
    // without adding another listener.
    abilityButton.AddListener([this] {
        if (onClick) onClick();
    });
}

void AbilityTimer::OnEnable() {
    // Refreshed at once so that the label does not show an old time until the next tick. The token
    // check below prevents a second tick subscription.
    Refresh();
    if (!tickToken) tickToken = core::EconomyLookups::AddOnClockTick([this](int64_t) { Refresh(); });
}

void AbilityTimer::OnDisable() {
    if (tickToken) core::EconomyLookups::RemoveOnClockTick(tickToken);
    tickToken = 0;
}

void AbilityTimer::OnDestroy() {
    // Destruction also stops the ticks, and raising the counter makes a load still under way
    // discard its result.
    OnDisable();
    ++*generation;
}

void AbilityTimer::Init(AbilityStatePtr abilityState, std::function<void()> click) {
    timer.SetText("");
    onClick = std::move(click);
    // Taken before the null check, so an Init without an ability also cancels an earlier load. If
    // two calls take tickets 1 and 2, the first load finds 2 in the counter and returns, whichever
    // finishes first.
    const int ticket = ++*generation;
    if (!abilityState || !abilityState->ability) {
        state = nullptr;
        return;
    }
    auto load = abilityState->ability->Load();
    auto current = generation;
    load->Done([this, current, ticket, abilityState](const std::shared_ptr<Ability>& ability) {
        if (*current != ticket) return;  // cleared, set again or destroyed meanwhile
        // Adopted after the load, so the icon and the countdown change together.
        state = abilityState;
        if (ability && ability->icon && icon.HasValue())
            if (auto* image = icon.Value()) image->SetSprite(ability->icon);
        Refresh();
    });
    load->Catch([](const std::exception_ptr& error) { platform::Log::Exception(error); });
}

void AbilityTimer::Clear() {
    // Raising the counter keeps a pending load from bringing the cleared state back.
    ++*generation;
    timer.SetText("");
    state = nullptr;
}

void AbilityTimer::Refresh() {
    if (!state) return;
    const int64_t now = core::EconomyLookups::Now();
    if (!timer.HasValue()) return;
    vantor::core::IText* label = timer.Value();
    if (!label) return;
    // The end time is tested first, and both bounds are inclusive. With endTime 130 and
    // refreshTime 400, a clock of 100 shows 30 as running, 131 shows 269 as cooling down, and 401
    // leaves the label blank.
    if (state->endTime - now >= 0) {
        label->SetColor(kRunning);
        label->SetText(vantor::core::ExtensionMethods::ToTimerString(state->endTime - now));
    } else if (state->refreshTime - now >= 0) {
        label->SetColor(kCoolingDown);
        label->SetText(vantor::core::ExtensionMethods::ToTimerString(state->refreshTime - now));
    } else {
        label->SetText("");
    }
}

void AbilityTimer::Describe(platform::json::RecordBuilder<AbilityTimer>& record) {
    record.Base<platform::Component>()
        .Field("icon", &AbilityTimer::icon)
        .Field("abilityButton", &AbilityTimer::abilityButton)
        .Field("timer", &AbilityTimer::timer);
}

// The supervisor button.

void SupervisorButton::Init(ISubordinate* owner) {
    // Drops the subscriptions of a previous owner, so calling Init again does not leave two sets
    // of callbacks.
    Unsubscribe();
    subordinate = owner;
    ISupervisorsManager* manager = Manager();
    if (!manager) {
        platform::Log::Error("The supervisor button has no supervisors manager");
        Remove();
        return;
    }
    assignedSource = &manager->IsAssigned();
    assignedToken = assignedSource->AddOnValueChanged([this](bool assigned) {
        if (assigned) {
            // The event carries just a bool, so the supervisor itself is read from the manager.
            if (ISupervisorsManager* m = Manager()) Place(m->Current());
        } else {
            Remove();
        }
    });
    abilitiesSource = &manager->OnAbilitiesChanged();
    abilitiesToken = abilitiesSource->Subscribe([this] { CheckAbility(); });
    // A supervisor may have been assigned before the button subscribed, so the current one is
    // handled here without waiting for a change.
    if (auto current = manager->Current())
        Place(current);
    else
        Remove();
}

void SupervisorButton::Unsubscribe() {
    // Tokens and sources are reset below, so a repeated call finds nothing left to remove.
    if (assignedSource && assignedToken) assignedSource->RemoveOnValueChanged(assignedToken);
    if (abilitiesSource) {
        if (abilitiesToken) abilitiesSource->Unsubscribe(abilitiesToken);
        if (setUpToken) abilitiesSource->Unsubscribe(setUpToken);
    }
    assignedSource = nullptr;
    abilitiesSource = nullptr;
    assignedToken = abilitiesToken = setUpToken = 0;
}

void SupervisorButton::Dispose() {
    Unsubscribe();
    // Invalidates placements still loading, so that a late view goes back to its pool. Unlike
    // Remove, this does not call OnSupervisorRemoved.
    ++*placement;
    ReturnView();
    subordinate = nullptr;
    currentSupervisor = nullptr;
}

void SupervisorButton::OnDestroy() { Dispose(); }

void SupervisorButton::SetTimerActive(bool active) {
    if (AbilityTimer* t = abilityTimer.Get()) t->gameObject()->SetActive(active);
}

void SupervisorButton::ReturnView() {
    if (!view) return;
    // The pool works on IView, which a supervisor view need not implement, hence the cast; other
    // views are simply let go.
    if (auto* pooled = dynamic_cast<vantor::core::IView*>(view)) pooled->ReturnToPool();
    view = nullptr;
}

void SupervisorButton::Place(const SupervisorLinkPtr& supervisor) {
    if (!supervisor) return;
    // One ticket covers all three steps. A later Place, Remove or Dispose raises the counter, and
    // this chain then stops at its next check.
    const uint64_t ticket = ++*placement;
    auto current = placement;
    auto fail = [](const std::exception_ptr& error) { platform::Log::Exception(error); };
    auto load = supervisor->Load();
    load->Done([this, current, ticket, supervisor, fail](const std::shared_ptr<Supervisor>& asset) {
        if (*current != ticket || !asset || !asset->skin) return;
        auto skinLoad = asset->skin->Load();
        skinLoad->Done([this, current, ticket, supervisor, asset, fail](const std::shared_ptr<SupervisorSkin>& skin) {
            if (*current != ticket || !skin) return;
            vantor::core::IApp* app = core::EconomyLookups::App();
            auto* factory = app ? app->Views<vantor::core::IViewFactory>() : nullptr;
            if (!factory) {
                platform::Log::Error("No view factory places the supervisor " + supervisor->GetPath());
                return;
            }
            factory->CreateAsync<ISupervisorView>(
                skin->view,
                [this, current, ticket, supervisor, asset](ISupervisorView* arrived) {
                    if (!arrived) return;
                    ISupervisorsManager* manager = Manager();
                    // The view already exists at this point, so it cannot just be ignored like an
                    // outdated load. The manager is asked as well, because its current supervisor
                    // may have changed without a new placement.
                    const bool stale =
                        *current != ticket || !manager || !Link::AreEqual(manager->Current(), supervisor);
                    if (stale) {
                        // Placed for an assignment that has changed since: back to its pool.
                        if (auto* pooled = dynamic_cast<vantor::core::IView*>(arrived)) pooled->ReturnToPool();
                        return;
                    }
                    // The old view stays in place until its successor has arrived, so a slow load
                    // leaves no empty spot.
                    ReturnView();
                    view = arrived;
                    if (auto* pooled = dynamic_cast<vantor::core::IView*>(arrived)) {
                        platform::GameObject* root = pooled->GetRoot();
                        if (root && viewPosition.Get()) root->transform().SetPosition(viewPosition.Get()->position());
                    }
                    arrived->Init(asset);
                    SetTimerActive(true);
                    // CheckAbility returns early without a view and a current supervisor, so both
                    // are set before it is called.
                    currentSupervisor = supervisor;
                    CheckAbility();
                    OnSupervisorPlaced(supervisor, arrived);
                },
                fail);
        });
        skinLoad->Catch(fail);
    });
    load->Catch(fail);
}

void SupervisorButton::OnSupervisorPlaced(const SupervisorLinkPtr&, ISupervisorView*) {
    SetTimerActive(true);
    if (abilitiesSource) {
        // Each placement would otherwise add another subscription, and one ability change would
        // set up the timer several times.
        if (setUpToken) abilitiesSource->Unsubscribe(setUpToken);
        setUpToken = abilitiesSource->Subscribe([this] { SetUpTimer(); });
    }
    SetUpTimer();
}

void SupervisorButton::SetUpTimer() {
    AbilityTimer* t = abilityTimer.Get();
    if (!t) return;
    ISupervisorsManager* manager = Manager();
    // A supervisor without an ability state gives null, which clears the timer instead of leaving
    // the previous one's countdown.
    AbilityStatePtr s = currentSupervisor && manager ? manager->TryGetAbility(currentSupervisor) : nullptr;
    if (s)
        t->Init(s, [this] { OnAbilityClick(); });
    else
        t->Clear();
}

void SupervisorButton::CheckAbility() {
    ISupervisorsManager* manager = Manager();
    if (!manager || !currentSupervisor || !view) return;
    AbilityStatePtr s = manager->TryGetAbility(currentSupervisor);
    // Without a state the view keeps its present look; otherwise it is told of the active flag
    // even if that has not changed.
    if (!s) return;
    if (s->active)
        view->OnAbilityActivated();
    else
        view->OnAbilityDeactivated();
}

void SupervisorButton::OnAbilityClick() {
    ISupervisorsManager* manager = Manager();
    // Activation applies to the manager's current supervisor, so a press is ignored while the
    // button still shows a different one.
    if (!currentSupervisor || !manager || !Link::AreEqual(manager->Current(), currentSupervisor)) return;
    auto activation = manager->ActivateCurrentAbility();
    auto current = placement;
    const uint64_t ticket = *placement;
    activation->Done([this, current, ticket](bool activated) {
        // The view may have been replaced or removed while the activation ran; the ticket keeps
        // the effect off another supervisor's view.
        if (activated && *current == ticket && view) view->OnAbilityActivated();
    });
}

void SupervisorButton::Remove() {
    // Cancels placements under way, so a removed supervisor does not reappear when its load
    // finishes.
    ++*placement;
    SetTimerActive(false);
    if (currentSupervisor) {
        // Called before ReturnView so that the hook still receives the view while the button holds
        // it.
        OnSupervisorRemoved(currentSupervisor, view);
        currentSupervisor = nullptr;
    }
    ReturnView();
}

void SupervisorButton::OnSupervisorRemoved(const SupervisorLinkPtr&, ISupervisorView*) { SetTimerActive(false); }

void SupervisorButton::Describe(platform::json::RecordBuilder<SupervisorButton>& record) {
    record.Base<platform::Component>()
        .Field("abilityTimer", &SupervisorButton::abilityTimer)
        .Field("viewPosition", &SupervisorButton::viewPosition);
}

}  // namespace qorvane::idle
