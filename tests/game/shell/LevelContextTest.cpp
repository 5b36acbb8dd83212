/*
 * Takes a level context through its life: loading and listener initialisation, the begin, complete
 * and fail steps with their events, spawning children, and disposal. Each test starts with one
 * RingLevel on the object "Level A"; its overrides let a test hold the begin step open and see
 * which hooks ran. Views come from the fake factory of the shared ShellTest fixture. Frames
 * advance only when a test calls Step, so work that waits for the end of a frame can be checked
 * before and after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/shell/ILevelConfig.h"
#include "game/shell/LevelContext.h"
#include "game/shell/LevelListener.h"
#include "kernel/promises/Promise.h"
#include "platform/assets/DataAsset.h"
#include "platform/core/Ref.h"
#include "ShellTestSupport.h"

namespace {

using namespace qorvane::hypercasual;
using namespace qorvane::hypercasual::views;
using shelltest::ShellTest;
using shelltest::TestView;
using vantor::core::IView;
using vantor::core::PromiseState;

struct RingConfig : platform::DataAsset, ILevelConfig {
    float cameraOffset = 0.0f;
};
// Unrelated to RingConfig, so a listener typed for one config can be placed under a level typed
// for the other.
struct OtherConfig : platform::DataAsset, ILevelConfig {};

struct RingLevel : LevelContext<RingConfig> {
    // While set, HandleBegin answers with this promise and the test decides how the step ends;
    // null falls back to the base step.
    vantor::core::PromisePtr<> beginAnswer;
    std::vector<IView*> added;
    int disposedCalls = 0;
    vantor::core::IPromisePtr<> HandleBegin() override {
        if (beginAnswer) return beginAnswer;
        return LevelContext::HandleBegin();
    }
    // Keeps the order in which the level reports its children, to compare with the order of the
    // spawn calls.
    void OnChildAdded(IView& child) override { added.push_back(&child); }
    void HandleDisposed() override { ++disposedCalls; }
};
struct OtherLevel : LevelContext<OtherConfig> {};

struct PlainListener : LevelListener {
    int inits = 0;
    void OnInit(ILevelContext&) override { ++inits; }
};
struct RingListener : LevelListenerOf<RingConfig, RingLevel> {
    int inits = 0;
    void OnInit(ILevelContext&) override { ++inits; }
};
// Its config type fits RingLevel but its context type does not, so under a RingLevel it should get
// the config and a null context.
struct WrongContextListener : LevelListenerOf<RingConfig, OtherLevel> {
    int inits = 0;
    void OnInit(ILevelContext&) override { ++inits; }
};

struct LevelContexts : ShellTest {
    // Must stay declared before level, whose initialiser uses it; members are initialised in
    // declaration order.
    platform::GameObject* root = platform::GameObject::Create("Level A");
    RingLevel* level = root->AddComponent<RingLevel>();
};

TEST_F(LevelContexts, LoadInitialisesListenersByTheirConfigAndRaisesOnLoadedOnce) {
    auto* inner = platform::GameObject::Create("Inner", &root->transform());
    auto* off = platform::GameObject::Create("Off", &root->transform());
    auto* plain = inner->AddComponent<PlainListener>();
    auto* typed = inner->AddComponent<RingListener>();
    auto* wrong = root->AddComponent<WrongContextListener>();
    auto* hidden = off->AddComponent<PlainListener>();
    // Switched off before Load, so its listener is expected to be passed over and keep inits at 0.
    off->SetActive(false);
    int loaded = 0;
    level->OnLoaded().Subscribe([&] { ++loaded; });

    auto promise = level->Load();
    ASSERT_EQ(promise->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(loaded, 1);
    ASSERT_NE(level->Config(), nullptr);  // no link: a fresh default config

    EXPECT_EQ(plain->inits, 1);
    EXPECT_EQ(typed->inits, 1);
    EXPECT_EQ(typed->Config(), level->Config());
    EXPECT_EQ(typed->Context(), level);
    EXPECT_EQ(wrong->inits, 1);
    EXPECT_EQ(wrong->Config(), level->Config());
    EXPECT_EQ(wrong->Context(), nullptr);
    EXPECT_EQ(hidden->inits, 0);

    // A listener typed for another config is initialised as a plain one: no config, no context.
    auto* otherRoot = platform::GameObject::Create("Other");
    auto* other = otherRoot->AddComponent<OtherLevel>();
    auto* mismatched = otherRoot->AddComponent<RingListener>();
    // The checks that follow need no frame step, because this load finishes within the call.
    other->Load();
    EXPECT_EQ(mismatched->inits, 1);
    EXPECT_EQ(mismatched->Config(), nullptr);
    EXPECT_EQ(mismatched->Context(), nullptr);
}

TEST_F(LevelContexts, StepsRaiseTheirEventOnlyOnSuccess) {
    int begun = 0;
    level->OnBegun().Subscribe([&] { ++begun; });
    level->beginAnswer = vantor::core::Promise<>::Create();
    // Begin must stay pending as long as the answer from HandleBegin does, and pass its rejection
    // on without raising OnBegun.
    auto begin = level->Begin();
    EXPECT_EQ(begin->CurrentState(), PromiseState::Pending);
    level->beginAnswer->Reject(platform::MakeError<platform::InvalidOperationException>("no start tile"));
    EXPECT_EQ(begin->CurrentState(), PromiseState::Rejected);
    EXPECT_EQ(begun, 0);

    // Without this, HandleBegin would hand out the same rejected promise again and the second
    // Begin would fail too.
    level->beginAnswer = nullptr;
    EXPECT_EQ(level->Begin()->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(begun, 1);
    int completed = 0, failed = 0;
    level->OnCompleted().Subscribe([&] { ++completed; });
    level->OnFailed().Subscribe([&] { ++failed; });
    level->Complete();
    level->Fail();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 1);
}

TEST_F(LevelContexts, SpawnsParentChildrenAndInitOnlyLevelChildren) {
    auto* container = platform::GameObject::Create("Container", &root->transform());
    auto* piece = level->SpawnChild<TestView>(Link("Player"));
    // The parent passed here replaces the default one, which is the level's own object.
    auto* decor = level->SpawnView<TestView>(Link("Decor"), &container->transform());
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(piece->gameObject()->transform().parent(), &root->transform());
    EXPECT_EQ(decor->gameObject()->transform().parent(), &container->transform());
    EXPECT_EQ(piece->initWith, level);
    // SpawnView leaves the view without a level, while SpawnChild passes the level to Init. Both
    // still count as children, as the next check shows.
    EXPECT_EQ(decor->initWith, nullptr);
    EXPECT_EQ(level->added, (std::vector<IView*>{piece, decor}));

    TestView* later = nullptr;
    // The factory is not slow here, so the callback has run by the time the next line reads the
    // result.
    level->SpawnChildAsync<TestView>(Link("Gift"))->Done([&](TestView* v) { later = v; });
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->initWith, level);
    // Three are piece, decor and the Gift; decor counts although it sits under another parent.
    EXPECT_EQ(level->Children().size(), 3u);
}

TEST_F(LevelContexts, MissingTemplateIsLoggedAndYieldsNull) {
    views->missing = {"Nothing"};
    bool answered = false;
    // A failed spawn is fulfilled with null instead of being rejected, so the check sits in Done
    // and callers must test the pointer.
    level->SpawnChildAsync<TestView>(Link("Nothing"))->Done([&](TestView* v) {
        answered = true;
        EXPECT_EQ(v, nullptr);
    });
    EXPECT_TRUE(answered);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "Cannot Spawn Child on Level A: invalid link: Nothing"));
    EXPECT_TRUE(level->Children().empty());
}

TEST_F(LevelContexts, DisposeReturnsChildrenThenDestroysTheLevelNextFrame) {
    auto* piece = level->SpawnChild<TestView>(Link("Player"));
    auto* gift = level->SpawnChild<TestView>(Link("Gift"));
    // Brings returns to 1. TestView ignores a return while it is not taken, so the count must
    // still be 1 after the dispose.
    gift->ReturnToPool();  // its owner gave it back already
    // From here the factory queues its loads, which keeps the next spawn unanswered until after
    // the dispose.
    views->slow = true;
    TestView* late = nullptr;
    bool lateAnswered = false;
    level->SpawnChildAsync<TestView>(Link("Gift"))->Done([&](TestView* v) {
        lateAnswered = true;
        late = v;
    });
    int beforeDispose = 0;
    level->OnBeforeDispose().Subscribe([&] { ++beforeDispose; });
    // Tells whether the level's object still exists, which the raw root pointer cannot do once the
    // object is freed.
    platform::Ref<platform::GameObject> alive(root);

    auto dispose = level->Dispose();
    EXPECT_EQ(beforeDispose, 1);
    EXPECT_EQ(level->disposedCalls, 1);
    EXPECT_EQ(piece->returns, 1);
    EXPECT_EQ(gift->returns, 1);
    EXPECT_FALSE(piece->taken);
    EXPECT_TRUE(level->Children().empty());
    // The children go back within the call, but the promise waits for the level's object to be
    // destroyed in a later frame.
    EXPECT_EQ(dispose->CurrentState(), PromiseState::Pending);
    EXPECT_TRUE(static_cast<bool>(alive));

    // A spawn that lands after the dispose goes straight back and yields null.
    views->Release();
    EXPECT_TRUE(lateAnswered);
    EXPECT_EQ(late, nullptr);
    // Player, the first Gift and the late Gift, which was only made inside Release.
    ASSERT_EQ(views->made.size(), 3u);
    EXPECT_FALSE(views->made.back()->taken);
    EXPECT_EQ(views->made.back()->gameObject()->transform().parent(), nullptr);

    Step(2);
    EXPECT_EQ(dispose->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(static_cast<bool>(alive));
}

TEST_F(LevelContexts, AChildDestroyedBeforeTheLevelIsLeftOutAndNotReturned) {
    auto* piece = level->SpawnChild<TestView>(Link("Player"));
    auto* pickup = level->SpawnChild<TestView>(Link("Pickup"));
    auto* gift = level->SpawnChild<TestView>(Link("Gift"));
    // The pickup's object goes away with its pool before the level does (freed at the frame's end).
    pickup->gameObject()->transform().SetParent(nullptr, false);
    platform::Object::Destroy(pickup->gameObject());
    Step();
    // The destroyed pickup drops out without any call on the level, and the others keep their
    // spawn order.
    EXPECT_EQ(level->Children(), (std::vector<IView*>{piece, gift}));

    level->Dispose();
    EXPECT_EQ(piece->returns, 1);
    EXPECT_EQ(gift->returns, 1);
    EXPECT_TRUE(level->Children().empty());
    // Runs the frames the dispose still needs, so the level is gone before the fixture is torn
    // down.
    Step(2);
}

}  // namespace
