#pragma once
// The scene components beside a subordinate: the supervisor button shows the assigned supervisor
// as a pooled view at a marker and keeps the view told whether its ability runs; its ability
// timer fires the ability and shows the time until the ability ends (green) or can be used again
// (red). Everything goes through the subordinate's supervisors manager.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "assets/views/IView.h"
#include "economy/idle/Abilities.h"
#include "economy/idle/Supervisors.h"
#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Color.h"
#include "ui/adapters/GenericButton.h"
#include "ui/adapters/GenericImage.h"
#include "ui/adapters/GenericText.h"

namespace qorvane::idle {

// The scene view of a supervisor (the `view` of its skin). Implementations are pooled views
// (vantor::core::View) of the game.
class ISupervisorView {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.ISupervisorView";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    virtual ~ISupervisorView() = default;
    virtual void Init(const std::shared_ptr<Supervisor>& supervisor) = 0;
    virtual void OnAbilityActivated() = 0;
    virtual void OnAbilityDeactivated() = 0;
};

class AbilityTimer : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.AbilityTimer";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr platform::Color kRunning{0.2f, 0.8f, 0.2f, 1.0f};
    static constexpr platform::Color kCoolingDown{0.9f, 0.2f, 0.2f, 1.0f};
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }

    vantor::core::GenericImage icon;
    vantor::core::GenericButton abilityButton;
    vantor::core::GenericText timer;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Loads the state's ability; once loaded keeps the state, shows the ability's icon and refreshes.
    void Init(AbilityStatePtr state, std::function<void()> onClick);
    void Clear();
    void Refresh();
    const AbilityStatePtr& State() const { return state; }

    static void Describe(platform::json::RecordBuilder<AbilityTimer>& record);

private:
    AbilityStatePtr state;
    std::function<void()> onClick;
    platform::SubscriptionToken tickToken = 0;
    std::shared_ptr<int> generation = std::make_shared<int>(0);
};

class SupervisorButton : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.SupervisorButton";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }

    platform::Ref<AbilityTimer> abilityTimer;
    platform::Ref<platform::Transform> viewPosition;

    virtual void Init(ISubordinate* subordinate);
    // Forgets the subordinate, the view and the placed supervisor (the view goes back to its pool).
    void Dispose();
    virtual void OnAbilityClick();
    void OnDestroy() override;

    ISupervisorView* View() const { return view; }
    const SupervisorLinkPtr& CurrentSupervisor() const { return currentSupervisor; }

    static void Describe(platform::json::RecordBuilder<SupervisorButton>& record);

protected:
    virtual void OnSupervisorPlaced(const SupervisorLinkPtr& supervisor, ISupervisorView* placed);
    virtual void OnSupervisorRemoved(const SupervisorLinkPtr& supervisor, ISupervisorView* removed);
    ISupervisorsManager* Manager() const { return subordinate ? subordinate->Supervisors() : nullptr; }

private:
    void Place(const SupervisorLinkPtr& supervisor);
    void Remove();
    void SetUpTimer();
    void CheckAbility();
    void ReturnView();
    void SetTimerActive(bool active);
    void Unsubscribe();

    ISubordinate* subordinate = nullptr;
    ISupervisorView* view = nullptr;
    SupervisorLinkPtr currentSupervisor;
    // Raised on every placement and removal: a view that arrives for an older one is dropped.
    std::shared_ptr<uint64_t> placement = std::make_shared<uint64_t>(0);
    platform::SubscriptionToken assignedToken = 0, abilitiesToken = 0, setUpToken = 0;
    vantor::core::IStatefulEvent<bool>* assignedSource = nullptr;
    platform::Event<>* abilitiesSource = nullptr;
};

}  // namespace qorvane::idle
