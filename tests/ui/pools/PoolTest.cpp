// Pools: creation path, LIFO reuse, warm-up (now and over frames), returns, disposal, the
// registry, typed takes that do not leak, pooled views and their parents, PopText and Effect.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "kernel/promises/Promise.h"
#include "kernel/app/App.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Time.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/adapters/RichTextWrapper.h"
#include "assets/views/ViewFactory.h"
#include "assets/views/ViewPool.h"
#include "assets/views/ViewPools.h"
#include "ui/pools/BasePooled.h"
#include "ui/pools/BehaviourPool.h"
#include "ui/pools/Effect.h"
#include "ui/pools/Pool.h"
#include "ui/pools/PopText.h"
#include "ui/pools/SimplePool.h"
#include "ui/pools/View.h"
#include "platform/render/RenderTypes.h"

using namespace vantor::core;
using platform::GameObject;
using platform::LogLevel;
using uitest::UiTest;

namespace {

// Writes each pool callback with the item's number into a list shared by the items, so a test can
// compare the order of calls across several of them. The list is not owned and must outlive the
// item.
struct Recorder : BasePooled {
    explicit Recorder(std::vector<std::string>* log, int number = 0) : calls(log), id(number) {}
    void Init(IPool& p) override {
        calls->push_back("Init " + std::to_string(id));
        // The recorder has no ReturnToPool of its own, so that comes from the base, and this call
        // is what hands the base its pool.
        BasePooled::Init(p);
    }
    void OnTakenFromPool() override { calls->push_back("Taken " + std::to_string(id)); }
    void OnReturnedToPool() override { calls->push_back("Returned " + std::to_string(id)); }
    void Dispose() override {
        calls->push_back("Dispose " + std::to_string(id));
        // Thrown after the entry is written, so a failing item still shows up in the list of
        // calls.
        if (throwOnDispose) throw std::runtime_error("broken item");
    }
    std::vector<std::string>* calls;
    int id;
    bool throwOnDispose = false;
};
// A type the recorder factories never make. A plain Recorder cannot be cast to it, which makes it
// the wrong type to ask for in typed takes.
struct OtherRecorder : Recorder {
    using Recorder::Recorder;
};

struct TestView : View {
    int inits = 0;
    int processed = 0;
    void OnInit() override { ++inits; }
    void Process(float) override { ++processed; }
};

class Pools : public UiTest {
protected:
    std::vector<std::string> calls;
    int made = 0;
    // Shares ownership of every item made, so raw pointers from Take stay valid in a test even
    // when the pool lets an item go. Numbers start at 1, so item n is items[n - 1].
    std::vector<std::shared_ptr<Recorder>> items;

