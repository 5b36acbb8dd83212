// Ads and notifications:
//   BM_RewardedShow        one rewarded ad through the wrapper and the mediator to the mediation
//                          network module over the simulated network with every delay at 0: the
//                          show, its callbacks (displayed, reward, hidden) a frame step each, the
//                          answer, and the reload of the next ad; allocs = heap allocations per show
//   BM_CallbackFloor       the bare floor: the same three frame steps as queued std::function
//                          callbacks, then the answer through a std::function<void(bool)>
//   BM_NotificationSend    one notification into the SQLite platform (a temporary file)
//   BM_NotificationPoll    the 1 Hz poll over 1,000 scheduled notifications, none due
//   BM_NotificationPollEmpty  the same poll over an empty table (the floor)
//
//   build/release/bench/bench_ads --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "bench/BenchCheck.h"
#include "bench/CountingNew.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/TypedPromise.h"
#include "kernel/timer/ITimer.h"
#include "platform/base/Log.h"
#include "platform/sdk/ads/SimulatedMediationSdk.h"
#include "platform/sdk/notifications/SqliteNotificationPlatform.h"
#include "services/ads/AdsMediator.h"
#include "services/ads/AdsWrapper.h"
#include "services/ads/AppLovinMaxManager.h"

using bench::allocations;

namespace {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;

// Frame steps by hand: every wait ends at the next Pump.
class StepTimer : public vantor::core::Module, public vantor::core::ITimer {
public:
    // Promises handed out since the last Pump and not yet resolved.
    std::deque<PromisePtr<>> due;
    // Takes the whole queue before resolving anything, so a wait that a handler adds while this
    // runs lands in the fresh queue and ends at the following Pump, not in this one. Walking `due`
    // itself would let handlers change the container under the loop.
    void Pump() {
        auto now = std::move(due);
        // A moved-from deque is valid but its contents are unspecified; the clear makes it empty
        // before handlers push to it.
        due.clear();
        for (auto& p : now) p->Resolve();
    }
    // The handler is dropped and never called, so code that relies on per-frame updates gets none
    // from this timer.
    platform::SubscriptionToken AddOnUpdate(vantor::core::Action) override { return 0; }
    bool RemoveOnUpdate(platform::SubscriptionToken) override { return false; }
    IPromisePtr<> WaitFor(float) override { return Add(); }
    // The actions are not run; the promise just resolves at the next Pump like the other waits.
    IPromisePtr<> WaitForAll(std::vector<vantor::core::Action>) override { return Add(); }
    IPromisePtr<> WaitForUnscaled(float) override { return Add(); }
    IPromisePtr<> WaitForNextFrame() override { return Add(); }
    IPromisePtr<> WaitForFixedUpdate() override { return Add(); }
    // The condition is never evaluated: the wait ends at the next Pump whatever it would return.
    IPromisePtr<> WaitUntil(vantor::core::Callback<bool()>) override { return Add(); }
    IPromisePtr<> Evaluate(float, vantor::core::Callback<void(float)>) override { return Add(); }
    // The promise stays in `due`, so a wait passed here still resolves at the next Pump.
    bool Cancel(const IPromisePtr<>&) override { return false; }
    IPromisePtr<> WaitForMainThread() override { return Add(); }

private:
    IPromisePtr<> Add() {
        due.push_back(Promise<>::Create());
        return due.back();
    }
};

// `max` and `wrapper` hold raw pointers to `timer`, and the lambdas capture `this`, so a stack
// must stay at one address. `timer` and `frame` are declared first and are therefore destroyed
// after the parts that use them.
struct AdsStack {
    StepTimer timer;
    std::deque<std::function<void()>> frame;
    std::shared_ptr<platform::sdk::SimulatedMediationSdk> sdk;
    std::shared_ptr<qorvane::ads::AppLovinMaxManager> max = std::make_shared<qorvane::ads::AppLovinMaxManager>();
    std::shared_ptr<qorvane::ads::AdsMediator> mediator = std::make_shared<qorvane::ads::AdsMediator>();
    qorvane::ads::AdsWrapper wrapper;
    // The clock that `max` reads through its realtime hook; it moves only when a benchmark changes
    // it.
    float real = 100;

