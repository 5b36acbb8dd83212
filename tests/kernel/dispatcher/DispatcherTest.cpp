/*
 * Checks how work handed over by other threads reaches the main thread. An action given to
 * Dispatcher::RunOnMainThread waits in a queue until Dispatcher::Process runs it, and the fixture
 * tests call Process by hand where the last test lets a platform::Runtime step do it. Process also
 * decides which thread counts as the main one, so its first call matters to everything that asks.
 * The promise tests build on the same queue: a promise settled off the main thread with the flag
 * set changes state only at the next Process. Dispatcher state is static and has to be reset
 * between tests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "kernel/dispatcher/Dispatcher.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/runtime/Runtime.h"

namespace vantor::core {
namespace {

using platform::LogLevel;

class DispatcherTest : public ::testing::Test {
protected:
    // The reset comes first because the instance is static and one left by an earlier test would
    // bring its main thread and queue along.
    void SetUp() override {
        Dispatcher::ResetForTests();
        Dispatcher::Initialize();
    }
    void TearDown() override { Dispatcher::ResetForTests(); }

    // Joins before it returns, so fn may capture locals by reference, and whatever it posted is
    // already queued when the test goes on.
    template <typename Fn>
    static void OnWorker(Fn fn) {
        std::thread worker(fn);
        worker.join();
    }

    platform::ScopedLogCapture log;
};

TEST_F(DispatcherTest, MainThreadIsKnownOnlyAfterTheFirstFrameStep) {
    EXPECT_FALSE(Dispatcher::IsOnMainThread());
    // Process takes its calling thread as the main thread. Initialize alone does not, which is why
    // the check above is still false on this very thread.
    Dispatcher::Process();
    EXPECT_TRUE(Dispatcher::IsOnMainThread());
    bool onWorker = true;
    OnWorker([&] { onWorker = Dispatcher::IsOnMainThread(); });
    EXPECT_FALSE(onWorker);

    // Without an instance nobody is on the main thread.
    Dispatcher::ResetForTests();
    // With no instance a step does nothing: it must neither fail nor record the calling thread.
    Dispatcher::Process();
    EXPECT_FALSE(Dispatcher::IsOnMainThread());
}

TEST_F(DispatcherTest, WorkerPostsRunInOrderAtTheNextFrameStep) {
    std::vector<std::string> ran;
    OnWorker([&] {
        Dispatcher::RunOnMainThread([&] {
            ran.push_back("A");
            // Posted while the queue is being run, so D belongs to the following step: the first
            // Process runs A, B, C and the second runs D. An action that posts itself again
            // therefore cannot hold up a frame forever.
            Dispatcher::RunOnMainThread([&] { ran.push_back("D"); });
        });
        Dispatcher::RunOnMainThread([&] { ran.push_back("B"); });
        Dispatcher::RunOnMainThread([&] { ran.push_back("C"); });
    });
    EXPECT_TRUE(ran.empty());
    Dispatcher::Process();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
    Dispatcher::Process();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C", "D"}));
    // A third step shows that D, like the others, is gone from the queue once it has run.
    Dispatcher::Process();
    EXPECT_EQ(ran.size(), 4u);
}

// Process catches per action: B's exception ends up in the log, neither leaves Process nor stops
// C.
TEST_F(DispatcherTest, AThrowingActionIsLoggedAndTheRestStillRunOnce) {
    std::vector<std::string> ran;
    Dispatcher::RunOnMainThread([&] { ran.push_back("A"); });
    Dispatcher::RunOnMainThread([&] {
        ran.push_back("B");
        throw platform::InvalidOperationException("B failed");
    });
    Dispatcher::RunOnMainThread([&] { ran.push_back("C"); });
    Dispatcher::Process();
    // The second step would run B or C again if the exception had left them in the queue.
    Dispatcher::Process();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(log->Messages(LogLevel::Exception), std::vector<std::string>{"InvalidOperationException: B failed"});
}

TEST_F(DispatcherTest, ManyWorkersLoseNothing) {
    constexpr int workers = 4, perWorker = 500;
    // A plain int is enough because the posted actions run only inside Process, on this thread;
    // the workers post but do not touch the counter.
    int ran = 0;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (int i = 0; i < perWorker; ++i) Dispatcher::RunOnMainThread([&] { ++ran; });
        });
    // Frame steps run while the workers post (for ten seconds at most).
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Steps overlap with the posting on purpose, so actions arrive while the queue is being
    // emptied. The loop ends at 4 * 500 = 2000 runs or at the time limit, so a lost post fails the
    // test instead of hanging it.
    while (ran < workers * perWorker && std::chrono::steady_clock::now() < limit) {
        Dispatcher::Process();
        if (ran < workers * perWorker) std::this_thread::yield();
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(ran, workers * perWorker) << "posts still missing after 10 s of frame steps";
    // One more step after the joins would push the count past 2000 if a post had been kept twice.
    Dispatcher::Process();
    EXPECT_EQ(ran, workers * perWorker);
}

TEST_F(DispatcherTest, TypedResolveFromAWorkerWaitsForTheFrameStep) {
    Dispatcher::Process();  // the main thread is known
    auto p = Promise<int>::Create();
    OnWorker([p] { p->Resolve(5, true); });
    EXPECT_EQ(p->CurrentState(), PromiseState::Pending);
    Dispatcher::Process();
    EXPECT_EQ(p->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(p->Result(), 5);
}

// The posted Resolve(5) is still queued when Resolve(7) settles the promise in place. The next
// step then finds it resolved, logs an error instead of throwing, and leaves the 7.
TEST_F(DispatcherTest, PostedResolveOfASettledPromiseLogsOnTheMainThread) {
    Dispatcher::Process();
    auto p = Promise<int>::Create();
    OnWorker([p] { p->Resolve(5, true); });
    p->Resolve(7);
    Dispatcher::Process();
    EXPECT_EQ(p->Result(), 7);
    EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{"Trying to resolve promise with state: Resolved"});
}

// Covers the three posting paths: ResolveOnMainThread, Reject on a promise without a value, and
// Reject on a typed one. Each posted call must own its promise, or the callbacks would be lost
// with it.
TEST_F(DispatcherTest, OffThreadSettlingKeepsThePromiseAliveUntilItRan) {
    Dispatcher::Process();
    bool resolved = false, rejected = false, typedRejected = false;
    {
        auto a = Promise<>::Create();
        auto b = Promise<>::Create();
        auto c = Promise<std::string>::Create();
        a->Done([&] { resolved = true; });
        b->Catch([&](const std::exception_ptr&) { rejected = true; });
        c->Catch([&](const std::exception_ptr&) { typedRejected = true; });
        std::promise<void> posted;
        std::future<void> postedSeen = posted.get_future();
        // The promises are captured by copy and the lambda is mutable, so the worker can drop its
        // own references after posting.
        std::thread worker([&, a, b, c]() mutable {
            a->ResolveOnMainThread();
            b->Reject(platform::MakeError<platform::TimeoutException>("late"), true);
            c->Reject(platform::MakeError<platform::TimeoutException>("late"), true);
            a.reset();
            b.reset();
            c.reset();
            posted.set_value();
        });
        const bool inTime = postedSeen.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        worker.join();
        // Asserted only after the join, since leaving the test with a joinable std::thread would
        // end the process.
        ASSERT_TRUE(inTime) << "the worker did not post within 10 s";
    }  // nobody but the posted calls holds the promises now
    EXPECT_FALSE(resolved || rejected || typedRejected);
    Dispatcher::Process();
    EXPECT_TRUE(resolved);
    EXPECT_TRUE(rejected);
    EXPECT_TRUE(typedRejected);
}

TEST_F(DispatcherTest, SettlingWithTheFlagBeforeTheFirstFrameStepIsPostedEvenOnTheMainThread) {
    auto p = Promise<int>::Create();
    // No Process has run yet, so this thread does not count as the main thread and the call is
    // queued like one from a worker.
    p->Resolve(1, true);
    EXPECT_EQ(p->CurrentState(), PromiseState::Pending);
    Dispatcher::Process();
    EXPECT_EQ(p->Result(), 1);
    // After it, the flag settles at once on the main thread.
    auto q = Promise<int>::Create();
    q->Resolve(2, true);
    EXPECT_EQ(q->Result(), 2);
    // ResolveOnMainThread always waits for the next step.
    auto r = Promise<>::Create();
    r->ResolveOnMainThread();
    EXPECT_EQ(r->CurrentState(), PromiseState::Pending);
    Dispatcher::Process();
    EXPECT_EQ(r->CurrentState(), PromiseState::Resolved);
}

TEST_F(DispatcherTest, RunAsyncRunsOnAWorker) {
    Dispatcher::Process();
    // Shared with the worker, so that a worker that comes late never writes into a finished test.
    auto onMain = std::make_shared<std::promise<bool>>();
    std::future<bool> answer = onMain->get_future();
    Dispatcher::RunAsync([onMain] { onMain->set_value(Dispatcher::IsOnMainThread()); });
    // An ASSERT, because get() below would block for as long as no answer came.
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the worker did not run within 10 s";
    EXPECT_FALSE(answer.get());
}

// Does without the fixture, whose SetUp would create the dispatcher before the Runtime exists.
// Here the Runtime comes first, so the dispatcher becomes a component in its persistent scene.
TEST(DispatcherObjectTest, LivesInThePersistentSceneAndStepsWithTheFrame) {
    Dispatcher::ResetForTests();
    {
        platform::Runtime runtime;
        Dispatcher::Initialize();
        // The second call must keep the existing instance; the single root object checked below
        // proves it.
        Dispatcher::Initialize();
        auto roots = runtime.scenes().persistentScene().GetRootGameObjects();
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(roots[0]->name(), "Dispatcher");
        EXPECT_NE(roots[0]->GetComponent<Dispatcher>(), nullptr);

        int ran = 0;
        std::thread worker([&] { Dispatcher::RunOnMainThread([&] { ++ran; }); });
        worker.join();
        EXPECT_FALSE(Dispatcher::IsOnMainThread());
        // The engine's frame step calls Process for the component, so it runs the posted action
        // and makes this thread the main one.
        runtime.Step(1 / 60.0f);
        EXPECT_EQ(ran, 1);
        EXPECT_TRUE(Dispatcher::IsOnMainThread());
    }
    // The engine is gone and so is the instance.
    EXPECT_FALSE(Dispatcher::HasInstance());
    EXPECT_FALSE(Dispatcher::IsOnMainThread());
    Dispatcher::ResetForTests();
}

}  // namespace
}  // namespace vantor::core
