/*
 * Follows views through ViewFactory: a link's template is loaded, a pool is made for its address,
 * and copies are taken, stepped each frame, returned and finally disposed. Loads complete when
 * Frame runs, so most tests make a request, step one frame and then look at the result.
 * ViewPool::Pools is the shared list through which the tests see how many pools exist and what
 * they hold. The last test checks how the factory is registered as a module.
 */
#include <gtest/gtest.h>

#include "assets/views/ViewFactory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Time.h"
#include "platform/core/Transform.h"
#include "tests/assets/links/AssetLayerFixture.h"
#include "tests/assets/links/LinkTestTypes.h"

using namespace vantor::core;
using namespace linktest;
using platform::LogLevel;

namespace {

// A view link of another class: links of one address share a pool whatever their class.
struct CoinViewLink : ViewLink {
    static constexpr std::string_view kTypeName = "Test.CoinViewLink";
    using ViewLink::ViewLink;
    CoinViewLink() = default;
};

// Sets up four templates and one initialized factory. Coin and Gem carry the numbers 5 and 6 as
// the view's value, Star is the one that can be preloaded by label, and Plain has no CoinView, for
// the failure cases.
struct Views : AssetLayerFixture {
    ViewFactory* factory = nullptr;

    Views() {
        // The templates name their components by text, so the test types are registered before
        // anything can be built from them.
        RegisterTestTypes(registry);
        Add("UI/Views/Coin", platform::AssetKind::Template, Template("Coin", "Test.CoinView", 5));
        Add("UI/Views/Gem", platform::AssetKind::Template, Template("Gem", "Test.CoinView", 6));
        Add("UI/Views/Star", platform::AssetKind::Template, Template("Star", "Test.CoinView"), {"Prewarm"});
        Add("UI/Views/Plain", platform::AssetKind::Template, Template("Plain", "Test.Plain"));
        Assets();
        factory = platform::GameObject::Create("ViewFactory")->AddComponent<ViewFactory>();
        factory->Init();
    }

