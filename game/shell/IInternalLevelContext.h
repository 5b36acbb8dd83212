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
    virtual std::shared_ptr<vantor::core::IPromise<>> Begin() = 0;
    virtual std::shared_ptr<vantor::core::IPromise<>> Load() = 0;
    virtual std::shared_ptr<vantor::core::IPromise<>> Fail() = 0;
    virtual std::shared_ptr<vantor::core::IPromise<>> Complete() = 0;
    virtual platform::GameObject* Root() const = 0;
};

}  // namespace qorvane::hypercasual::views
