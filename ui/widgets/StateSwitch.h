#pragma once
// Shows the scene objects that belong to the current value of a state: every listed object is
// deactivated, then the objects of every entry whose state equals the value are activated.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/reflect/TypeName.h"

namespace vantor::core {

template <typename T>
class StateSwitch {
public:
    // The registry name of the generic definition; closed types are named below.
    static constexpr std::string_view kGenericName = "Vantor.Core.StateSwitch`1";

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

template <>
struct platform::reflect::TypeName<vantor::core::StateSwitch<int32_t>> {
    static constexpr std::string_view value = "Vantor.Core.StateSwitch`1[System.Int32]";
    static constexpr std::string_view module = "Vantor.Core";
};
template <>
struct platform::reflect::TypeName<vantor::core::StateSwitch<int32_t>::State> {
    static constexpr std::string_view value = "Vantor.Core.StateSwitch`1+State[System.Int32]";
    static constexpr std::string_view module = "Vantor.Core";
};
