/*
 * Exercises promises from registration through settling to reuse. The first group registers
 * callbacks, settles the promise and compares the recorded call order and the log; it also covers
 * Then, Channel, All and Race, which link one promise to others. The PromisePoolTest group checks
 * that a promise returns to the pool of its type when its last handle goes, and comes out again as
 * a blank promise with a new Id. Pools and the Id counter outlive a single test, so that fixture
 * empties the pools it uses before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "kernel/dispatcher/Dispatcher.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace vantor::core {
namespace {

using platform::LogLevel;

// Two non-null std::exception_ptr values are equal only when they refer to the same exception
// object, so tests keep the returned pointer to prove that a failure was passed on and not
// rebuilt.
std::exception_ptr Error(const std::string& message) {
    return platform::MakeError<platform::InvalidOperationException>(message);
}

class PromiseTest : public ::testing::Test {
protected:
    platform::ScopedLogCapture log;
    // Callbacks append their label here, so the order of the vector is the order of the calls.
    std::vector<std::string> record;
    // Returns the error level alone; tests that demand a completely silent log look at
    // log->Entries() instead.
    std::vector<std::string> Errors() { return log->Messages(LogLevel::Error); }
};

TEST_F(PromiseTest, DoneAndAlwaysRunInRegistrationOrder) {
    auto p = Promise<>::Create();
    // The chained Always registers on p as well, between the two Done callbacks. The expected a1,
    // b, a2 shows that both kinds share one order and are not run as separate groups.
    p->Done([&] { record.push_back("a1"); }).Always([&] { record.push_back("b"); });
    p->Done([&] { record.push_back("a2"); });
    p->Catch([&](const std::exception_ptr&) { record.push_back("catch"); });
    p->Resolve();
    EXPECT_EQ(record, (std::vector<std::string>{"a1", "b", "a2"}));
    EXPECT_EQ(p->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PromiseTest, CatchAndAlwaysRunInRegistrationOrderOnRejection) {
    auto p = Promise<>::Create();
    auto e = Error("boom");
    p->Catch([&](const std::exception_ptr& x) { record.push_back(x == e ? "c1" : "wrong"); });
    p->Always([&] { record.push_back("b"); });
    p->Done([&] { record.push_back("done"); });
    p->Catch([&](const std::exception_ptr&) { record.push_back("c2"); });
    p->Reject(e);
    EXPECT_EQ(record, (std::vector<std::string>{"c1", "b", "c2"}));
    EXPECT_EQ(p->GetException(), e);
    // The value-less rejection writes nothing to the log.
    EXPECT_TRUE(log->Entries().empty());
}

// Every kind of registration, interleaved on one promise: each outcome runs exactly the callbacks
// of its kind, in the order they were registered, and progress reaches the same entries each time.
TEST_F(PromiseTest, MixedRegistrationsKeepTheirOrderWithinEachKind) {
    // Both outcomes start from the same registrations, so the two expected tails differ only by
    // the kind of callback that applies.
    for (bool reject : {false, true}) {
        SCOPED_TRACE(reject ? "reject" : "resolve");
        record.clear();
        auto p = Promise<>::Create();
        auto channelled = Promise<>::Create();
        p->Progress([&](float v) { record.push_back("progress1:" + std::to_string(static_cast<int>(v * 10))); });
        // Then takes its place in p's order here. When p settles, the callback given to Then runs
        // first and derived settles right after it, so derived-always comes before the later
        // entries on p.
        auto derived = p->Then([&] { record.push_back("then-done"); },
                               [&](const std::exception_ptr&) { record.push_back("then-fail"); });
        derived->Progress([&](float) { record.push_back("derived-progress"); });
        derived->Always([&] { record.push_back("derived-always"); });
        p->Catch([&](const std::exception_ptr&) { record.push_back("catch"); });
        p->Always([&] { record.push_back("always"); });
        p->Channel(channelled);
        channelled->Always([&] { record.push_back("channel-always"); });
        p->Done([&] { record.push_back("done"); });
        p->Progress([&](float) { record.push_back("progress2"); });
        p->ReportProgress(0.5f);
        p->ReportProgress(0.7f);
        // The channelled promise has no progress callback, so what is forwarded to it leaves no
        // label. Labels are scaled to whole numbers: 0.5 becomes progress1:5 and 0.7 becomes
        // progress1:7.
        std::vector<std::string> expected = {"progress1:5", "derived-progress", "progress2",
                                             "progress1:7", "derived-progress", "progress2"};
        if (reject) {
            p->Reject(Error("x"));
            expected.insert(expected.end(), {"then-fail", "derived-always", "catch", "always", "channel-always"});
        } else {
            p->Resolve();
            expected.insert(expected.end(), {"then-done", "derived-always", "always", "channel-always", "done"});
        }
        EXPECT_EQ(record, expected);
        EXPECT_EQ(derived->CurrentState(), p->CurrentState());
        EXPECT_EQ(channelled->CurrentState(), p->CurrentState());
        EXPECT_TRUE(Errors().empty());
    }
}

TEST_F(PromiseTest, SettlingTwiceLogsAndChangesNothing) {
    struct Case {
        const char* name;
        bool resolveFirst;
        // A plain function pointer, so the lambdas in the table can capture nothing and get the
        // promise as an argument.
        void (*second)(Promise<>&);
        const char* expected;
    };
    const Case cases[] = {
        {"resolve twice", true, [](Promise<>& p) { p.Resolve(); }, "Trying to resolve promise with state: Resolved"},
        {"reject after resolve", true, [](Promise<>& p) { p.Reject(Error("late")); },
         "Trying to reject promise with state: Resolved"},
        {"resolve after reject", false, [](Promise<>& p) { p.Resolve(); },
         "Trying to resolve promise with state: Rejected"},
        {"progress after reject", false, [](Promise<>& p) { p.ReportProgress(0.5f); },
         "Trying to report progress on promise with state: Rejected"},
        {"progress after resolve", true, [](Promise<>& p) { p.ReportProgress(0.5f); },
         "Trying to report progress on promise with state: Resolved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture spans the whole test. Without clearing it, the comparison with exactly one
        // message would also see the errors of earlier cases.
        log->Clear();
        int done = 0, failed = 0;
        auto p = Promise<>::Create();
        auto first = Error("first");
        p->Done([&] { ++done; }).Catch([&](const std::exception_ptr&) { ++failed; });
        if (c.resolveFirst)
            p->Resolve();
        else
            p->Reject(first);
        c.second(*p);
        EXPECT_EQ(Errors(), std::vector<std::string>{c.expected});
        EXPECT_EQ(done, c.resolveFirst ? 1 : 0);
        EXPECT_EQ(failed, c.resolveFirst ? 0 : 1);
        EXPECT_EQ(p->CurrentState(), c.resolveFirst ? PromiseState::Resolved : PromiseState::Rejected);
        // The failure of the first settle survives: a late rejection does not give a resolved
        // promise an exception, and a late resolve does not wipe the one stored by the rejection.
        EXPECT_EQ(p->GetException(), c.resolveFirst ? nullptr : first);
    }
}

TEST_F(PromiseTest, RegistrationOnSettledPromiseRunsAtOnceWhenItApplies) {
    auto resolved = Promise<>::Create();
    resolved->Resolve();
    auto rejected = Promise<>::Create();
    auto e = Error("x");
    rejected->Reject(e);

    // Callbacks that fit the settled state run during registration itself, in the order of the
    // chain. Those for the other outcome are passed over, and so is a progress callback on a
    // rejected promise.
    resolved->Done([&] { record.push_back("done"); })
        .Catch([&](const std::exception_ptr&) { record.push_back("catch"); })
        .Always([&] { record.push_back("always"); });
    rejected->Done([&] { record.push_back("r-done"); })
        .Catch([&](const std::exception_ptr& x) { record.push_back(x == e ? "r-catch" : "wrong"); })
        .Always([&] { record.push_back("r-always"); })
        .Progress([&](float) { record.push_back("r-progress"); });
    EXPECT_EQ(record, (std::vector<std::string>{"done", "always", "r-catch", "r-always"}));
}

TEST_F(PromiseTest, ProgressRegisteredAfterResolutionGetsTheLastReport) {
    std::vector<float> seen;
    auto reported = Promise<>::Create();
    reported->Progress([&](float v) { seen.push_back(v); });
    reported->ReportProgress(0.25f);
    reported->ReportProgress(0.5f);
    reported->Resolve();
    reported->Progress([&](float v) { seen.push_back(v); });
    auto silent = Promise<>::Create();
    silent->Resolve();
    silent->Progress([&](float v) { seen.push_back(v); });
    // The first callback gets 0.25 and 0.5, the one added after resolution gets 0.5 again, and the
    // promise that never reported gives 0.0.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.5f, 0.0f}));
}

TEST_F(PromiseTest, ThrowingCallbackReachesTheCallerAndStopsTheWalk) {
    auto p = Promise<>::Create();
    p->Done([&] { record.push_back("first"); });
    p->Done([] { throw platform::InvalidOperationException("callback failed"); });
    p->Done([&] { record.push_back("after"); });
    // The state changes before the callbacks run, so a throw leaves a promise that is already
    // resolved. The callback behind the throwing one is not retried: when "late" is registered, it
    // runs at once and "after" stays lost.
    EXPECT_THROW(p->Resolve(), platform::InvalidOperationException);
    EXPECT_EQ(p->CurrentState(), PromiseState::Resolved);
    p->Done([&] { record.push_back("late"); });
    EXPECT_EQ(record, (std::vector<std::string>{"first", "late"}));
}

TEST_F(PromiseTest, ThenMirrorsTheSourceAndCallsItsCallbacksFirst) {
    // Pending source, resolved later: progress and resolution travel on.
    auto source = Promise<>::Create();
    std::vector<float> progress;
    auto derived = source->Then([&] { record.push_back("success"); });
    derived->Progress([&](float v) { progress.push_back(v); }).Done([&] { record.push_back("derived"); });
    source->ReportProgress(0.5f);
    source->Resolve();
    EXPECT_EQ(record, (std::vector<std::string>{"success", "derived"}));
    EXPECT_EQ(progress, std::vector<float>{0.5f});

    // Rejected source: onError first, the derived promise fails with the same failure.
    record.clear();
    auto e = Error("bad");
    auto failed = Promise<>::Rejected(e);
    auto derivedFail = failed->Then([&] { record.push_back("success"); },
                                    [&](const std::exception_ptr& x) { record.push_back(x == e ? "error" : "wrong"); });
    EXPECT_EQ(record, std::vector<std::string>{"error"});
    ASSERT_EQ(derivedFail->CurrentState(), PromiseState::Rejected);
    derivedFail->Catch([&](const std::exception_ptr& x) { record.push_back(x == e ? "same" : "other"); });
    EXPECT_EQ(record.back(), "same");

    // Resolved source: the derived promise comes back resolved, after receiving the last progress.
    auto done = Promise<>::Create();
    done->ReportProgress(0.75f);
    done->Resolve();
    auto derivedDone = done->Then();
    EXPECT_EQ(derivedDone->CurrentState(), PromiseState::Resolved);
    float last = -1;
    // This callback comes after the settle, so it reads the stored report: 0.75, not the 0.0 of a
    // promise that received none.
    derivedDone->Progress([&](float v) { last = v; });
    EXPECT_EQ(last, 0.75f);
}

TEST_F(PromiseTest, ChannelForwardsAndAnswersTheSource) {
    auto a = Promise<>::Create();
    auto b = Promise<>::Create();
    // Channel answers the source, so a chain goes on registering on a and not on b. Then differs:
    // it hands back a new promise.
    IPromise<>& answer = a->Channel(b);
    EXPECT_EQ(&answer, a.get());
    std::vector<float> progress;
    b->Progress([&](float v) { progress.push_back(v); });
    a->ReportProgress(0.3f);
    a->Resolve();
    EXPECT_EQ(b->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(progress, std::vector<float>{0.3f});

    // Forwarding into a promise that settled first logs the settle error.
    auto c = Promise<>::Create();
    auto d = Promise<>::Create();
    c->Channel(d);
    d->Resolve();
    c->Reject(Error("late"));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Trying to reject promise with state: Resolved"});
}

TEST_F(PromiseTest, RejectToleratesAnEmptyFailure) {
    auto p = Promise<>::Create();
    bool caught = false;
    p->Catch([&](const std::exception_ptr& e) { caught = (e == nullptr); });
    // A null failure still rejects and still runs Catch. Code that has to tell the outcomes apart
    // must therefore look at the state, not at whether an exception is present.
    p->Reject(nullptr);
    EXPECT_TRUE(caught);
    EXPECT_EQ(p->CurrentState(), PromiseState::Rejected);
}

TEST_F(PromiseTest, AllOfNothingIsTheSharedResolvedPromise) {
    EXPECT_EQ(Promise<>::All({}).get(), Promise<>::Resolved().get());
    EXPECT_EQ(Promise<>::Resolved().get(), Promise<>::Resolved().get());
    EXPECT_EQ(Promise<>::Resolved()->CurrentState(), PromiseState::Resolved);
}

TEST_F(PromiseTest, ResolvedIsResolvedAgainAfterADispose) {
    auto shared = Promise<>::Resolved();
    // Dispose acts on the one shared object, so everyone holding it sees it pending. The next call
    // to Resolved() settles that same object again before handing it out.
    StaticPromiseCast<Promise<>>(shared)->Dispose();
    EXPECT_EQ(shared->CurrentState(), PromiseState::Pending);
    auto again = Promise<>::Resolved();
    EXPECT_EQ(again.get(), shared.get());
    EXPECT_EQ(again->CurrentState(), PromiseState::Resolved);
}

TEST_F(PromiseTest, AllRejectsAtTheFirstFailureAndKeepsCountingProgress) {
    auto p1 = Promise<>::Create();
    auto p2 = Promise<>::Create();
    auto p3 = Promise<>::Create();
    std::vector<float> progress;
    auto all = Promise<>::All({p1, p2, p3}, [&](float v) { progress.push_back(v); });
    std::exception_ptr failure;
    all->Catch([&](const std::exception_ptr& e) { failure = e; });
    p1->Resolve();
    // Progress is the number of resolved inputs over the number of inputs, here one of three.
    EXPECT_EQ(progress, std::vector<float>{1 / 3.0f});
    auto e2 = Error("second");
    p2->Reject(e2);
    EXPECT_EQ(all->CurrentState(), PromiseState::Rejected);
    EXPECT_EQ(failure, e2);
    p3->Resolve();
    // The rejection of p2 is not counted, so p3 makes it two of three. The report still reaches
    // the callback passed to All, although the combined promise is already rejected, and no settle
    // error is logged.
    EXPECT_EQ(progress, (std::vector<float>{1 / 3.0f, 2 / 3.0f}));
    EXPECT_EQ(all->CurrentState(), PromiseState::Rejected);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PromiseTest, AllOfSettledInputsAnswersAtOnce) {
    auto all = Promise<>::All({Promise<>::Resolved(), Promise<>::Resolved(), Promise<>::Resolved()});
    EXPECT_EQ(all->CurrentState(), PromiseState::Resolved);
    // The value-less All over typed inputs only waits for them; their values are not passed on.
    auto typed = Promise<>::All<int>({Promise<int>::Resolved(1), Promise<int>::Resolved(2)});
    EXPECT_EQ(typed->CurrentState(), PromiseState::Resolved);
    auto pendingTyped = Promise<int>::Create();
    auto waiting = Promise<>::All<int>({Promise<int>::Resolved(1), pendingTyped});
    EXPECT_EQ(waiting->CurrentState(), PromiseState::Pending);
    pendingTyped->Resolve(2);
    EXPECT_EQ(waiting->CurrentState(), PromiseState::Resolved);
}

TEST_F(PromiseTest, AllAndRaceRefuseAnEmptyPromisePointer) {
    auto pending = Promise<>::Create();
    // One empty pointer among valid inputs is enough for the whole call to throw.
    EXPECT_THROW(Promise<>::All({pending, nullptr}), platform::NullReferenceException);
    EXPECT_THROW(Promise<>::Race({nullptr}), platform::NullReferenceException);
}

TEST_F(PromiseTest, RaceIsDecidedByTheFirstInputToSettle) {
    // With no inputs nothing can ever decide the race, so it stays pending. All differs here: over
    // nothing it is resolved.
    auto never = Promise<>::Race({});
    EXPECT_EQ(never->CurrentState(), PromiseState::Pending);

    auto x = Promise<>::Create();
    auto y = Promise<>::Create();
    auto race = Promise<>::Race({x, y});
    x->Reject(Error("x failed"));
    EXPECT_EQ(race->CurrentState(), PromiseState::Rejected);
    // The loser settles after the race is decided. It has to be ignored before it reaches the race
    // promise, because settling a promise twice logs an error, and the log must stay empty.
    y->Resolve();
    EXPECT_EQ(race->CurrentState(), PromiseState::Rejected);
    EXPECT_TRUE(log->Entries().empty());

    auto a = Promise<int>::Create();
    auto b = Promise<int>::Create();
    auto valueless = Promise<>::Race<int>({a, b});
    b->Resolve(3);
    EXPECT_EQ(valueless->CurrentState(), PromiseState::Resolved);
}

TEST_F(PromiseTest, CombinatorsOverSettledAndPendingInputsOfEveryKind) {
    // Race over a typed input that already settled answers at once, with its value; the later
    // input changes nothing and logs nothing.
    auto late = Promise<int>::Create();
    auto race = Promise<int>::Race({Promise<int>::Resolved(3), late});
    int value = 0;
    race->Done([&](const int& v) { value = v; });
    // The race took 3 from the input that was already resolved, so this 4 comes too late to
    // replace it.
    late->Resolve(4);
    EXPECT_EQ(value, 3);

    // All over an input that already failed is rejected at once with its failure.
    auto e = Error("early");
    auto pending = Promise<>::Create();
    auto all = Promise<>::All({pending, Promise<>::Rejected(e)});
    std::exception_ptr failure;
    all->Catch([&](const std::exception_ptr& x) { failure = x; });
    EXPECT_EQ(failure, e);
    // The remaining input may still resolve, but it cannot turn a rejected combination into a
    // resolved one.
    pending->Resolve();
    EXPECT_EQ(all->CurrentState(), PromiseState::Rejected);

    // A typed Race rejected by its first input, then resolved by none.
    auto a = Promise<std::string>::Create();
    auto b = Promise<std::string>::Create();
    auto typedRace = Promise<std::string>::Race({a, b});
    a->Reject(Error("a"));
    b->Resolve("b");
    EXPECT_EQ(typedRace->CurrentState(), PromiseState::Rejected);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PromiseTest, AllThatNobodyHoldsStillCountsItsInputs) {
    auto p1 = Promise<int>::Create();
    auto p2 = Promise<>::Create();
    int resolved = 0;
    std::vector<float> progress;
    // No handle to the combined promise or to the two Then results is kept, so the callbacks
    // registered on p1 and p2 must keep them alive. They settle in reverse order and still count
    // up: 1/2, then 2/2.
    Promise<>::All({p1->Then(), p2->Then()}, [&](float v) { progress.push_back(v); })->Done([&] { ++resolved; });
    p2->Resolve();
    p1->Resolve(1);
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(resolved, 1);
}

// --- pooling, Ids and reclaim -------------------------------------------------------------------

class PromisePoolTest : public PromiseTest {
protected:
    // Promises left in a pool by an earlier test would upset the exact counts and the pointer
    // comparisons. A test that counts promises of another value type needs that pool cleared here
    // too.
    void SetUp() override {
        Promise<>::ClearPool();
        Promise<int>::ClearPool();
        Promise<std::string>::ClearPool();
    }
};

TEST_F(PromisePoolTest, ConstructedPromisesDrawConsecutiveIdsFromOneCounter) {
    auto a = Promise<>::Create();
    auto b = Promise<>::Create();
    auto c = Promise<int>::Create();
    // Only differences are compared, because the counter runs on from test to test. Promise<int>
    // draws from the same counter as Promise<>, hence the offsets 1 and 2.
    EXPECT_EQ(b->Id(), a->Id() + 1);
    EXPECT_EQ(c->Id(), a->Id() + 2);
}

TEST_F(PromisePoolTest, InitFillsThePoolAndCreateTakesTheLastPushedFirst) {
    Promise<>::Init();
    EXPECT_EQ(Promise<>::PoolCount(), Promise<>::POOL_CAPACITY);
    std::vector<PromisePtr<>> taken;
    // Eight has to match POOL_CAPACITY: taking that many empties the pool, so the next Create must
    // construct.
    for (int i = 0; i < 8; ++i) taken.push_back(Promise<>::Create());
    EXPECT_EQ(Promise<>::PoolCount(), 0);
    // Init constructed eight promises with consecutive Ids; the pool hands them back in reverse.
    for (int i = 1; i < 8; ++i) EXPECT_EQ(taken[i]->Id(), taken[i - 1]->Id() - 1);
    // The ninth is newly constructed: its Id is above all of them.
    auto ninth = Promise<>::Create();
    EXPECT_EQ(ninth->Id(), taken[0]->Id() + 1);
}

TEST_F(PromisePoolTest, DroppingTheLastReferenceReclaimsTheObjectAsNew) {
    auto p = Promise<>::Create();
    // A raw pointer adds no reference. It serves only to recognise the object by its address
    // later.
    Promise<>* raw = p.get();
    int ranLater = 0;
    p->ReportProgress(0.5f);
    p->Done([&] { ++ranLater; });
    const int oldId = p->Id();
    auto other = Promise<>::Create();  // draws an Id after p's
    p.reset();
    EXPECT_EQ(Promise<>::PoolCount(), 1);
    auto again = Promise<>::Create();
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->CurrentState(), PromiseState::Pending);
    // other took its Id after p did, so a larger one shows that reuse draws a new Id and does not
    // keep the old. An Id remembered from the earlier use therefore does not match the reused
    // promise.
    EXPECT_GT(again->Id(), other->Id());
    EXPECT_GT(again->Id(), oldId);
    float progress = -1;
    again->Resolve();
    // Registering after resolution replays the last report, which makes a leftover visible: 0.5
    // would mean that the earlier use leaked through, 0.0 that it was cleared.
    again->Progress([&](float v) { progress = v; });
    EXPECT_EQ(ranLater, 0);  // the old callbacks went with the reset
    EXPECT_EQ(progress, 0.0f);

    // Typed promises come back with the empty value.
    auto t = Promise<int>::Create();
    t->Resolve(9);
    auto* typedRaw = t.get();
    t.reset();
    auto typedAgain = Promise<int>::Create();
    EXPECT_EQ(typedAgain.get(), typedRaw);
    EXPECT_EQ(typedAgain->Result(), 0);
    EXPECT_EQ(typedAgain->CurrentState(), PromiseState::Pending);
}

TEST_F(PromisePoolTest, APromiseStillHeldIsNeverHandedOut) {
    std::vector<PromisePtr<>> held;
    int heldId;
    {
        auto p = Promise<>::Create();
        heldId = p->Id();
        held.push_back(p);           // a second handle
        auto derived = p->Then();    // and callbacks that forward into another promise
        held.push_back(StaticPromiseCast<Promise<>>(derived));
    }
    // Each fresh promise goes back to the pool at the end of its turn, so the loop keeps taking
    // from and returning to the pool while the held ones must stay out of it.
    for (int i = 0; i < 20; ++i) {
        auto fresh = Promise<>::Create();
        for (auto& h : held) EXPECT_NE(fresh.get(), h.get());
    }
    EXPECT_EQ(held[0]->Id(), heldId);  // never reclaimed (a reclaim draws a new Id)
    // The vector's handle is the only one left. The link made by Then lets the source reach the
    // derived promise but holds no handle back to the source, otherwise the count would be higher.
    EXPECT_EQ(held[0].use_count(), 1);
}

// The handle counts inside the promise: copies, moves, conversions to a base handle and casts back
// all count, and only the last one gone gives the promise back, whichever kind of handle it is.
TEST_F(PromisePoolTest, HandlesOfEveryKindCountTowardsOnePromise) {
    auto p = Promise<int>::Create();
    Promise<int>* raw = p.get();
    IPromisePtr<int> asInterface = p;
    IBasePromisePtr asBase = asInterface;
    // p, asInterface and asBase make three; the conversions to a base handle add to the count
    // inside the same promise.
    EXPECT_EQ(p.use_count(), 3);
    EXPECT_TRUE(asBase == p);
    EXPECT_FALSE(asBase == nullptr);
    PromisePtr<int> back = StaticPromiseCast<Promise<int>>(asInterface);
    PromisePtr<int> checked = DynamicPromiseCast<Promise<int>>(asBase);
    EXPECT_EQ(checked.get(), raw);
    EXPECT_EQ(DynamicPromiseCast<Promise<std::string>>(asBase), nullptr);
    // back and checked bring the count to five. The cast to Promise<std::string> fails, gives an
    // empty handle and adds nothing.
    EXPECT_EQ(p.use_count(), 5);
    IPromisePtr<int> moved = std::move(asInterface);
    EXPECT_EQ(asInterface, nullptr);
    EXPECT_EQ(p.use_count(), 5);
    p.reset();
    back = nullptr;
    asBase = moved;  // the same promise: the count stays
    // Five less p and back leaves asBase, moved and checked. Assigning moved to asBase takes one
    // reference and releases one on the same promise.
    EXPECT_EQ(checked.use_count(), 3);
    moved.reset();
    EXPECT_EQ(checked.use_count(), 2);
    EXPECT_EQ(Promise<int>::PoolCount(), 0);
    asBase.reset();
    EXPECT_EQ(Promise<int>::PoolCount(), 0);
    checked.reset();  // the last one, through a handle of the concrete kind
    EXPECT_EQ(Promise<int>::PoolCount(), 1);
    // The temporary handle ends with this statement, so the promise is back in the pool before the
    // next Create, which is why that one gets the same address.
    EXPECT_EQ(Promise<int>::Create().get(), raw);

    // The last one gone through a handle of the base kind gives it back as well.
    IBasePromisePtr only = Promise<int>::Create();
    EXPECT_EQ(only.get(), raw);
    only.reset();
    EXPECT_EQ(Promise<int>::PoolCount(), 1);
}

TEST_F(PromisePoolTest, DisposeInsideACallbackStopsTheWalkAndRearmsThePromise) {
    auto p = Promise<>::Create();
    p->Done([&] {
        record.push_back("first");
        // Dispose clears the callbacks and sets p back to pending while Resolve is still walking.
        // The running callback uses its captures afterwards, so its target must outlive the
        // clearing. The two callbacks added next belong to the new round and wait for the second
        // Resolve.
        p->Dispose();
        p->Done([&] { record.push_back("re-armed"); });
        p->Done([&] { record.push_back("re-armed 2"); });
    });
    p->Done([&] { record.push_back("dropped"); });
    p->Resolve();
    EXPECT_EQ(record, std::vector<std::string>{"first"});
    EXPECT_EQ(p->CurrentState(), PromiseState::Pending);
    p->Resolve();
    EXPECT_EQ(record, (std::vector<std::string>{"first", "re-armed", "re-armed 2"}));
}

TEST_F(PromisePoolTest, LastReferenceDroppedInsideACallbackReclaimsAfterTheWalk) {
    // The handle sits in a shared_ptr so that a callback can own it. This makes a cycle: the
    // promise holds the callback, the callback holds holder, and holder holds the promise. The
    // first callback breaks it by resetting the handle.
    auto holder = std::make_shared<PromisePtr<>>(Promise<>::Create());
    Promise<>* raw = holder->get();
    int later = 0;
    (*holder)->Done([holder] { holder->reset(); });  // the only owner goes away mid-walk
    (*holder)->Done([&] {
        ++later;
        // Nothing still walking may be handed out meanwhile.
        auto fresh = Promise<>::Create();
        EXPECT_NE(fresh.get(), raw);
    });
    Promise<>* self = holder->get();
    holder.reset();  // now only the callback's capture keeps the handle alive
    // self is not a handle. It stays valid up to this call only because of the cycle, and must not
    // be used after it.
    self->Resolve();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(Promise<>::PoolCount(), 2);  // the callback's fresh promise, then this one after the walk
    // The pool hands out the last promise pushed. raw went in after the walk, behind the
    // callback's fresh promise, so it comes out first.
    auto again = Promise<>::Create();
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->CurrentState(), PromiseState::Pending);
}

TEST_F(PromisePoolTest, TheLastReferenceDroppedOnAWorkerReturnsThePromiseToItsPool) {
    auto p = Promise<std::string>::Create();
    auto* raw = p.get();
    p->Done([](const std::string&) {});
    // The handle is moved into the lambda, so the worker holds the only reference and its reset is
    // the one that gives the promise back. The lambda is mutable because reset changes the
    // capture.
    std::thread worker([q = std::move(p)]() mutable { q.reset(); });
    // Joining first makes sure that the drop has finished before the pool is inspected.
    worker.join();
    EXPECT_EQ(Promise<std::string>::PoolCount(), 1);
    EXPECT_EQ(Promise<std::string>::Create().get(), raw);
}

TEST_F(PromisePoolTest, APromiseMadeOnAnotherThreadComesBackToTheMainThreadsPool) {
    auto home = Promise<>::Create();
    Promise<>* made = nullptr;
    int madeId = 0;
    std::thread worker([&] {
        auto p = Promise<>::Create();
        made = p.get();
        madeId = p->Id();
        bool done = false;
        // The promise returned by Then is dropped at once and lives on only through p's callbacks
        // until p settles.
        p->Then([&] { done = true; });
        p->Resolve();
        EXPECT_TRUE(done);
    });
    worker.join();
    // Ids drawn on a worker must not collide with one drawn on the main thread.
    EXPECT_NE(madeId, home->Id());
    EXPECT_EQ(Promise<>::PoolCount(), 2);  // the worker's promise and the one its Then made
    auto a = Promise<>::Create();
    auto b = Promise<>::Create();
    // Either order is accepted, since the test does not depend on which of the two promises was
    // returned last.
    EXPECT_TRUE(a.get() == made || b.get() == made);
    // Back on the main thread each draws a new Id from the one counter.
    EXPECT_GT(a->Id(), home->Id());
    EXPECT_GT(b->Id(), home->Id());
    EXPECT_NE(a->Id(), b->Id());
}

TEST_F(PromisePoolTest, APostedSettleKeepsThePromiseFromThePoolUntilItRan) {
    // The reset comes first so that work queued by an earlier test cannot run in this test's
    // Process call.
    Dispatcher::ResetForTests();
    Dispatcher::Initialize();
    bool resolved = false;
    Promise<>* raw;
    {
        auto p = Promise<>::Create();
        raw = p.get();
        p->Done([&] { resolved = true; });
        // The posted settle keeps a reference of its own, so p can leave its scope while the
        // promise stays alive and out of the pool.
        p->ResolveOnMainThread();
    }
    EXPECT_EQ(Promise<>::PoolCount(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_NE(Promise<>::Create().get(), raw);
    Dispatcher::Process();
    EXPECT_TRUE(resolved);
    // Once the settle has run, its reference is gone. raw was pushed behind the promise used by
    // the loop above, so it is the next one out.
    EXPECT_EQ(Promise<>::Create().get(), raw);

    // A posted settle that never runs gives the promise back when the dispatcher drops it.
    Dispatcher::ResetForTests();
    Dispatcher::Initialize();
    auto q = Promise<int>::Create();
    auto* typedRaw = q.get();
    q->Resolve(1, true);  // no frame step since the reset: posted
    q.reset();
    EXPECT_EQ(Promise<int>::PoolCount(), 0);
    Dispatcher::ResetForTests();
    EXPECT_EQ(Promise<int>::PoolCount(), 1);
    EXPECT_EQ(Promise<int>::Create().get(), typedRaw);
}

// Settling the first promise of a long chain reaches the last one link after link, each link's
// callback first, without a stack frame per link; the links go back to the pool as they settle.
TEST_F(PromisePoolTest, ALongChainSettlesToItsEnd) {
    constexpr int links = 100000;
    for (bool reject : {false, true}) {
        SCOPED_TRACE(reject ? "reject" : "resolve");
        auto first = Promise<>::Create();
        int ran = 0;
        IPromisePtr<> last = first;
        // Overwriting last drops the handle to the previous link, so each middle link is kept
        // alive only by the callbacks of the one before it.
        for (int i = 0; i < links; ++i) {
            if (reject)
                last = last->Then(nullptr, [&ran](const std::exception_ptr&) { ++ran; });
            else
                last = last->Then([&ran] { ++ran; });
        }
        int reached = 0;
        // Copies the counter at the moment the last link settles. It equals the number of links
        // only if the callback of each link had already run by then.
        last->Always([&] { reached = ran; });
        if (reject)
            first->Reject(Error("x"));
        else
            first->Resolve();
        EXPECT_EQ(reached, links);
        EXPECT_EQ(last->CurrentState(), reject ? PromiseState::Rejected : PromiseState::Resolved);
        // The chain has links + 1 promises, and first and last are still held, so links - 1 have
        // gone back. The pool therefore grows well past POOL_CAPACITY, which is not an upper
        // limit.
        EXPECT_GE(Promise<>::PoolCount(), links - 1);
    }
    // Lets go of the very large pool this test built up.
    Promise<>::ClearPool();
}

TEST_F(PromisePoolTest, ACallbackHoldingItsOwnPromiseIsReleasedAfterSettling) {
    Promise<int>* raw;
    {
        auto p = Promise<int>::Create();
        raw = p.get();
        p->Done([p](const int&) {});  // a cycle through the callback list
    }
    // This has to be an assertion that stops the test: if the promise had already been reclaimed,
    // resolving through raw would act on a pooled object.
    ASSERT_EQ(Promise<int>::PoolCount(), 0);
    // Settling drops the callback together with the handle it captured. That was the last
    // reference, so the cycle ends here and the promise returns to its pool.
    raw->Resolve(1);
    EXPECT_EQ(Promise<int>::PoolCount(), 1);
}

}  // namespace
}  // namespace vantor::core