    std::shared_ptr<Pool> RecorderPool() {
        return Pool::Create([this]() -> std::shared_ptr<IPooled> {
            auto item = std::make_shared<Recorder>(&calls, ++made);
            items.push_back(item);
            return item;
        });
    }
};

TEST_F(Pools, TakeOnAnEmptyPoolCreatesOneItemThroughItsReturn) {
    auto pool = RecorderPool();
    IPooled* item = pool->Take();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(made, 1);
    // A new item first goes through a return, which makes it idle, and is then taken like any
    // other. Items therefore see Returned once before their first Taken.
    EXPECT_EQ(calls, (std::vector<std::string>{"Init 1", "Returned 1", "Taken 1"}));
    EXPECT_TRUE(item->Active());
    EXPECT_EQ(pool->ActiveCount(), 1);
    // Capacity counts idle items only, so it is 0 while the single item is out.
    EXPECT_EQ(pool->CurrentCapacity(), 0);
}

TEST_F(Pools, IdleItemsComeBackLastReturnedFirstAndTheSecondReturnIsIgnored) {
    auto pool = RecorderPool();
    IPooled* a = pool->Take();
    IPooled* b = pool->Take();
    a->ReturnToPool();
    b->ReturnToPool();
    EXPECT_EQ(pool->CurrentCapacity(), 2);
    // Neither way of returning may add an idle item again. If they did, capacity would reach 4 and
    // later takes would hand the same item to two users.
    b->ReturnToPool();  // idle already
    pool->Return(a);
    EXPECT_EQ(pool->CurrentCapacity(), 2);
    EXPECT_EQ(pool->Take(), b);
    EXPECT_EQ(pool->Take(), a);
    EXPECT_EQ(made, 2);
}

TEST_F(Pools, TakenItemsFollowAPlainModelOfTakeOrderThroughManyReturns) {
    // Enough returns to sweep the emptied slots several times, with items taken again between them.
    auto pool = RecorderPool();
    std::vector<IPooled*> model;  // taken items in take order
    std::vector<IPooled*> idle;   // last returned first
    // The fixed seed repeats the same sequence on each run, so a failing step number can be
    // reproduced.
    std::mt19937 random(7);
    for (int step = 0; step < 4000; ++step) {
        // Takes have a 60 percent chance in the first half, a gain of about 0.2 items a step, or
        // some 400 taken by step 2000. After that 35 percent loses about 0.3 a step, which drains
        // the pool again. With nothing taken, a take is forced.
        bool take = model.empty() || (random() % 100) < (step < 2000 ? 60u : 35u);
        if (take) {
            IPooled* item = pool->Take();
            ASSERT_NE(item, nullptr);
            // With no idle item the pool has to create one, and there is no earlier pointer to
            // compare it with.
            if (!idle.empty()) {
                ASSERT_EQ(item, idle.back()) << "step " << step;
                idle.pop_back();
            }
            model.push_back(item);
        } else {
            // Picking any position, not just an end, empties slots in the middle of the take
            // order, which is where keeping that order is hardest.
            size_t at = random() % model.size();
            IPooled* item = model[at];
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            item->ReturnToPool();
            idle.push_back(item);
            item->ReturnToPool();  // a second return is ignored
        }
        ASSERT_EQ(pool->ActiveCount(), static_cast<int>(model.size())) << "step " << step;
        ASSERT_EQ(pool->CurrentCapacity(), static_cast<int>(idle.size())) << "step " << step;
        // Counts are checked at each step, the full order only at steps 0, 97, 194 and so on. The
        // walk and the typed list must both give the model's take order.
        if (step % 97 == 0) {
            std::vector<IPooled*> walked;
            pool->ForEachActiveItem([&](IPooled* item) { walked.push_back(item); });
            ASSERT_EQ(walked, model) << "step " << step;
            std::vector<Recorder*> typed = pool->GetActiveItems<Recorder>();
            ASSERT_EQ(std::vector<IPooled*>(typed.begin(), typed.end()), model) << "step " << step;
        }
    }
}

TEST_F(Pools, WarmUpCreatesIdleItemsAndZeroCreatesNone) {
    auto pool = RecorderPool();
    pool->WarmUp(0);
    // A negative count behaves like zero: nothing is made and nothing fails.
    pool->WarmUp(-2);
    EXPECT_EQ(made, 0);
    pool->WarmUp(3);
    EXPECT_EQ(pool->CurrentCapacity(), 3);
    EXPECT_EQ(pool->ActiveCount(), 0);
    EXPECT_EQ(made, 3);
}

TEST_F(Pools, WarmUpOverFramesMakesOneItemPerFrameAndResolvesAfterTheLast) {
    auto pool = RecorderPool();
    auto promise = pool->WarmUpAsync(3);
    std::vector<int> capacity;
    std::vector<bool> resolved;
    for (int i = 0; i < 5; ++i) {
        Step(0.1f);
        capacity.push_back(pool->CurrentCapacity());
        resolved.push_back(promise->CurrentState() == PromiseState::Resolved);
    }
    // After the third step all three items are there, but the promise is still pending; it
    // resolves in the fourth. Code that waits on it therefore continues one frame after the last
    // item is made.
    EXPECT_EQ(capacity, (std::vector<int>{1, 2, 3, 3, 3}));
    EXPECT_EQ(resolved, (std::vector<bool>{false, false, false, true, true}));
}

TEST_F(Pools, TypedTakeOfAnotherTypeGivesNothingAndLeavesNothingTaken) {
    auto pool = RecorderPool();
    // The pool makes an item, finds it is the wrong type and puts it back: none active, one idle,
    // one error. The Recorder take below reuses that item, so the number made stays at 1.
    EXPECT_EQ(pool->Take<OtherRecorder>(), nullptr);
    EXPECT_EQ(pool->ActiveCount(), 0);
    EXPECT_EQ(pool->CurrentCapacity(), 1);
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    EXPECT_NE(pool->Take<Recorder>(), nullptr);
    EXPECT_EQ(made, 1);
    // Listing is stricter than taking: one active item of another type makes it throw, where the
    // typed take logs and returns null.
    EXPECT_THROW(pool->GetActiveItems<OtherRecorder>(), platform::InvalidCastException);
    EXPECT_EQ(pool->GetActiveItems<Recorder>().size(), 1u);
}

TEST_F(Pools, DisposeReachesOnlyIdleItemsAndSkipsAFailingOne) {
    auto pool = RecorderPool();
    pool->WarmUp(3);
    // Warm-up made items 1, 2 and 3, and the last one to become idle is handed out first. That
    // leaves 1 and 2 idle, with 1 set to throw.
    IPooled* taken = pool->Take();  // item 3
    items[0]->throwOnDispose = true;
    calls.clear();
    pool->Dispose();
    // Item 1 throws and item 2 is still disposed. Item 3 is out, so it gets no call.
    EXPECT_EQ(calls, (std::vector<std::string>{"Dispose 1", "Dispose 2"}));
    EXPECT_EQ(pool->CurrentCapacity(), 0);
    EXPECT_EQ(pool->ActiveCount(), 1);
    // The pool still works after Dispose: an item that was out at the time can come back and
    // becomes idle as usual.
    taken->ReturnToPool();
    EXPECT_EQ(pool->CurrentCapacity(), 1);
}

TEST_F(Pools, RegistryListsPoolsUntilDisposeAll) {
    auto first = RecorderPool();
    auto second = RecorderPool();
    // The registry has to be empty when the test starts, since the count is exact. An index is the
    // place in creation order, so 1 is the second pool.
    EXPECT_EQ(Pool::PoolsCount(), 2);
    EXPECT_EQ(Pool::GetPool(1), second);
    EXPECT_THROW(Pool::GetPool(2), platform::IndexOutOfRangeException);
    EXPECT_THROW(Pool::GetPool(-1), platform::IndexOutOfRangeException);
    first->WarmUp(1);
    second->WarmUp(1);
    // The first pool was warmed first, so items[0] is in it and the failure comes before the
    // second pool's turn.
    items[0]->throwOnDispose = true;
    Pool::DisposeAllPools();
    EXPECT_EQ(Pool::PoolsCount(), 0);
    EXPECT_EQ(second->CurrentCapacity(), 0);  // the second pool was disposed after the first failed item
}

TEST_F(Pools, TheAppsUnloadDisposesEveryPool) {
    auto& environment = App::Environment();
    // The environment is reached by reference and outlives the test. The old hook is put back at
    // the end, because the one set below refers to a local variable.
    const auto saved = environment.disposeAllPools;
    int before = 0;
    environment.disposeAllPools = [&] { ++before; };
    // Installing comes after the counting hook is set, so it has something to wrap. The later call
    // must both clear the pools and run the earlier hook exactly once.
    Pool::InstallIntoApp();
    auto pool = RecorderPool();
    pool->WarmUp(2);
    environment.disposeAllPools();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(Pool::PoolsCount(), 0);
    EXPECT_EQ(pool->CurrentCapacity(), 0);
    environment.disposeAllPools = saved;
}

class Views : public UiTest {
protected:
    GameObject* home = GameObject::Create("Home");
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    std::shared_ptr<Pool> pool = Pool::Create([this]() -> std::shared_ptr<IPooled> {
        // The parent given at creation is the one a view goes back to when it is returned,
        // wherever it was moved in between.
        GameObject* go = GameObject::Create("View", &home->transform());
        return Pool::Share(go->AddComponent<TestView>());
    });
};

TEST_F(Views, ReturnAllDeactivatesAndReparentsEveryTakenView) {
    std::vector<TestView*> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(pool->Take<TestView>());
    for (TestView* v : taken) {
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->gameObject()->activeSelf());
        EXPECT_TRUE(v->Active());
        EXPECT_EQ(v->inits, 1);
        // Moved away so that the return has something to undo; a view left under its first parent
        // would pass the check below without any reparenting.
        v->transform().SetParent(&elsewhere->transform());
    }
    pool->ReturnAll();
    EXPECT_EQ(pool->CurrentCapacity(), 3);
    EXPECT_EQ(pool->ActiveCount(), 0);
    for (TestView* v : taken) {
        EXPECT_FALSE(v->gameObject()->activeSelf());
        EXPECT_FALSE(v->Active());
        EXPECT_EQ(v->transform().parent(), &home->transform());
    }
}

