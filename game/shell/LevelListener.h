#pragma once
// Base of level listeners: Init runs OnInit.
//
// LevelListenerOf<TConfig, TContext> takes the level's config when it is a TConfig (and then the
// context when it is a TContext, else no context) before OnInit; with a config of another type it
// is initialised as a plain listener, without Config or Context.
#include "game/shell/ILevelContext.h"
#include "game/shell/ILevelListener.h"
#include "platform/core/Component.h"

namespace qorvane::hypercasual::views {

class LevelListener : public platform::Component, public ILevelListener {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    void Init(ILevelContext& context) override { OnInit(context); }

protected:
    virtual void OnInit(ILevelContext& /*context*/) {}
};

template <typename TConfig, typename TContext>
class LevelListenerOf : public LevelListener {
public:
    const TConfig* Config() const { return config; }
    TContext* Context() const { return context; }

    void InitWithConfig(ILevelContext& level, const ILevelConfig* levelConfig) override {
        const auto* typed = dynamic_cast<const TConfig*>(levelConfig);
        if (!typed) {
            Init(level);
            return;
        }
        config = typed;
        context = dynamic_cast<TContext*>(&level);
        OnInit(level);
    }

protected:
    const TConfig* config = nullptr;
    TContext* context = nullptr;
};

}  // namespace qorvane::hypercasual::views