    // Finds the pool in which the view is active at this moment; an idle view, or one from no
    // pool, gives null.
    std::shared_ptr<ViewPool> PoolOf(IView* view) {
        for (auto& pool : ViewPool::Pools())
            if (pool->IsActive(view)) return pool;
        return nullptr;
    }
};

TEST_F(Views, SynchronousCreateNeedsAPreloadedTemplate) {
    auto coin = Link::Create<ViewLink>("UI/Views/Coin");
    // A synchronous request cannot wait for a load, so it gives null and logs an error instead of
    // throwing. The message shows the address with dashes in place of slashes.
    EXPECT_EQ(factory->Create<CoinView>(coin), nullptr);
    EXPECT_EQ(log.Sink().Messages(LogLevel::Error),
              std::vector<std::string>{"Cannot create view UI-Views-Coin synchronously. Not loaded yet. Use CreateAsync or WarmUp"});
    EXPECT_FALSE(factory->IsLoaded(coin));

    Preload("Prewarm");
    auto star = Link::Create<ViewLink>("UI/Views/Star");
    // Preloading the template is not enough for IsLoaded: it turns true once the first Create has
    // made the pool.
    EXPECT_FALSE(factory->IsLoaded(star));
    auto* first = factory->Create<CoinView>(star);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(factory->IsLoaded(star));
    auto* second = factory->Create<CoinView>(star);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(ViewPool::Pools().size(), 1u);
    // Copies live under the factory with the template's name.
    EXPECT_EQ(first->gameObject()->name(), "Star");
    EXPECT_EQ(first->transform().parent(), &factory->transform());
    EXPECT_EQ(factory->FindView<CoinView>(star) != nullptr, true);
    // An active view already exists, so GetOrCreateView hands that one out and makes no third
    // copy.
    EXPECT_EQ(factory->GetOrCreateView<CoinView>(star), factory->FindView<CoinView>(star));
}

TEST_F(Views, RequestsInOneFrameShareOneLoadAndOnePool) {
    auto coin = Link::Create<ViewLink>("UI/Views/Coin");
    auto sameAddress = Link::Create<CoinViewLink>("UI/Views/Coin");
    std::vector<CoinView*> delivered;
    factory->CreateAsync<CoinView>(coin, [&](CoinView* v) { delivered.push_back(v); });
    auto promise = factory->CreateAsync<CoinView>(coin);
    // The second request joins the load that the first one started, so just one is pending.
    EXPECT_EQ(Assets().pendingCount(), 1u);
    Frame();
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_NE(ResultOf(promise), nullptr);
    // The load is shared but the views are not: each request gets its own copy.
    EXPECT_NE(delivered[0], ResultOf(promise));
    EXPECT_EQ(delivered[0]->value, 5);
    EXPECT_TRUE(factory->IsLoaded(coin));
    EXPECT_EQ(ViewPool::Pools().size(), 1u);
    EXPECT_EQ(ViewPool::Pools()[0]->ActiveItems().size(), 2u);

    // Another class, same address: the same pool, at once.
    EXPECT_TRUE(factory->IsLoaded(sameAddress));
    CoinView* third = nullptr;
    // The pool exists by now, so the callback runs before CreateAsync returns and no frame is
    // needed.
    factory->CreateAsync<CoinView>(sameAddress, [&](CoinView* v) { third = v; });
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(ViewPool::Pools().size(), 1u);
    EXPECT_EQ(PoolOf(third), ViewPool::Pools()[0]);
}

TEST_F(Views, WarmUpFillsAPoolOnce) {
    auto gem = Link::Create<ViewLink>("UI/Views/Gem");
    auto first = factory->WarmUp<CoinView>(gem, 5);
    Frame();
    ASSERT_EQ(first->CurrentState(), PromiseState::Resolved);
    ASSERT_EQ(ViewPool::Pools().size(), 1u);
    auto pool = ViewPool::Pools()[0];
    // Capacity counts the idle views only; all five are idle, hence none is active.
    EXPECT_EQ(pool->CurrentCapacity(), 5);
    EXPECT_TRUE(pool->ActiveItems().empty());
    EXPECT_EQ(factory->transform().childCount(), 5);
    // A pool that exists is not topped up: asking for 10 resolves at once and leaves the 5 idle
    // views as they were.
    auto second = factory->WarmUp<CoinView>(gem, 10);
    EXPECT_EQ(second->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(pool->CurrentCapacity(), 5);
    EXPECT_EQ(factory->FindView<CoinView>(gem), nullptr);  // nothing active
    EXPECT_EQ(factory->FindView<CoinView>(Link::Create<ViewLink>("UI/Views/Coin")), nullptr);  // no pool

    // Taken last returned first, no new instance while one is idle.
    auto* view = factory->TakeFromPool<CoinView>(gem);
    ASSERT_NE(view, nullptr);
    view->ReturnToPool();
    EXPECT_EQ(factory->TakeFromPool<CoinView>(gem), view);
    EXPECT_EQ(factory->transform().childCount(), 5);
}

TEST_F(Views, EachFrameStepsTheActiveViewsOnly) {
    auto coin = Link::Create<ViewLink>("UI/Views/Coin");
    // Filling the pool first lets the three takes below succeed without waiting for a load.
    auto warm = factory->WarmUp<CoinView>(coin, 3);
    Frame();
    auto* a = factory->TakeFromPool<CoinView>(coin);
    auto* b = factory->TakeFromPool<CoinView>(coin);
    auto* c = factory->TakeFromPool<CoinView>(coin);
    b->ReturnToPool();
    Frame();
    // `steps` holds the delta of each step. One frame has passed since a was taken; b went back
    // before it and got none.
    EXPECT_EQ(a->steps, std::vector<float>{1.0f / 60.0f});
    EXPECT_TRUE(b->steps.empty());
    EXPECT_EQ(c->steps.size(), 1u);
    // Game time: the delta follows the time scale.
    platform::Time::SetTimeScale(0.5f);
    Frame();
    // The time scale is static and would outlive this test, so it goes back to 1 right after the
    // frame that needs it.
    platform::Time::SetTimeScale(1.0f);
    ASSERT_EQ(a->steps.size(), 2u);
    EXPECT_FLOAT_EQ(a->steps[1], 0.5f / 60.0f);

    // A view that returns another before that one's turn: the returned one is skipped.
    a->steps.clear();
    c->steps.clear();
    // Views are stepped in the order they were taken, so a runs before c and can return it in
    // time.
    a->onProcess = [&](CoinView&) { c->ReturnToPool(); };
    Frame();
    EXPECT_EQ(a->steps.size(), 1u);
    EXPECT_TRUE(c->steps.empty());

    // A view taken during the walk waits for the next frame.
    CoinView* taken = nullptr;
    a->onProcess = [&](CoinView&) {
        taken = factory->TakeFromPool<CoinView>(coin);
        a->onProcess = nullptr;
    };
    Frame();
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(taken, a);
    // The pool may hand out a view that has been stepped before, so the test compares with this
    // count instead of assuming zero.
    const size_t takenSteps = taken->steps.size();
    Frame();
    EXPECT_EQ(taken->steps.size(), takenSteps + 1);
    // One step for each of the three frames since the list was cleared.
    EXPECT_EQ(a->steps.size(), 3u);

    factory->ReturnEverythingToPool();
    EXPECT_TRUE(ViewPool::Pools()[0]->ActiveItems().empty());
    Frame();
    EXPECT_EQ(taken->steps.size(), takenSteps + 1);
}

TEST_F(Views, TemplatesWithoutAViewAndFailedLoads) {
    auto plain = Link::Create<ViewLink>("UI/Views/Plain");
    std::string failure;
    // The load itself succeeds, but the template has no CoinView, so the request must end in the
    // failure callback.
    factory->CreateAsync<CoinView>(plain, [](CoinView*) { FAIL() << "no view expected"; },
                                   [&](const std::exception_ptr& e) { failure = platform::Describe(e); });
    auto warm = factory->WarmUp<CoinView>(plain, 2);
    Frame();
    // The description may hold more than the message, so it is searched; the promise's own text is
    // compared in full below.
    EXPECT_NE(failure.find("Cannot load view of type CoinView: UI-Views-Plain"), std::string::npos) << failure;
    EXPECT_EQ(FailureKind(warm), platform::ErrorKind::NullReference);
    EXPECT_EQ(FailureText(warm), "Cannot load view of type CoinView: UI-Views-Plain");
    EXPECT_FALSE(factory->IsLoaded(plain));
    EXPECT_TRUE(ViewPool::Pools().empty());

    auto missing = Link::Create<ViewLink>("UI/Views/Missing");
    auto first = factory->CreateAsync<CoinView>(missing);
    Frame();
    EXPECT_EQ(FailureText(first), "Cannot load value from link: UI/Views/Missing");
    // The link keeps its rejected load: a later request fails at once.
    auto again = factory->CreateAsync<CoinView>(missing);
    // Rejected without a frame in between, and nothing is pending: the address is not loaded a
    // second time.
    EXPECT_EQ(again->CurrentState(), PromiseState::Rejected);
    EXPECT_EQ(Assets().pendingCount(), 0u);
    EXPECT_FALSE(factory->IsLoaded(missing));
}

TEST_F(Views, UnloadDisposesThePools) {
    auto coin = Link::Create<ViewLink>("UI/Views/Coin");
    auto warm = factory->WarmUp<CoinView>(coin, 2);
    Frame();
    ASSERT_EQ(ViewPool::Pools().size(), 1u);
    // This reference reads as null once the object is destroyed, so it can still be asked after
    // the unload, when a raw pointer would dangle.
    platform::Ref<platform::GameObject> holder(factory->gameObject());
    factory->Unload();
    Frame();
    EXPECT_TRUE(ViewPool::Pools().empty());
    EXPECT_EQ(holder.Get(), nullptr);  // the factory's object went with the module
}

}  // namespace

#include "assets/views/ViewTypes.h"
#include "kernel/modules/KernelTypes.h"
#include "kernel/modules/ModuleAttributes.h"

namespace {

TEST(ViewTypes, TheFactoryIsTheBuiltInViewModule) {
    platform::reflect::TypeRegistry registry;
    RegisterKernelTypes(registry);
    RegisterViewTypes(registry);
    // Registering a second time must do no harm, so the lookups below run after a repeated call.
    RegisterViewTypes(registry);
    const auto* iface = registry.Find("Vantor.Core.IViewFactory");
    const auto* impl = registry.Find("Vantor.Core.ViewFactory");
    // Stops the test here if either type is absent, since both pointers are dereferenced next.
    ASSERT_TRUE(iface && impl);
    EXPECT_TRUE(iface->HasMark(ModuleMarks::BuiltInModule));
    EXPECT_TRUE(impl->IsAssignableTo(*iface));
    EXPECT_TRUE(impl->IsAssignableTo(*registry.Find<BehaviourModule>()));
    // Builds the factory from its type description alone and receives it through the interface.
    auto made = registry.Create<IViewFactory>(*impl);
    EXPECT_TRUE(made);
}

}  // namespace
