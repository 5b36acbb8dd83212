/*
 * Stands in for the app's frame loop and module look-up, so that a test decides when anything
 * asynchronous happens. Waits, main-thread posts and conditions are held in lists on FrameTimer,
 * and nothing in them resolves until the test calls Step or Advance, except a condition that
 * already holds when it is asked for. Entries leave their list before their promises resolve, so
 * callbacks can queue new work. ModulesApp answers look-ups by type from its ready list and
 * look-ups by service from separate slots, and the test fills in whichever it needs.
 */
#pragma once
// What the backend modules' tests share: a frame pump whose unscaled and scaled clocks the test
// advances (waits, per-frame conditions, main-thread posts and cancellation), a hand-set Unix clock,
// and an App that serves the modules a test puts in.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/boot/AssetsLayer.h"
#include "kernel/app/IApp.h"
#include "kernel/boot/KernelLayer.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "kernel/time/ManualClock.h"
#include "kernel/timer/ITimer.h"
#include "platform/base/Log.h"
#include "platform/boot/PlatformLayer.h"
#include "services/boot/ServicesLayer.h"
#include "ui/boot/UiLayer.h"

namespace backendtest {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;

// The types of the layers up to the services, as the app's start-up registers them.
inline void RegisterLayers() {
    auto& registry = platform::reflect::TypeRegistry::Default();
    platform::RegisterPlatformLayer(registry);
    vantor::core::RegisterKernelLayer(registry);
    vantor::core::RegisterAssetsLayer(registry);
    vantor::core::RegisterUiLayer(registry);
    qorvane::core::RegisterServicesLayer(registry);
}

// One Step() is one frame: due waits resolve, main-thread posts made before the frame resolve,
// per-frame conditions are asked. Advance moves both clocks in frames of `step` seconds; the Unix
// clock (when given) follows the unscaled time.
class FrameTimer : public vantor::core::Module, public vantor::core::ITimer {
public:
    // Applied to the dt of each Step for the scaled clock only: at 0 a WaitFor with time left
    // stands still, while unscaled waits go on falling due.
    float timeScale = 1;
    double unscaled = 0;
    double scaled = 0;
    // Not owned, and may be null; then only the two time values above move.
    vantor::core::ManualClock* clock = nullptr;
    int frames = 0;
    // Runs at the start of every frame (e.g. the dispatcher's frame step).
    std::function<void()> onFrame;