TEST_F(Views, ActiveFollowsTheObjectAndDisposeOfATakenViewLeavesItInTheScene) {
    TestView* view = pool->Take<TestView>();
    // Switches the object off behind the pool's back. Active follows the object's state, while the
    // pool goes on counting the view as taken, as the last check shows.
    view->gameObject()->SetActive(false);
    EXPECT_FALSE(view->Active());
    view->gameObject()->SetActive(true);
    EXPECT_TRUE(view->Active());
    pool->Dispose();
    EXPECT_TRUE(platform::Object::IsAlive(view->gameObject()));
    EXPECT_EQ(pool->ActiveCount(), 1);
}

TEST_F(Views, ADestroyedViewIsForgottenAndNeverHandedOutAgain) {
    TestView* idle = pool->Take<TestView>();
    // The first view is still out, so this makes a second one. One is then returned, so that
    // destruction is tried on an idle view and on a taken view together.
    TestView* taken = pool->Take<TestView>();
    idle->ReturnToPool();
    // A Ref can tell that its object is gone. The raw pointers must not be used once the step
    // below has run.
    platform::Ref<TestView> idleRef(idle);
    platform::Object::Destroy(idle->gameObject());
    platform::Object::Destroy(taken->gameObject());
    // Destroy only marks the objects; they go at the end of the frame, so the counts are read
    // after a step.
    Step(0.1f);
    EXPECT_EQ(pool->ActiveCount(), 0);
    EXPECT_EQ(pool->CurrentCapacity(), 0);
    TestView* fresh = pool->Take<TestView>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(platform::Object::IsAlive(fresh));
    EXPECT_FALSE(idleRef);
}

