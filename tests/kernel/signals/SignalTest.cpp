/*
 * Covers the ways the kernel broadcasts to listeners: a signal that remembers its last value,
 * named events, a resettable global promise, and links that forward to an event or promise asset.
 * Tests register lambdas that append to a list, trigger the source and compare the list, so both
 * delivery and order are checked. Listeners are identified by an owner address plus a number,
 * which is what duplicate checks and removal go by. The error policies differ: a signal lets a
 * listener's exception out, while an event logs it and carries on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/signals/GlobalEventLink.h"
#include "kernel/promises/GlobalPromiseLink.h"
#include "kernel/modules/ReInitializationResult.h"
#include "kernel/signals/Signal.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace vantor::core {
namespace {

using platform::ListenerKey;
using platform::LogLevel;

TEST(SignalTest, SubscribersHearEveryFireUntilTheyCameLate) {
    Signal<bool> signal;
    std::vector<std::string> heard;
    int owner = 0;
    auto early = [&](const bool& v) { heard.push_back(std::string("early:") + (v ? "T" : "F")); };
    signal.Subscribe(ListenerKey{&owner, 1}, early);
    signal.Subscribe(ListenerKey{&owner, 1}, early);  // the same listener is kept once
    signal.Fire(true);
    signal.Fire(false);
    // The signal has already fired, so this listener is given the last value, false, during
    // Subscribe and is not kept for later fires.
    signal.Subscribe([&](const bool& v) { heard.push_back(std::string("late:") + (v ? "T" : "F")); });
    signal.Fire(true);
    // The final Fire(true) reaches the early listener alone, and the double registration adds no
    // second "early" entry to any fire.
    EXPECT_EQ(heard, (std::vector<std::string>{"early:T", "early:F", "late:F", "early:T"}));
}

TEST(SignalTest, ResetKeepsListenersAndLetsNewOnesStay) {
    Signal<int> signal;
    std::vector<std::string> heard;
    signal.Subscribe([&](const int& v) { heard.push_back("old" + std::to_string(v)); });
    signal.Fire(1);
    // Reset forgets the fired state and sets the value back to 0, but the registered listener
    // stays.
    signal.Reset();
    EXPECT_FALSE(signal.IsFired());
    EXPECT_EQ(signal.LastResult(), 0);
    // After the reset the signal counts as not fired, so this listener is stored and not answered
    // at once. It misses 1 and hears 2, after the older listener.
    signal.Subscribe([&](const int& v) { heard.push_back("new" + std::to_string(v)); });
    signal.Fire(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"old1", "old2", "new2"}));
}

TEST(SignalTest, UnsubscribeRemovesByIdentity) {
    Signal<int> signal;
    int owner = 0, calls = 0;
    signal.Subscribe(ListenerKey{&owner, 7}, [&](const int&) { ++calls; });
    // Same owner but another number: this is a different key, and removing a key that was not
    // registered is allowed.
    signal.Unsubscribe(ListenerKey{&owner, 8});
    signal.Unsubscribe(ListenerKey{&owner, 7});
    signal.Fire(1);
    EXPECT_EQ(calls, 0);
}

TEST(SignalTest, AThrowingListenerStopsTheFireButTheSignalStaysFired) {
    Signal<int> signal;
    int later = 0;
    signal.Subscribe([](const int&) { throw platform::InvalidOperationException("listener"); });
    signal.Subscribe([&](const int&) { ++later; });
    // The exception leaves Fire and the listeners behind the throwing one are skipped.
    EXPECT_THROW(signal.Fire(3), platform::InvalidOperationException);
    EXPECT_EQ(later, 0);
    // State and value are stored although a listener failed, so someone who subscribes later still
    // gets 3.
    EXPECT_TRUE(signal.IsFired());
    EXPECT_EQ(signal.LastResult(), 3);
}

TEST(SignalTest, PreFiredAnswersEverySubscriberAtOnce) {
    auto signal = Signal<ReInitializationResult>::PreFired(ReInitializationResult::None);
    std::vector<ReInitializationResult> heard;
    signal->Subscribe([&](const ReInitializationResult& r) { heard.push_back(r); });
    signal->Subscribe([&](const ReInitializationResult& r) { heard.push_back(r); });
    EXPECT_EQ(heard, (std::vector<ReInitializationResult>{ReInitializationResult::None, ReInitializationResult::None}));
    // Both subscribers were answered during Subscribe, so neither is held.
    EXPECT_EQ(signal->ListenerCount(), 0);
}

class GlobalEventTest : public ::testing::Test {
protected:
    platform::ScopedLogCapture log;
    // Its address serves as the owner part of the listener keys; the value is not used.
    int owner = 0;
    std::vector<std::string> heard;
};

TEST_F(GlobalEventTest, PlainAndWithArgumentsListenersAreSeparate) {
    GlobalEvent event("LevelCompleted");
    auto args = std::make_shared<EventArguments>();
    event.AddListener(GlobalEventHandler{{&owner, 1}, [&] { heard.push_back("plain"); }});
    event.AddListener(GlobalEventWithArgsHandler{{&owner, 2}, [&](const std::shared_ptr<EventArguments>& a) {
                                                     // Compares pointers, so the listener must receive
                                                     // the very object given to Invoke and not a copy of
                                                     // it.
                                                     heard.push_back(a == args ? "args" : "wrong");
                                                 }});
    // Each form of Invoke reaches its own kind of listener: this call skips the one with
    // arguments, and Invoke(args) skips the plain one.
    event.Invoke();
    EXPECT_EQ(heard, std::vector<std::string>{"plain"});
    event.Invoke(args);
    EXPECT_EQ(heard, (std::vector<std::string>{"plain", "args"}));
}

TEST_F(GlobalEventTest, AThrowingListenerIsLoggedAndTheNextStillRuns) {
    GlobalEvent event("BeginLevel");
    event.AddListener(GlobalEventHandler{{&owner, 1}, [] { throw platform::InvalidOperationException("bad listener"); }});
    event.AddListener(GlobalEventHandler{{&owner, 2}, [&] { heard.push_back("second"); }});
    event.Invoke();
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
    // The entry names the event and the handler type, with the listener's message after the line
    // break.
    EXPECT_EQ(log->Messages(LogLevel::Error),
              std::vector<std::string>{
                  "Exception thrown while trying to invoke BeginLevel event on Vantor.Core.GlobalEventHandler:\n bad listener"});
}

TEST_F(GlobalEventTest, ListenersAreHeldOnceAndRemovedByIdentity) {
    GlobalEvent event("E");
    GlobalEventHandler handler{{&owner, 1}, [&] { heard.push_back("h"); }};
    event.AddListener(handler);
    // The key is already present, so the second add changes nothing and Invoke adds one entry.
    event.AddListener(handler);
    event.Invoke();
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(event.RemoveListener(handler));
    // The first removal took the one stored copy; the false result says that nothing was left to
    // remove.
    EXPECT_FALSE(event.RemoveListener(handler));
    // Added again so that RemoveAllListeners has a listener of each kind to drop.
    event.AddListener(handler);
    event.AddListener(GlobalEventWithArgsHandler{{&owner, 3}, [&](const std::shared_ptr<EventArguments>&) {
                                                     heard.push_back("a");
                                                 }});
    event.RemoveAllListeners();
    event.Invoke();
    // Passing nullptr selects the form with arguments, so both kinds are checked. The count of 1
    // is left over from the first Invoke.
    event.Invoke(nullptr);
    EXPECT_EQ(heard.size(), 1u);
}

// A link as the asset layer will hand it over: an address and, when loaded, the asset.
template <typename Base, typename Asset>
class FakeLink : public Base {
public:
    FakeLink(std::string path, std::shared_ptr<Asset> asset) : path_(std::move(path)), asset_(std::move(asset)) {}
    // Emptiness depends on the path text "null" alone, not on whether there is an asset.
    bool IsEmpty() const override { return path_ == "null"; }
    // Null here with any other path stands for an asset that is not loaded, which the links treat
    // differently from an empty link.
    std::shared_ptr<Asset> Value() const override { return asset_; }
    std::string GetPath() const override { return path_; }

private:
    std::string path_;
    std::shared_ptr<Asset> asset_;
};
using EventLink = FakeLink<GlobalEventLink, GlobalEvent>;
using PromiseLink = FakeLink<GlobalPromiseLink, GlobalPromise>;

TEST_F(GlobalEventTest, LinksForwardIgnoreWhenEmptyAndComplainWhenMissing) {
    auto asset = std::make_shared<GlobalEvent>("Ready");
    EventLink loaded("Events/Ready", asset);
    loaded.AddListener(GlobalEventHandler{{&owner, 1}, [&] { heard.push_back("ready"); }});
    loaded.Invoke();
    EXPECT_EQ(heard, std::vector<std::string>{"ready"});
    // Removal compares keys, so a handler without a callback is enough to find the stored one.
    EXPECT_TRUE(loaded.RemoveListener(GlobalEventHandler{{&owner, 1}, nullptr}));

    // The asset is present on purpose: the calls below must do nothing because of the path,
    // without touching the asset and without logging.
    EventLink empty("null", asset);
    empty.AddListener(GlobalEventHandler{{&owner, 2}, [&] { heard.push_back("empty"); }});
    empty.Invoke();
    EXPECT_FALSE(empty.RemoveListener(GlobalEventHandler{{&owner, 2}, nullptr}));
    EXPECT_TRUE(log->Entries().empty());

    EventLink missing("Events/Gone", nullptr);
    // Each call on a missing event is paired with the exact error it must log; none of them
    // throws. Both forms of Invoke share one message.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { missing.Invoke(); }, "Cannot invoke event: Events/Gone"},
        {[&] { missing.Invoke(nullptr); }, "Cannot invoke event: Events/Gone"},
        {[&] { missing.AddListener(GlobalEventHandler{{&owner, 3}, [] {}}); }, "Cannot add listener to event: Events/Gone"},
        {[&] { EXPECT_FALSE(missing.RemoveListener(GlobalEventHandler{{&owner, 3}, nullptr})); },
         "Cannot remove listener to event: Events/Gone"},
        {[&] { missing.RemoveAllListeners(); }, "Cannot remove all listeners: Events/Gone"},
    };
    for (const auto& [call, expected] : cases) {
        // Without clearing, the entries of earlier cases would add up and the comparison with a
        // single message would fail.
        log->Clear();
        call();
        EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{expected});
    }
}

TEST(GlobalPromiseTest, SettlesOnceSilentlyAndRearmsOnReset) {
    platform::ScopedLogCapture log;
    GlobalPromise asset;
    std::vector<std::string> heard;
    asset.Then([&] { heard.push_back("before reset"); });
    asset.Resolve();
    // Unlike a typed promise, the global one ignores the repeated resolve, the late reject and the
    // late progress without logging anything.
    asset.Resolve();
    asset.Reject(nullptr);
    asset.ReportProgress(1.0f);
    EXPECT_TRUE(log->Entries().empty());
    EXPECT_EQ(asset.State(), PromiseState::Resolved);
    // Callbacks that were already served do not survive the reset: the second Resolve adds "after
    // reset" and does not repeat "before reset".
    asset.ResetPromise();
    EXPECT_EQ(asset.State(), PromiseState::Pending);
    asset.Always([&] { heard.push_back("after reset"); });
    asset.Resolve();
    EXPECT_EQ(heard, (std::vector<std::string>{"before reset", "after reset"}));
}

TEST(GlobalPromiseTest, ThenIntoAPromiseAnswersThatPromise) {
    GlobalPromise asset;
    asset.Resolve();
    auto target = Promise<>::Create();
    // The asset is resolved already, so the given promise settles inside this call and is handed
    // back as the answer.
    auto answer = asset.Then(target);
    EXPECT_EQ(answer.get(), target.get());
    EXPECT_EQ(target->CurrentState(), PromiseState::Resolved);

    // The callback form answers the asset's own promise and reports failures.
    GlobalPromise failing;
    std::exception_ptr seen;
    auto own = failing.Then([] {}, [&](const std::exception_ptr& e) { seen = e; });
    auto e = platform::MakeError<platform::TimeoutException>("t");
    failing.Reject(e);
    // The callback gets the same exception object that was passed to Reject, not a new one made
    // from it.
    EXPECT_EQ(seen, e);
    EXPECT_EQ(own->CurrentState(), PromiseState::Rejected);
    // An empty callback is refused with an exception when it is registered, even though this
    // promise was rejected and would not have run it.
    EXPECT_THROW(failing.Then(Action()), platform::ArgumentException);
}

TEST(GlobalPromiseTest, LinkForwardsAndRefusesAnAssetThatIsNotLoaded) {
    auto asset = std::make_shared<GlobalPromise>();
    PromiseLink link("Promises/Intro", asset);
    link.Resolve();
    EXPECT_EQ(asset->State(), PromiseState::Resolved);
    PromiseLink missing("Promises/Gone", nullptr);
    // A promise link throws when its asset is missing, where an event link logs an error and
    // returns.
    EXPECT_THROW(missing.Resolve(), platform::NullReferenceException);
}

}  // namespace
}  // namespace vantor::core