    void Step(double dt = 0) {
        const double before = unscaled;
        unscaled += dt;
        scaled += dt * timeScale;
        if (clock) {
            // The Unix clock gets whole seconds, so it moves only when the unscaled time crosses
            // one: a step from 0.9 to 1.1 adds 1, a step from 1.1 to 1.2 adds 0. Truncating dt
            // itself would add nothing for any 0.1-second frame.
            const auto whole = static_cast<int64_t>(unscaled) - static_cast<int64_t>(before);
            if (whole) clock->AddOffset(whole);
        }
        // Counted before onFrame runs: a wait queued by onFrame carries this frame's number and
        // resolves in the next Step at the earliest, while one queued before this Step has a lower
        // number and can resolve now.
        ++frames;
        if (onFrame) onFrame();
        std::vector<PromisePtr<>> due;
        for (auto it = waits.begin(); it != waits.end();) {
            // The small allowance absorbs rounding: ten additions of 0.1 give slightly less than
            // 1, and a wait of 0.1f asks for slightly more than 0.1. Without it such waits would
            // resolve a frame late.
            if (it->frame < frames && (it->scaledClock ? scaled : unscaled) + 1e-6 >= it->due) {
                due.push_back(it->promise);
                it = waits.erase(it);
            } else {
                ++it;
            }
        }
        // Resolved only after the scan, because a callback may queue or cancel waits and so change
        // the vector being walked. Cancel no longer finds a wait once it has been collected here.
        for (auto& p : due) p->Resolve();
        std::vector<Condition> ready;
        for (auto it = conditions.begin(); it != conditions.end();) {
            // The test runs while the list is being walked, so a condition must not call WaitUntil
            // itself. Conditions queued while the waits above resolve are asked in this same
            // frame.
            if (it->test()) {
                ready.push_back(*it);
                it = conditions.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& c : ready) c.promise->Resolve();
        // A copy, so that handlers can add and remove handlers: one added now first runs in the
        // next frame, and one removed now still gets its turn in this frame.
        auto updates = updateHandlers;
        for (auto& [token, handler] : updates)
            if (handler) handler();
    }
    void Advance(double seconds, double step = 0.1) {
        // Compared with a tiny bound and not with zero, because repeated subtraction leaves a
        // rounding remainder: Advance(0.5) runs five frames, not a sixth of almost no length.
        // Advance(0) runs none.
        while (seconds > 1e-9) {
            const double dt = std::min(step, seconds);
            seconds -= dt;
            Step(dt);
        }
    }
    // Moves the Unix clock without running frames (the app in the background).
    void Jump(double seconds) {
        // The scaled time stays put and no promise resolves here; unscaled waits that the jump has
        // passed resolve together in the next Step.
        unscaled += seconds;
        if (clock) clock->AddOffset(static_cast<int64_t>(seconds));
    }
    size_t PendingWaits() const { return waits.size(); }

    // Update handlers run at the end of every frame.
    platform::SubscriptionToken AddOnUpdate(vantor::core::Action handler) override {
        // Tokens start at 1 and are not reused after a removal, so 0 never names a handler.
        updateHandlers.emplace_back(++lastUpdateToken, std::move(handler));
        return lastUpdateToken;
    }
    bool RemoveOnUpdate(platform::SubscriptionToken token) override {
        auto it = std::find_if(updateHandlers.begin(), updateHandlers.end(),
                               [token](const auto& entry) { return entry.first == token; });
        if (it == updateHandlers.end()) return false;
        updateHandlers.erase(it);
        return true;
    }
    IPromisePtr<> WaitFor(float seconds) override { return Add(true, seconds); }
    IPromisePtr<> WaitForAll(std::vector<vantor::core::Action>) override { return Promise<>::Create(); }
    IPromisePtr<> WaitForUnscaled(float seconds) override { return Add(false, seconds); }
    IPromisePtr<> WaitForNextFrame() override { return Add(false, 0); }
    IPromisePtr<> WaitForFixedUpdate() override { return Add(false, 0); }
    IPromisePtr<> WaitUntil(vantor::core::Callback<bool()> condition) override {
        auto promise = Promise<>::Create();
        // Asked at once, so a condition that already holds gives back a resolved promise without a
        // frame being run.
        if (condition()) {
            promise->Resolve();
            return promise;
        }
        conditions.push_back({[condition] { return condition(); }, promise});
        return promise;
    }
    IPromisePtr<> Evaluate(float, vantor::core::Callback<void(float)>) override { return Promise<>::Create(); }
    // Drops the wait without settling its promise. Only the timed, next-frame and main-thread
    // waits are searched: for a promise from WaitUntil the answer is false and the condition stays
    // queued.
    bool Cancel(const IPromisePtr<>& promise) override {
        for (auto it = waits.begin(); it != waits.end(); ++it)
            if (it->promise == promise) {
                waits.erase(it);
                return true;
            }
        return false;
    }
    IPromisePtr<> WaitForMainThread() override { return Add(false, 0); }

private:
    struct Wait {
        bool scaledClock;
        double due;
        // The frame count when the wait was made. Step asks for a higher one, so a wait of zero
        // seconds still takes a frame.
        int frame;
        PromisePtr<> promise;
    };
    struct Condition {
        std::function<bool()> test;
        PromisePtr<> promise;
    };
    IPromisePtr<> Add(bool scaledClock, float seconds) {
        auto promise = Promise<>::Create();
        waits.push_back({scaledClock, (scaledClock ? scaled : unscaled) + seconds, frames, promise});
        return promise;
    }
    std::vector<Wait> waits;
    std::vector<Condition> conditions;
    std::vector<std::pair<platform::SubscriptionToken, vantor::core::Action>> updateHandlers;
    platform::SubscriptionToken lastUpdateToken = 0;
};

// Serves the modules a test puts in, and the timer, clock, storage, windows and boot services.
class ModulesApp : public vantor::core::IApp {
public:
    // Searched from the front, so when two modules pass the same test the one added first is
    // served.
    std::vector<std::shared_ptr<vantor::core::IModule>> ready;
    // Handed out by ServiceModule only. A module set here is not found by FindModule unless it is
    // also in the ready list.
    std::shared_ptr<vantor::core::IModule> timer, clock, storage, windows, local, net;
    vantor::core::IBoot* boot = nullptr;