TEST_F(Views, DisposeDestroysTheViewOnceAndTellsThePool) {
    TestView* view = pool->Take<TestView>();
    platform::Ref<TestView> ref(view);
    view->Dispose();
    view->Dispose();  // pending already: nothing more
    // The pool drops the view at once, before the object itself is gone. The Ref turns empty only
    // after the step.
    EXPECT_EQ(pool->ActiveCount(), 0);
    Step(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(Views, TheViewFactoryContractWorksOverTheSamePool) {
    // The same pool object seen through the view factory's interface, so takes and returns made
    // here change the counts of the Pool itself.
    IViewPool& viewPool = *pool;
    IView* view = viewPool.TakeView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(viewPool.IsActive(view));
    EXPECT_EQ(viewPool.ActiveItems().size(), 1u);
    view->ReturnToPool();
    EXPECT_FALSE(viewPool.IsActive(view));
    EXPECT_EQ(viewPool.CurrentCapacity(), 1);
}

TEST_F(Views, ViewsAlsoWorkInTheViewFactorysOwnPool) {
    // ViewPool is a separate pool class with its own registry. The test shows that a View keeps
    // the same rules there: one init, activated on take, deactivated and moved home on return.
    auto factoryPool = ViewPool::Create([this]() -> IView* {
        return GameObject::Create("FactoryView", &home->transform())->AddComponent<TestView>();
    });
    auto* view = dynamic_cast<TestView*>(factoryPool->TakeView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->inits, 1);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    view->transform().SetParent(&elsewhere->transform());
    view->ReturnToPool();
    EXPECT_FALSE(factoryPool->IsActive(view));
    EXPECT_EQ(factoryPool->CurrentCapacity(), 1);
    EXPECT_EQ(view->transform().parent(), &home->transform());
    EXPECT_FALSE(view->gameObject()->activeSelf());
    // The registry of view pools is static, so it is emptied here; a later test expects to find it
    // empty.
    ViewPool::DisposeAllPools();
}

TEST_F(Views, AViewDestroyedWithItsParentLeavesTheViewFactorysPool) {
    auto factoryPool = ViewPool::Create([this]() -> IView* {
        return GameObject::Create("FactoryView", &home->transform())->AddComponent<TestView>();
    });
    auto* view = dynamic_cast<TestView*>(factoryPool->TakeView());
    ASSERT_NE(view, nullptr);
    GameObject* level = GameObject::Create("Level");
    // Destroying the level takes the view along without any return or Dispose call from the test,
    // so the pool has to notice the loss by itself.
    view->transform().SetParent(&level->transform());
    platform::Object::Destroy(level);
    Step(0.1f);
    // The dead view is neither stepped nor handed out again.
    EXPECT_TRUE(factoryPool->ActiveItems().empty());
    EXPECT_EQ(factoryPool->CurrentCapacity(), 0);
    auto* fresh = dynamic_cast<TestView*>(factoryPool->TakeView());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(platform::Object::IsAlive(fresh));
    // Disposing the pool first leaves its views without a pool to call back.
    ViewPool::DisposeAllPools();
    Step(0.1f);
}

// A view that is no pooled item: the framework's pools cannot keep it.
struct BareView : platform::Component, IView {
    void Init(IViewPool&) override {}
    void TakeFromPool() override {}
    void ReturnToPool() override {}
    void Process(float) override {}
    // Gives the pool a way to reach the object, although the component itself does nothing when
    // taken or returned.
    platform::GameObject* GetRoot() override { return gameObject(); }
};

TEST_F(Views, OnceInstalledTheViewFactoryMakesStepsAndDisposesItsPoolsInTheFrameworkRegistry) {
    // Starts from an empty registry, so that the pool created below is number 0 and the count is
    // exactly 1.
    Pool::ResetRegistryForTests();
    Pool::InstallIntoViewFactory();
    ASSERT_TRUE(ViewPools::Installed());
    auto factoryPool = ViewPools::Create([this]() -> IView* {
        return GameObject::Create("FactoryView", &home->transform())->AddComponent<TestView>();
    });
    ASSERT_EQ(Pool::PoolsCount(), 1);
    // What ViewPools hands out is the registered Pool itself, seen through another interface. The
    // view factory's own registry stays empty because creation now goes elsewhere.
    EXPECT_EQ(std::static_pointer_cast<IViewPool>(Pool::GetPool(0)), factoryPool);
    ASSERT_EQ(ViewPools::List().size(), 1u);
    EXPECT_TRUE(ViewPool::Pools().empty());

    auto* taken = dynamic_cast<TestView*>(factoryPool->TakeView());
    // Both are taken before one is returned; with a return in between, the second take would give
    // the same view again.
    auto* idle = dynamic_cast<TestView*>(factoryPool->TakeView());
    ASSERT_TRUE(taken && idle);
    EXPECT_EQ(taken->inits, 1);
    idle->ReturnToPool();
    EXPECT_EQ(factoryPool->CurrentCapacity(), 1);
    // The factory's frame step reaches the taken view only.
    auto* factory = GameObject::Create("ViewFactory")->AddComponent<ViewFactory>();
    factory->Update();
    EXPECT_EQ(taken->processed, 1);
    EXPECT_EQ(idle->processed, 0);

    auto bare = ViewPools::Create([]() -> IView* { return GameObject::Create("Bare")->AddComponent<BareView>(); });
    // The view is refused because it is no pooled item, so the pool gets nothing from its factory.
    // That gives the two errors below in this order and a null result.
    EXPECT_EQ(bare->TakeView(), nullptr);
    EXPECT_EQ(log->Messages(LogLevel::Error),
              (std::vector<std::string>{"A view made for the view factory is not a pooled component",
                                        "Pool factory gave no item"}));
    Step(0.1f);
    // The refused view's object is destroyed as well and does not stay behind in the scene.
    EXPECT_EQ(runtime.world().FindObjectsOfType<BareView>().size(), 0u);

    platform::Ref<TestView> idleView(idle), takenView(taken);
    ViewPools::DisposeAll();
    EXPECT_EQ(Pool::PoolsCount(), 0);
    Step(0.1f);  // destruction takes effect at the end of the frame
    EXPECT_EQ(idleView.Get(), nullptr);  // idle views are disposed, taken ones stay
    EXPECT_EQ(takenView.Get(), taken);
    // Installation is static state, so it is undone here; otherwise later tests would create their
    // view pools in the framework's registry.
    ViewPools::Reset();
    EXPECT_FALSE(ViewPools::Installed());
}

TEST_F(Pools, SimplePoolRaisesReturnsAndRefusesToHandOneItemOutTwice) {
    int madeCount = 0;
    auto pool = std::make_shared<SimplePool<Recorder>>([&] { return std::make_shared<Recorder>(&calls, ++madeCount); });
    std::vector<int> returned;
    pool->OnItemReturnedToPool.Subscribe([&](Recorder* r) { returned.push_back(r->id); });
    Recorder* a = pool->Take();
    EXPECT_EQ(calls, (std::vector<std::string>{"Init 1", "Returned 1", "Taken 1"}));
    // Creation passes through a return here too, so subscribers hear of an item before anyone has
    // used it.
    EXPECT_EQ(returned, (std::vector<int>{1}));
    a->ReturnToPool();
    a->ReturnToPool();
    EXPECT_EQ(pool->CurrentCapacity(), 1);
    // Item 1 was returned twice but is idle only once. It is handed out here, and the next take
    // has to make item 2.
    Recorder* first = pool->Take();
    Recorder* second = pool->Take();
    EXPECT_NE(first, second);
    EXPECT_EQ(madeCount, 2);
    EXPECT_EQ(pool->ActiveObjects(), (std::vector<Recorder*>{first, second}));
    // Unlike Pool, which logs and returns null, this pool throws for a wrong type. Both items are
    // out, so the call first makes a third one, which stays idle.
    EXPECT_THROW(pool->Take<OtherRecorder>(), platform::InvalidCastException);
    EXPECT_THROW(pool->Return(static_cast<IPooled*>(nullptr)), platform::InvalidCastException);
    Recorder stranger(&calls, 99);  // not the pool's: it cannot keep it, so it refuses it
    const int idle = pool->CurrentCapacity();
    pool->Return(&stranger);
    EXPECT_EQ(pool->CurrentCapacity(), idle);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "cannot be returned"));
    pool->ReturnAll();  // the refused take had made a third item, idle
    EXPECT_EQ(pool->ActiveCount(), 0);
    EXPECT_EQ(pool->CurrentCapacity(), 3);
}

