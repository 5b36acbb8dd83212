/*
 * Checks how handler chains are collected from an object tree and then run one handler at a time.
 * Collect gathers the handlers of one interface and sorts them by priority; Run starts each one
 * after the one before it has settled. TestHandler writes its name to a list shared through a
 * global pointer and answers as its settle and throws fields say, so the tests can compare the
 * exact call order. Its fields must be set before the chain reaches it, because Handle reads them
 * when called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/shell/GameLoopHandlerChain.h"
#include "game/shell/IBeginLevelHandler.h"
#include "game/shell/ICompleteLevelHandler.h"
#include "game/shell/IEndLevelHandler.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace {

using namespace qorvane::hypercasual;
using vantor::core::Promise;
using vantor::core::PromisePtr;
using vantor::core::PromiseState;

// Points to the running test's list. The fixture sets it and clears it again, so a handler called
// outside a test records nothing.
std::vector<std::string>* g_calls = nullptr;

// A handler that records its call and answers with a promise the test settles.
struct TestHandler : platform::Component, IBeginLevelHandler, IEndLevelHandler {
    TestHandler(std::string n, int p) : name(std::move(n)), priority(p) {}
    int Priority() const override { return priority; }
    vantor::core::IPromisePtr<> Handle() override {
        // Recorded before the throw, so a handler that breaks still shows up in the call order;
        // its pending promise then stays unset.
        if (g_calls) g_calls->push_back(name);
        if (throws) throw platform::InvalidOperationException("handler broke");
        // Made anew for each call; a test settles the latest one through this field.
        pending = Promise<>::Create();
        if (settle == 1) pending->Resolve();
        if (settle == 2) pending->Reject(platform::MakeError<platform::Exception>("handler failed"));
        return pending;
    }
    std::string name;
    int priority;
    int settle = 1;  // 0 pending, 1 resolved, 2 rejected
    bool throws = false;
    PromisePtr<> pending;
};

// Belongs to the complete chain alone, which shows that Collect filters by interface.
struct OnlyComplete : platform::Component, ICompleteLevelHandler {
    int Priority() const override { return 7; }
    vantor::core::IPromisePtr<> Handle() override { return Promise<>::Resolved(); }
};

struct Chains : ::testing::Test {
    platform::Runtime runtime;
    platform::ScopedLogCapture log;
    std::vector<std::string> calls;
    platform::GameObject* root = nullptr;

    Chains() {
        g_calls = &calls;
        // Created in the body, when the runtime member already exists.
        root = platform::GameObject::Create("Shell");
    }
    ~Chains() override { g_calls = nullptr; }

    TestHandler* Add(platform::GameObject* on, std::string name, int priority) {
        return on->AddComponent<TestHandler>(std::move(name), priority);
    }
};

TEST_F(Chains, CollectsActiveDescendantsInHierarchyOrderSortedByDescendingPriority) {
    auto* child = platform::GameObject::Create("A", &root->transform());
    auto* grandChild = platform::GameObject::Create("A1", &child->transform());
    auto* off = platform::GameObject::Create("Off", &root->transform());
    Add(root, "root-1", 1);
    Add(child, "a-5", 5);
    Add(grandChild, "a1-1", 1);
    Add(off, "off-9", 9);
    // The largest 32-bit int, added last but expected first, so the order of adding does not
    // decide.
    Add(root, "root-max", 2147483647);
    // With priority 9 it would come second, between root-max and a-5, if inactive objects were
    // collected.
    off->SetActive(false);
    root->AddComponent<OnlyComplete>();

    auto begin = GameLoopHandlerChain::Collect<IBeginLevelHandler>(*root);
    std::vector<std::string> names;
    for (const auto& h : begin) names.push_back(dynamic_cast<TestHandler*>(h.Get())->name);
    // Equal priorities keep the walk order: the root's own component before its descendant's.
    EXPECT_EQ(names, (std::vector<std::string>{"root-max", "a-5", "root-1", "a1-1"}));

    // The same components sit in the end chain too; the complete chain holds only its own marker.
    EXPECT_EQ(GameLoopHandlerChain::Collect<IEndLevelHandler>(*root).size(), 4u);
    auto complete = GameLoopHandlerChain::Collect<ICompleteLevelHandler>(*root);
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0]->Priority(), 7);
}

TEST_F(Chains, RunsOneAfterAnotherAndNeverRejects) {
    auto* first = Add(root, "first", 3);
    auto* second = Add(root, "second", 2);
    auto* third = Add(root, "third", 1);
    // Holds the chain at its first handler, so the test can see that the second has not started.
    first->settle = 0;
    second->settle = 2;
    third->throws = true;
    auto* last = Add(root, "last", 0);
    last->settle = 0;

    auto result = GameLoopHandlerChain::Run(GameLoopHandlerChain::Collect<IBeginLevelHandler>(*root));
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(result->CurrentState(), PromiseState::Pending);

    // A rejection and a throw both go on to the next handler.
    first->pending->Reject(platform::MakeError<platform::Exception>("first failed"));
    // This single rejection carries the chain on: second rejects at once, third throws, and last
    // is started and left pending.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third", "last"}));
    EXPECT_TRUE(log->Contains(platform::LogLevel::Exception, "handler broke"));
    EXPECT_EQ(result->CurrentState(), PromiseState::Pending);

    // The chain resolves although three of its four handlers failed; failures are not passed to
    // the caller.
    last->pending->Resolve();
    EXPECT_EQ(result->CurrentState(), PromiseState::Resolved);
}

TEST_F(Chains, AHandlerDestroyedAfterTheCollectionIsSkipped) {
    auto* first = Add(root, "first", 3);
    auto* gone = Add(root, "gone", 2);
    auto* holder = platform::GameObject::Create("Holder", &root->transform());
    auto* later = Add(holder, "later", 1);
    Add(root, "last", 0);
    first->settle = 0;
    // Collected before anything is destroyed. The entries follow their components, and one whose
    // component is gone tests false.
    const auto chain = GameLoopHandlerChain::Collect<IBeginLevelHandler>(*root);
    ASSERT_EQ(chain.size(), 4u);

    // One handler goes before the chain runs, another (with its object) while the first is pending;
    // both are freed by the end of the frame.
    platform::Object::Destroy(gone);
    // Completes the destruction of "gone" before Run starts, so the chain already holds a dead
    // entry.
    runtime.Step(1.0f / 60.0f);
    auto result = GameLoopHandlerChain::Run(chain);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // Destroys the object and not just the handler, while the chain is waiting on "first".
    platform::Object::Destroy(holder);
    runtime.Step(1.0f / 60.0f);
    // Priorities 3, 2, 1 and 0 give the order first, gone, later, last, so index 2 is "later". A
    // destroyed handler keeps its slot.
    EXPECT_FALSE(static_cast<bool>(chain[2]));
    (void)later;

    // The chain steps over two dead entries in a row and reaches "last" within this call.
    first->pending->Resolve();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(result->CurrentState(), PromiseState::Resolved);
}

TEST_F(Chains, EmptyChainResolvesAtOnce) {
    // With nothing to wait for, the result is resolved on return and no frame has to pass.
    auto result = GameLoopHandlerChain::Run({});
    EXPECT_EQ(result->CurrentState(), PromiseState::Resolved);
}

}  // namespace
