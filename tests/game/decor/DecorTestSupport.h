#pragma once
// A runtime with a real frame timer, the App lookups and the shell lookups pointed at the test's
// services (a game-shell fake, the timer, a collector when set), an App state moved by hand, and
// small stand-ins for labels, buttons and animations.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/decor/DecorLookups.h"
#include "game/shell/IFundsCollector.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ShellLookups.h"
#include "tests/game/FakeGameShell.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "kernel/timer/CoroutineTimer.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "tests/ui/KeptText.h"
#include "tests/ui/AppStateGate.h"
#include "ui/adapters/IButton.h"
#include "ui/adapters/IGenericAnimation.h"
#include "ui/adapters/IText.h"
#include "ui/pools/AppLookups.h"
#include "assets/values/StatefulEvent.h"

namespace decortest {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

// The game-shell module as the decor sees it: the current level, its number and the load event.
using FakeGame = gametest::FakeGameShell;

// A label that keeps its text.
using Label = uitest::KeptText;

// A button clicked by the test.
struct Button : platform::Component, vantor::core::IButton {
    bool interactable = true;
    std::vector<std::function<void()>> listeners;
    bool Interactable() const override { return interactable; }
    void SetInteractable(bool value) override { interactable = value; }
    void AddListener(std::function<void()> action) override { listeners.push_back(std::move(action)); }
    void Click() {
        for (auto& listener : listeners) listener();
    }
};

// An animation that counts its plays.
struct Animation : platform::Component, vantor::core::IGenericAnimation {
    int plays = 0;
    IPromisePtr<> Animate() override {
        ++plays;
        return Promise<>::Resolved();
    }
};

struct DecorTest : ::testing::Test, uitest::AppStateGate {
    // The services outlive the runtime, whose objects may still call them when it ends.
    std::shared_ptr<FakeGame> game = std::make_shared<FakeGame>();
    std::shared_ptr<qorvane::core::IFundsCollector> collector;
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    vantor::core::CoroutineTimer* timer = nullptr;

    DecorTest() {
        runtime.Boot();
        timer = vantor::core::CoroutineTimer::Create();
        qorvane::hypercasual::ShellLookups::Hooks shell;
        shell.timer = [this]() -> vantor::core::ITimer* { return timer; };
        shell.game = [this]() -> qorvane::core::IHyperCasualGame* { return game.get(); };
        shell.collector = [this] { return collector; };
        qorvane::hypercasual::ShellLookups::Install(std::move(shell));
        vantor::core::AppLookups::Hooks app;
        app.timer = [this]() -> vantor::core::ITimer* { return timer; };
        app.waitForState = [this](vantor::core::AppState s, std::function<void()> action) {
            WaitForState(s, std::move(action));
        };
        app.initialized = [this] { return Initialized(); };
        vantor::core::AppLookups::Install(std::move(app));
    }
    ~DecorTest() override {
        vantor::core::AppLookups::Reset();
        qorvane::hypercasual::ShellLookups::Reset();
        tessary::core::DecorLookups::Reset();
    }

    void Ready() { SetState(vantor::core::AppState::ModulesInitialized); }

    static constexpr float kFrame = 1.0f / 60.0f;
    void Step(int frames = 1) { runtime.StepFrames(frames, kFrame); }
    // Steps whole frames until `seconds` of game time have passed.
    void Wait(float seconds) { Step(int(seconds / kFrame + 0.5f)); }
};

}  // namespace decortest