TEST_F(Pools, BehaviourPoolKeepsReturnedObjectsActiveAndResetDeactivates) {
    GameObject* parent = GameObject::Create("Effects");
    auto pool = std::make_shared<BehaviourPool<TestView>>([&] {
        return GameObject::Create("Copy", &parent->transform())->AddComponent<TestView>();
    });
    pool->WarmUp(2);
    EXPECT_EQ(pool->CurrentCapacity(), 2);
    TestView* a = pool->Take();
    // Returned copies stay active, so the object's state does not tell whether a copy is idle;
    // only the pool's counts do.
    EXPECT_TRUE(a->gameObject()->activeSelf());
    pool->Return(a);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    pool->Return(a);  // idle already
    EXPECT_EQ(pool->CurrentCapacity(), 2);
    TestView* b = pool->Take();
    EXPECT_EQ(b, a);
    // Takes the copy that is still out back among the idle ones and deactivates it, so capacity is
    // 2 without a Return.
    pool->Reset();
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(pool->CurrentCapacity(), 2);
    // The wrong type gives null and the item goes back, so neither count changes.
    EXPECT_EQ(pool->Take<platform::ParticleSystem>(), nullptr);
    EXPECT_EQ(pool->ActiveCount(), 0);
    EXPECT_EQ(pool->CurrentCapacity(), 2);
}

