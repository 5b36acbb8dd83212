/*
 * Exercises promises that carry a value: what each kind of callback receives, the order callbacks
 * run in, and what reaches the log. Most tests create a promise, register lambdas that write to
 * locals, settle the promise and compare at once, because settling runs the callbacks before
 * Resolve or Reject returns. Then, Channel and Race link promises, so settling one settles the
 * next inside the same call. The fixture captures the log, as refused calls and rejections are
 * visible there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/promises/TypedPromise.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace vantor::core {
namespace {

using platform::LogLevel;

// The exception's type matters as well as its text: the log entry for a rejection starts with the
// type name, as in "NotFoundException: gone".
std::exception_ptr Error(const std::string& message) {
    return platform::MakeError<platform::NotFoundException>(message);
}

class TypedPromiseTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so log counts start from that test's
    // own entries.
    platform::ScopedLogCapture log;
};

TEST_F(TypedPromiseTest, ResolvedAnswersANewPromiseEachTime) {
    auto a = Promise<bool>::Resolved(true);
    auto b = Promise<bool>::Resolved(true);
    // Both handles are still held here. Released promises go back to a pool, so comparing
    // addresses after dropping one could see the same object reused.
    EXPECT_NE(a.get(), b.get());
    bool seen = false;
    // The promise is already resolved, so the callback runs inside Done, and the reference to the
    // local is used while it is still in scope.
    b->Done([&](const bool& v) { seen = v; });
    EXPECT_EQ(a->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(seen);
}

// The callbacks that fire run in the order they were registered, whatever kind they are; those of
// the other outcome are skipped. Catch is registered before Done, yet resolving goes from
// "channel:7" straight to "done:7".
TEST_F(TypedPromiseTest, MixedRegistrationsKeepTheirOrderWithinEachKind) {
    for (bool reject : {false, true}) {
        SCOPED_TRACE(reject ? "reject" : "resolve");
        std::vector<std::string> seen;
        auto p = Promise<int>::Create();
        auto channelled = Promise<int>::Create();
        p->Always([&](const int& v) { seen.push_back("always:" + std::to_string(v)); });
        auto derived = p->Then([&](const int& v) { seen.push_back("then:" + std::to_string(v)); },
                               [&](const std::exception_ptr&) { seen.push_back("then-fail"); });
        // Settling p settles derived within p's own Then step, so "derived-always" lands between
        // "then" and "channel" and not at the end.
        derived->Always([&] { seen.push_back("derived-always"); });
        p->Progress([&](float) { seen.push_back("progress"); });
        // The place of this call fixes where the target's callbacks run, even though they are
        // added to the target later.
        p->Channel(channelled);
        channelled->Progress([&](float) { seen.push_back("channel-progress"); });
        channelled->Always([&](const int& v) { seen.push_back("channel:" + std::to_string(v)); });
        p->Catch([&](const std::exception_ptr&) { seen.push_back("catch"); });
        p->Done([&](const int& v) { seen.push_back("done:" + std::to_string(v)); });
        p->ReportProgress(0.5f);
        std::vector<std::string> expected = {"progress", "channel-progress"};
        if (reject) {
            p->Reject(Error("x"));
            // A rejected promise has no result, so Always and the channelled promise's Always get
            // the default int, 0.
            expected.insert(expected.end(), {"always:0", "then-fail", "derived-always", "channel:0", "catch"});
        } else {
            p->Resolve(7);
            expected.insert(expected.end(), {"always:7", "then:7", "derived-always", "channel:7", "done:7"});
        }
        EXPECT_EQ(seen, expected);
        // Handling the failure in Then does not turn it into success: after a rejection derived is
        // Rejected too, although its failure callback ran.
        EXPECT_EQ(derived->CurrentState(), p->CurrentState());
        EXPECT_EQ(channelled->CurrentState(), p->CurrentState());
    }
}

TEST_F(TypedPromiseTest, DoneAndAlwaysReceiveTheValue) {
    auto p = Promise<std::string>::Create();
    std::vector<std::string> seen;
    p->Done([&](const std::string& v) { seen.push_back("done:" + v); });
    p->Always([&](const std::string& v) { seen.push_back("always:" + v); });
    p->Resolve("text");
    // Registered after settling, so it runs immediately with the stored value and comes last.
    p->Always([&](const std::string& v) { seen.push_back("late:" + v); });
    EXPECT_EQ(seen, (std::vector<std::string>{"done:text", "always:text", "late:text"}));
    EXPECT_EQ(p->Result(), "text");
}

TEST_F(TypedPromiseTest, AlwaysOnARejectedPromiseGetsTheEmptyValue) {
    auto p = Promise<bool>::Create();
    std::vector<int> seen;
    // Registered before and after the rejection, the callback gets false both times, recorded as
    // 0.
    p->Always([&](const bool& v) { seen.push_back(v ? 1 : 0); });
    p->Reject(Error("no"));
    p->Always([&](const bool& v) { seen.push_back(v ? 1 : 0); });
    EXPECT_EQ(seen, (std::vector<int>{0, 0}));
}

TEST_F(TypedPromiseTest, RejectionLogsTheFailureOnceBeforeCatchCallbacks) {
    auto p = Promise<int>::Create();
    // 99 is no plausible count, so a callback that did not run would show up in the check.
    size_t logged = 99;
    // The count is read inside the callback: finding 1 there proves that the entry was written
    // before the callbacks ran.
    p->Catch([&](const std::exception_ptr&) { logged = log->Count(LogLevel::Exception); });
    p->Reject(Error("gone"));
    EXPECT_EQ(logged, 1u);
    EXPECT_EQ(log->Messages(LogLevel::Exception), std::vector<std::string>{"NotFoundException: gone"});

    // Rejecting a resolved promise only logs the settle error.
    log->Clear();
    auto q = Promise<int>::Resolved(3);
    // The promise keeps its state and the exception is not logged as a failure; the refused call
    // leaves one Error entry and no Exception entry.
    StaticPromiseCast<Promise<int>>(q)->Reject(Error("late"));
    EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{"Trying to reject promise with state: Resolved"});
    EXPECT_EQ(log->Count(LogLevel::Exception), 0u);
}

TEST_F(TypedPromiseTest, SettleErrorsOfTheTypedPromise) {
    auto p = Promise<int>::Create();
    p->Resolve(1);
    p->ReportProgress(0.5f);
    // A second Resolve does not throw. It is reported and its value 2 is dropped, so Result stays
    // 1.
    p->Resolve(2);
    EXPECT_EQ(log->Messages(LogLevel::Error),
              (std::vector<std::string>{"Trying to report progress on promise with state Resolved",
                                        "Trying to resolve promise with state: Resolved"}));
    EXPECT_EQ(p->Result(), 1);
}

TEST_F(TypedPromiseTest, ThenAnswersAValuelessPromise) {
    auto p = Promise<int64_t>::Create();
    int64_t seen = 0;
    // Then does not pass the value on: derived carries none, and its Done callback takes no
    // argument.
    IPromisePtr<> derived = p->Then([&](const int64_t& v) { seen = v; });
    bool done = false;
    derived->Done([&] { done = true; });
    p->Resolve(1700000000LL);
    EXPECT_EQ(seen, 1700000000LL);
    EXPECT_TRUE(done);
}

TEST_F(TypedPromiseTest, FailuresAreLoggedOncePerTypedPromiseTheyPass) {
    // Through Channel into another typed promise: written twice.
    auto a = Promise<int>::Create();
    auto b = Promise<int>::Create();
    // Channel answers the source, not the target, so further calls can be chained on a.
    IPromise<int>& answer = a->Channel(b);
    EXPECT_EQ(&answer, a.get());
    a->Reject(Error("twice"));
    EXPECT_EQ(b->CurrentState(), PromiseState::Rejected);
    // One entry comes from a and one from b, since each typed promise logs the rejection it
    // receives.
    EXPECT_EQ(log->Count(LogLevel::Exception), 2u);

    // Through a value-less Then: written once.
    log->Clear();
    auto c = Promise<int>::Create();
    // With no callbacks given, the rejection still passes through to derived, which adds no entry
    // of its own.
    auto derived = c->Then();
    c->Reject(Error("once"));
    EXPECT_EQ(derived->CurrentState(), PromiseState::Rejected);
    EXPECT_EQ(log->Count(LogLevel::Exception), 1u);
}

TEST_F(TypedPromiseTest, ChannelPassesTheValueAndProgress) {
    auto a = Promise<std::string>::Create();
    auto b = Promise<std::string>::Create();
    a->Channel(b);
    float progress = 0;
    b->Progress([&](float v) { progress = v; });
    a->ReportProgress(0.4f);
    a->Resolve("v");
    EXPECT_EQ(b->Result(), "v");
    EXPECT_EQ(progress, 0.4f);
}

TEST_F(TypedPromiseTest, RaceKeepsTheWinnersValueAndDropsTheLoser) {
    auto answer = Promise<int>::Create();
    auto timeout = Promise<int>::Create();
    auto race = Promise<int>::Race({answer, timeout});
    int value = 0;
    race->Done([&](const int& v) { value = v; });
    // The first to settle decides the race, so the value is -1. The later Resolve(42) settles
    // answer itself but leaves the race alone and logs no error.
    timeout->Resolve(-1);
    answer->Resolve(42);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(answer->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(log->Messages(LogLevel::Error).empty());

    // With no entrants nothing can settle the race, so it stays pending.
    auto never = Promise<int>::Race({});
    EXPECT_EQ(never->CurrentState(), PromiseState::Pending);
}

TEST_F(TypedPromiseTest, DisposeEmptiesTheValue) {
    auto p = Promise<std::string>::Create();
    p->Resolve("kept");
    // Dispose clears the state as well as the value, so the promise is pending again.
    p->Dispose();
    EXPECT_EQ(p->Result(), "");
    EXPECT_EQ(p->CurrentState(), PromiseState::Pending);
}

TEST_F(TypedPromiseTest, EachValueTypeHasItsOwnPool) {
    // Pools are shared by the whole process, so promises released by earlier tests must be cleared
    // out before counting.
    Promise<int>::ClearPool();
    Promise<bool>::ClearPool();
    // Dropping the last handle puts the object into the int pool and leaves the bool pool empty.
    Promise<int>::Create().reset();
    EXPECT_EQ(Promise<int>::PoolCount(), 1);
    EXPECT_EQ(Promise<bool>::PoolCount(), 0);
}

}  // namespace
}  // namespace vantor::core
