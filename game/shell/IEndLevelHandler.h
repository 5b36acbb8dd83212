#pragma once
// Marks a loop handler that runs at the end of a level: after the complete chain of a completion, and after a failure.
#include "game/shell/IGameLoopHandler.h"

namespace qorvane::hypercasual {

class IEndLevelHandler : public virtual IGameLoopHandler {};

}  // namespace qorvane::hypercasual