TEST_F(UiTest, PopTextDrawsTheStepThatPassesItsDurationThenFreezes) {
    GameObject* go = GameObject::Create("Pop");
    auto* label = go->AddComponent<platform::ui::Text>();
    go->AddComponent<qorvane::utils::ui::RichTextWrapper>();
    auto* pop = go->AddComponent<PopText>();
    pop->text.SetTarget(go);
    pop->scaleCurve = platform::AnimationCurve::Linear(0, 0, 2, 2);
    // Runs from 0 to 1 over the first second and then holds 1. With speed 2 and a start height of
    // 3, the height is 3.5 after 0.25 s and stays at 5 from 1 s on.
    pop->flyUpCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    pop->speed = 2;
    pop->Show("+5", {1, 3, 0}, platform::Quaternion::identity());
    EXPECT_EQ(label->text(), "+5");
    std::vector<float> scales, heights;
    for (int i = 0; i < 7; ++i) {
        pop->Process(0.25f);
        scales.push_back(go->transform().localScale().x);
        heights.push_back(go->transform().position().y);
    }
    // The fifth step reaches 1.25 s and is still drawn; the sixth and seventh change neither the
    // look nor the time. Steps of 0.25 are exact in binary, so the floats can be compared
    // directly.
    EXPECT_EQ(scales, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.25f, 1.25f}));
    EXPECT_EQ(heights, (std::vector<float>{3.5f, 4.0f, 4.5f, 5.0f, 5.0f, 5.0f, 5.0f}));
    EXPECT_EQ(pop->Time(), 1.25f);
}

