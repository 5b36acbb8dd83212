#pragma once
// A component of a level object that hears of the level once it has loaded.
//
// InitWithConfig is the config-aware entry: a listener that expects a config of its own type takes
// it from there; the default falls back to Init(context).
#include "game/shell/ILevelConfig.h"

namespace qorvane::hypercasual::views {

class ILevelContext;

class ILevelListener {
public:
    virtual ~ILevelListener() = default;
    virtual void Init(ILevelContext& context) = 0;
    virtual void InitWithConfig(ILevelContext& context, const ILevelConfig* /*config*/) { Init(context); }
};

}  // namespace qorvane::hypercasual::views
