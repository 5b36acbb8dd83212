#pragma once
// The side of a level that the game-shell module drives.
#include <memory>

#include "kernel/promises/IPromise.h"

namespace platform {
class GameObject;
}

namespace qorvane::hypercasual::views {

class IInternalLevelContext {
public:
    virtual ~IInternalLevelContext() = default;
    virtual vantor::core::IPromisePtr<> Begin() = 0;
    virtual vantor::core::IPromisePtr<> Load() = 0;
    virtual vantor::core::IPromisePtr<> Fail() = 0;
    virtual vantor::core::IPromisePtr<> Complete() = 0;
    virtual platform::GameObject* Root() const = 0;
};

}  // namespace qorvane::hypercasual::views
