#pragma once
// Shows the scene objects that belong to the current value of a state: every listed object is
// deactivated, then the objects of every entry whose state equals the value are activated.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace vantor::core {

template <typename T>
class StateSwitch {
public:
    struct State {
        T state{};
        std::vector<platform::Ref<platform::GameObject>> activeObjects;
    };

    std::vector<State> states;

    void SetUp(const T& current) {
        for (auto& entry : states)
            for (auto& object : entry.activeObjects)
                if (platform::GameObject* go = object.Get()) go->SetActive(false);
        for (auto& entry : states)
            if (entry.state == current)
                for (auto& object : entry.activeObjects)
                    if (platform::GameObject* go = object.Get()) go->SetActive(true);
    }
};

}  // namespace vantor::core