    AdsStack() {
        platform::sdk::SimulatedAdsSettings settings;
        settings.initDelay = settings.displaySeconds = settings.bannerLoadDelay = 0;
        settings.rewarded.loadDelay = settings.interstitial.loadDelay = 0;
        // The scheduler ignores the requested delay and queues the action, so SDK callbacks run
        // inside Pump() and never from within the call that scheduled them.
        sdk = std::make_shared<platform::sdk::SimulatedMediationSdk>(
            settings, [this](float, std::function<void()> action) { frame.push_back(std::move(action)); });
        auto config = std::make_shared<qorvane::ads::AppLovinMaxConfig>();
        config->useBanner = false;
        config->minTimeBetweenLoadingAttempts = 0;
        max->config = config;
        max->sdk = sdk;
        max->timer = &timer;
        max->realtime = [this] { return real; };
        max->hasUserConsent = [] { return false; };
        // The config, SDK, timer and hooks are set before Init, and the layers are then joined
        // from the bottom up: manager into mediator, mediator into wrapper.
        max->Init();
        mediator->config = std::make_shared<qorvane::ads::AdsMediatorConfig>();
        mediator->Init();
        mediator->AddManager(max);
        wrapper.config = std::make_shared<qorvane::ads::AdsWrapperConfig>();
        wrapper.config->showBannerOnLoad = false;
        wrapper.timer = &timer;
        wrapper.Init();
        wrapper.SetAdsManager(mediator);
        Pump();  // initialised, the first ads loaded
        bench::Check(max->IsRewardedReady(), "a rewarded ad is loaded");
    }
    // Each turn is one frame step: the SDK actions queued so far, then the timer's waits. A wait
    // added by an SDK action ends in the same step, while an SDK action queued by either waits for
    // the next. The loop stops when both queues are empty; the cap of 16 steps ends it even if
    // some work keeps requeuing itself.
    void Pump() {
        for (int i = 0; i < 16 && (!frame.empty() || !timer.due.empty()); ++i) {
            auto now = std::move(frame);
            frame.clear();
            for (auto& action : now) action();
            timer.Pump();
        }
    }
};

void BM_RewardedShow(benchmark::State& state) {
    platform::ScopedLogCapture quiet;
    AdsStack stack;
    long long shows = 0;
    // Read after the stack is built, so setup and the first load do not count towards the
    // allocations per show.
    const long long before = allocations.load();
    for (auto _ : state) {
        bool watched = false;
        stack.wrapper.ShowRewardedAd(std::string("loot_box"), false)->Done([&watched](const bool& w) { watched = w; });
        // Must deliver the answer before the iteration ends, because the handler above writes to
        // the local `watched` by reference.
        stack.Pump();
        stack.real += 1;
        // The reload is part of each iteration: without a ready ad here, the next show would have
        // nothing to display.
        bench::Check(watched && stack.max->IsRewardedReady(), "the ad was watched and the next one loaded");
        ++shows;
    }
    state.counters["allocs"] = double(allocations.load() - before) / double(shows);
}
BENCHMARK(BM_RewardedShow);

void BM_CallbackFloor(benchmark::State& state) {
    std::deque<std::function<void()>> frame;
    long long shows = 0;
    const long long before = allocations.load();
    for (auto _ : state) {
        bool watched = false;
        std::function<void(bool)> answer = [&watched](bool w) { watched = w; };
        int steps = 0;
        // Each step queues the next one from inside itself, so the three can't run in a single
        // pass. The closures hold references to locals of this iteration, which the drain loop
        // below keeps valid by finishing first.
        frame.push_back([&] {
            ++steps;
            frame.push_back([&] {
                ++steps;
                frame.push_back([&] {
                    ++steps;
                    answer(true);
                });
            });
        });
        // The queue goes 1, 0, 1 for each of the first two steps and ends at 0 after the third,
        // which queues nothing. The action is moved out and popped before it runs, so the running
        // closure is owned here and not by the queue it changes.
        while (!frame.empty()) {
            auto action = std::move(frame.front());
            frame.pop_front();
            action();
        }
        bench::Check(watched && steps == 3, "the floor ran its three steps");
        ++shows;
    }
    state.counters["allocs"] = double(allocations.load() - before) / double(shows);
}
BENCHMARK(BM_CallbackFloor);

struct Database {
    std::filesystem::path folder;
    std::unique_ptr<platform::sdk::SqliteNotificationPlatform> platform;
    // A fixed clock in seconds: it never advances, so each poll in a run asks about the same
    // moment.
    int64_t now = 1'700'000'000;
    Database() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessary-bench-XXXXXX").string();
        // mkdtemp replaces the X characters inside `pattern`, which is why the string itself is
        // used as the folder's path afterwards.
        bench::Check(mkdtemp(pattern.data()) != nullptr, "a temporary folder");
        folder = pattern;
        platform = std::make_unique<platform::sdk::SqliteNotificationPlatform>((folder / "notifications.db").string(),
                                                                               [this] { return now; }, nullptr);
    }
    ~Database() {
        // The platform goes first, so the database is no longer in use when its folder is deleted.
        platform.reset();
        std::filesystem::remove_all(folder);
    }
    // Due times start an hour after `now` and differ by a second: for 1,000 rows they run from now
    // + 3600 to now + 4599, so a poll at `now` finds none of them due.
    void Fill(int count) {
        for (int i = 0; i < count; ++i)
            platform->send({"title", "text", now + 3600 + i, "icon_0", "icon_1", "type:bench"}, "default");
    }
};

void BM_NotificationSend(benchmark::State& state) {
    Database db;
    for (auto _ : state) benchmark::DoNotOptimize(db.platform->send({"t", "x", db.now + 3600, "", "", ""}, "default"));
}
BENCHMARK(BM_NotificationSend);

void BM_NotificationPoll(benchmark::State& state) {
    Database db;
    // Filled before the loop, so the inserts are not timed.
    db.Fill(1000);
    for (auto _ : state) bench::Check(db.platform->Poll(db.now) == 0, "nothing is due");
}
BENCHMARK(BM_NotificationPoll);

void BM_NotificationPollEmpty(benchmark::State& state) {
    Database db;
    for (auto _ : state) bench::Check(db.platform->Poll(db.now) == 0, "nothing is due");
}
BENCHMARK(BM_NotificationPollEmpty);

}  // namespace

BENCHMARK_MAIN();
