#pragma once
// A pluggable step of the level loop: a component on the game-shell module's object (or one of its
// active descendants). Chains run their handlers one after another, highest Priority first.
#include <memory>

#include "kernel/promises/IPromise.h"

namespace qorvane::hypercasual {

class IGameLoopHandler {
public:
    virtual ~IGameLoopHandler() = default;
    virtual int Priority() const = 0;
    virtual vantor::core::IPromisePtr<> Handle() = 0;
};

}  // namespace qorvane::hypercasual
