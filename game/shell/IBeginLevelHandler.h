#pragma once
// Marks a loop handler that runs after a level's begin.
#include "game/shell/IGameLoopHandler.h"

namespace qorvane::hypercasual {

class IBeginLevelHandler : public virtual IGameLoopHandler {};

}  // namespace qorvane::hypercasual
