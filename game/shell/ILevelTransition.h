#pragma once
// Covers the screen, disposes the previous level and loads the next level's template, yielding the
// template's level context (the game-shell module makes the copy). CanLoad says whether a level's
// template can be found at all; the shell leaves out of its play order the levels it cannot.
#include <memory>

#include "assets/links/EngineComponentLink.h"
#include "game/shell/ILevelContext.h"
#include "kernel/promises/IPromise.h"

namespace qorvane::hypercasual::behaviours {

class ILevelTransition {
public:
    virtual ~ILevelTransition() = default;
    virtual bool IsInTransition() const = 0;
    virtual vantor::core::IPromisePtr<views::ILevelContext*> DoLevelTransition(
        views::ILevelContext* previousLevel, const std::shared_ptr<vantor::core::EngineComponentLink>& newLevel) = 0;
    virtual bool CanLoad(const vantor::core::EngineComponentLink& /*level*/) const { return true; }
};

}  // namespace qorvane::hypercasual::behaviours
