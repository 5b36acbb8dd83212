#pragma once
// A cyclic, timed phase machine stepped by its owner with Update(delta). The current phase's state
// is published through an observable value.
//
// A phase's time runs (speed x delta per step) while its start condition holds; when it runs out
// the phase completes one iteration. After its last iteration, and once its complete condition
// holds, the next phase starts; after the last phase the loop starts over, activating itself again
// when autoActivate says so, otherwise showing the first phase and waiting for Activate.
//
// Out-of-range calls do nothing: an empty list never activates, SetPhase ignores indices outside
// the list, and a loop without autoActivate stays inactive when it starts over.
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/values/StatefulEvent.h"
#include "assets/tools/Phase.h"
#include "platform/reflect/TypeName.h"

namespace vantor::core {

template <typename T>
class PhaseLoop {
public:
    // The registry name of the generic definition; closed types are named below.
    static constexpr std::string_view kGenericName = "Vantor.Core.PhaseLoop`1";

    using PhaseType = shareddata::Phase<T>;

    PhaseLoop() : state(T{}) {}
    PhaseLoop(const PhaseLoop&) = delete;
    PhaseLoop& operator=(const PhaseLoop&) = delete;

    // Replaces the phases; with a non-empty list keeps autoActivate and activates when it says so.
    // A loop already active stays active at its current index.
    void SetLoop(std::vector<PhaseType> newPhases, std::function<bool()> newAutoActivate) {
        phases = std::move(newPhases);
        if (phases.empty()) return;
        autoActivate = std::move(newAutoActivate);
        if (AutoActivates()) Activate();
    }

    void Activate() {
        if (activated || phases.empty()) return;
        activated = true;
        SetPhase(0);
    }

    void Deactivate() { activated = false; }

    void SetPhase(int index) {
        if (index < 0 || index >= static_cast<int>(phases.size())) return;
        currentPhaseIndex = index;
        timer = 0.0f;
        PhaseType& phase = phases[static_cast<size_t>(index)];
        targetTime = phase.time();
        state.SetValue(phase.state);
        if (phase.onStart) phase.onStart();
        currentIteration = 0;
    }

    // Starts the first phase whose state equals `newState`; nothing when none has it.
    void ForceState(const T& newState) {
        for (size_t i = 0; i < phases.size(); ++i) {
            if (phases[i].state == newState) {
                SetPhase(static_cast<int>(i));
                return;
            }
        }
    }

    void Update(float delta) {
        if (!activated) return;
        if (currentPhaseIndex < 0 || currentPhaseIndex >= static_cast<int>(phases.size())) return;
        PhaseType& phase = phases[static_cast<size_t>(currentPhaseIndex)];
        if (phase.startCondition && !phase.startCondition()) return;
        timer += phase.speed * delta;
        if (timer < targetTime) return;
        timer = 0.0f;
        currentIteration += 1;
        if (phase.onComplete) phase.onComplete();
        if (currentIteration < phase.iterations) return;
        if (phase.completeCondition && !phase.completeCondition()) return;

        currentPhaseIndex += 1;
        currentIteration = 0;
        if (currentPhaseIndex >= static_cast<int>(phases.size())) {
            StartOver();
            return;
        }
        MakeCurrent(phases[static_cast<size_t>(currentPhaseIndex)]);
    }

    // Copies speed and time of the i-th new entry into the i-th current phase.
    void UpdatePhases(const std::vector<PhaseType>& newPhases) {
        for (size_t i = 0; i < newPhases.size() && i < phases.size(); ++i) {
            phases[i].speed = newPhases[i].speed;
            phases[i].time = newPhases[i].time;
        }
    }

    IStatefulEvent<T>& State() { return state; }
    float Time() const { return timer; }
    float TimeNormalized() const { return targetTime == 0.0f ? 0.0f : timer / targetTime; }
    bool Finished() const { return timer >= targetTime; }
    bool Activated() const { return activated; }
    int CurrentIteration() const { return currentIteration; }

private:
    bool AutoActivates() const { return autoActivate && autoActivate(); }

    void MakeCurrent(PhaseType& phase) {
        timer = 0.0f;
        targetTime = phase.time();
        state.SetValue(phase.state);
        if (phase.onStart) phase.onStart();
    }

    void StartOver() {
        currentPhaseIndex = 0;
        activated = false;
        if (AutoActivates()) {
            Activate();
        } else {
            MakeCurrent(phases.front());
        }
    }

    bool activated = false;
    int currentIteration = 0;
    std::vector<PhaseType> phases;
    StatefulEvent<T> state;
    float timer = 0.0f;
    float targetTime = 0.0f;
    int currentPhaseIndex = 0;
    std::function<bool()> autoActivate;
};

}  // namespace vantor::core

template <>
struct platform::reflect::TypeName<vantor::core::PhaseLoop<int32_t>> {
    static constexpr std::string_view value = "Vantor.Core.PhaseLoop`1[System.Int32]";
    static constexpr std::string_view module = "Vantor.Core";
};