TEST_F(UiTest, EffectGrowsItsPoolWhenEveryCopyIsBusyAndTakesCopiesBackAfterTheirDuration) {
    // The default type registry is shared by the whole process, so this test registers the render
    // types just once even when it is repeated.
    static bool registered = false;
    if (!registered) {
        platform::RegisterRenderTypes(platform::reflect::TypeRegistry::Default());
        registered = true;
    }
    GameObject* fxObject = GameObject::Create("Sparkle");
    auto* fx = fxObject->AddComponent<platform::ParticleSystem>();
    fx->duration = 0.5f;
    // Created inactive and switched on only after fx is set, so the effect starts with something
    // to copy. Its pool is warmed with five copies as soon as the host is active.
    GameObject* host = GameObject::Create("Effect", nullptr, nullptr, false);
    auto* effect = host->AddComponent<vantor::utils::Effect>();
    effect->fx.Reset(fx);
    host->SetActive(true);
    ASSERT_NE(effect->pool(), nullptr);
    EXPECT_EQ(effect->pool()->CurrentCapacity(), 5);
    platform::Time::SetTimeScale(0);  // the copies come back on real time
    // Five plays use up the warm copies and the sixth makes one more. The extra copy is kept
    // afterwards, so capacity ends at 6.
    for (int i = 0; i < 6; ++i) effect->Play({float(i), 0, 0});
    EXPECT_EQ(host->transform().childCount(), 6);
    EXPECT_EQ(effect->pool()->ActiveCount(), 6);
    // One second in total, twice the main duration. With the time scale at 0, a wait on scaled
    // time would never end.
    Step(0.25f, 4);
    EXPECT_EQ(effect->pool()->ActiveCount(), 0);
    EXPECT_EQ(effect->pool()->CurrentCapacity(), 6);
}

}  // namespace
