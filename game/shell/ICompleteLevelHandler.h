#pragma once
// Marks a loop handler that runs after a level's completion.
#include "game/shell/IGameLoopHandler.h"

namespace qorvane::hypercasual {

class ICompleteLevelHandler : public virtual IGameLoopHandler {};

}  // namespace qorvane::hypercasual
