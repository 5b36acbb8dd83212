#pragma once
// An App state that a test moves by hand, and the actions that wait for a state: what the App
// lookups' waitForState and initialized hooks answer in tests.
#include <functional>
#include <utility>
#include <vector>

#include "kernel/app/AppState.h"

namespace uitest {

struct AppStateGate {
    vantor::core::AppState state = vantor::core::AppState::Asleep;
    std::vector<std::pair<vantor::core::AppState, std::function<void()>>> waiting;

    // Runs `action` now when the state has reached `need`, otherwise once it does.
    void WaitForState(vantor::core::AppState need, std::function<void()> action) {
        if (Reached(need))
            action();
        else
            waiting.emplace_back(need, std::move(action));
    }
    bool Initialized() const { return Reached(vantor::core::AppState::ModulesInitialized); }
    bool Reached(vantor::core::AppState need) const { return static_cast<int>(state) >= static_cast<int>(need); }

    // Moves the App's state on and runs what waited for it.
    void SetState(vantor::core::AppState s) {
        state = s;
        auto pending = std::move(waiting);
        waiting.clear();
        for (auto& [need, action] : pending) WaitForState(need, std::move(action));
    }
};

}  // namespace uitest