    vantor::core::IBoot* Boot() const override { return boot; }
    vantor::core::ModulePromise CreateModule(const std::optional<vantor::core::ModuleLink>&) override {
        return Never();
    }
    std::optional<vantor::core::ModuleLink> GetModuleLink(std::type_index) override { return std::nullopt; }
    std::optional<vantor::core::ModuleLink> GetModuleLink(const platform::reflect::TypeInfo*) override {
        return std::nullopt;
    }
    void Unload() override { ready.clear(); }
    std::shared_ptr<vantor::core::IModule> FindModule(std::type_index,
                                                      vantor::core::ImplementsTest implements) override {
        // The type index is ignored; the implements test alone decides, which is why
        // WaitForModuleOf can pass typeid(void).
        for (auto& module : ready)
            if (implements(*module)) return module;
        return nullptr;
    }
    std::shared_ptr<vantor::core::IModule> GetReadyModule(const vantor::core::ModuleLink&) override { return nullptr; }
    void WaitForModuleOf(std::type_index, vantor::core::ImplementsTest implements,
                         vantor::core::ModuleAction action) override {
        // A module that is already ready is handed over inside this call, so callers must be
        // prepared for the action to run before it returns.
        if (auto found = FindModule(typeid(void), implements)) {
            action(found);
            return;
        }
        waiting.push_back({implements, std::move(action)});
    }
    // Makes a module ready and runs the waits for it.
    void AddReady(std::shared_ptr<vantor::core::IModule> module) {
        ready.push_back(module);
        // The list is emptied before the actions run, since an action may wait for a further
        // module and append to it. The module is already in the ready list by then, so a wait for
        // it made from an action is served at once. Each wait runs once, and those that do not
        // match go back on the list.
        auto pending = std::move(waiting);
        waiting.clear();
        for (auto& w : pending) {
            if (w.implements(*module))
                w.action(module);
            else
                waiting.push_back(std::move(w));
        }
    }
    vantor::core::ModulePromise LoadModuleOf(std::type_index) override { return Never(); }
    bool UnloadModuleOf(std::type_index) override { return false; }
    std::shared_ptr<vantor::core::IModule> ServiceModule(vantor::core::AppService service) override {
        switch (service) {
            case vantor::core::AppService::Timer: return timer;
            case vantor::core::AppService::Clock: return clock;
            case vantor::core::AppService::Storage: return storage;
            case vantor::core::AppService::Windows: return windows;
            case vantor::core::AppService::Local: return local;
            case vantor::core::AppService::Net: return net;
            default: return nullptr;
        }
    }
    IPromisePtr<> MakeTransition(IPromisePtr<>, std::function<void()> action) override {
        // Runs the action at once, without looking at the promise passed in.
        if (action) action();
        return Promise<>::Resolved();
    }

private:
    struct Waiting {
        vantor::core::ImplementsTest implements;
        vantor::core::ModuleAction action;
    };
    std::vector<Waiting> waiting;
    static vantor::core::ModulePromise Never() { return Promise<std::shared_ptr<vantor::core::IModule>>::Create(); }
};

// Collects log lines for the life of the object.
class LogCapture : public platform::ILogSink {
public:
    std::vector<std::string> lines;
    void Write(const platform::LogEntry& entry) override { lines.push_back(entry.message); }
    bool Has(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

struct ScopedLogCapture {
    std::shared_ptr<LogCapture> sink = std::make_shared<LogCapture>();
    // Only messages logged after this point are kept, so create the capture before the step whose
    // log line a test looks for.
    ScopedLogCapture() { platform::Log::AddSink(sink); }
    ~ScopedLogCapture() { platform::Log::RemoveSink(sink); }
    bool Has(const std::string& text) const { return sink->Has(text); }
};

}  // namespace backendtest
