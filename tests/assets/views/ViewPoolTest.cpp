#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "assets/views/ViewPool.h"

using namespace vantor::core;

namespace {

// A plain view (no scene object): counts its steps and may run a hook while stepped.
struct PlainView : IView {
    IViewPool* pool = nullptr;
    bool returnsItself = true;
    int steps = 0;
    std::function<void(PlainView&)> onProcess;

    void Init(IViewPool& owner) override { pool = &owner; }
    void TakeFromPool() override {}
    void ReturnToPool() override {
        if (returnsItself && pool) pool->Return(this);
    }
    void Process(float) override {
        ++steps;
        if (onProcess) onProcess(*this);
    }
    platform::GameObject* GetRoot() override { return nullptr; }
    void DetachFromPool() override { pool = nullptr; }
};

struct Pools : ::testing::Test {
    std::vector<std::unique_ptr<PlainView>> made;

    std::shared_ptr<ViewPool> NewPool() {
        return ViewPool::Create([this]() -> IView* {
            made.push_back(std::make_unique<PlainView>());
            return made.back().get();
        });
    }
    PlainView* Take(ViewPool& pool) { return static_cast<PlainView*>(pool.TakeView()); }
    std::vector<PlainView*> TakeMany(ViewPool& pool, int count) {
        std::vector<PlainView*> out;
        for (int i = 0; i < count; ++i) out.push_back(Take(pool));
        return out;
    }
    static std::vector<IView*> AsViews(const std::vector<PlainView*>& views) { return {views.begin(), views.end()}; }

    void TearDown() override { ViewPool::DisposeAllPools(); }
};

// Takes and returns in a long mixed run (returns from the front, the middle, the end, twice, and
// of idle items) against a plain model: taken items in the order taken, idle items last returned
// first, and IsActive exactly for the taken ones.
TEST_F(Pools, TakenItemsKeepTheirOrderAndIdleItemsGoOutLastReturnedFirst) {
    auto pool = NewPool();
    pool->WarmUp(8);
    std::vector<IView*> taken;
    std::vector<IView*> idle(made.size());
    for (size_t i = 0; i < made.size(); ++i) idle[i] = made[i].get();  // warm-up order: last made on top
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int step = 0; step < 4000; ++step) {
        const uint32_t op = next(10);
        if (op < 5 || taken.empty()) {
            IView* view = pool->TakeView();
            IView* expected = idle.empty() ? made.back().get() : idle.back();
            if (!idle.empty()) idle.pop_back();
            ASSERT_EQ(view, expected) << "step " << step;
            taken.push_back(view);
        } else if (op < 9) {
            // Mostly recent items (as views that live a short while), sometimes any.
            const size_t back = std::min<size_t>(taken.size() - 1, next(op == 8 ? uint32_t(taken.size()) : 3u));
            const size_t at = taken.size() - 1 - back;
            IView* view = taken[at];
            taken.erase(taken.begin() + static_cast<long>(at));
            idle.push_back(view);
            view->ReturnToPool();
            view->ReturnToPool();  // a second return is ignored
        } else if (!idle.empty()) {
            idle.back()->ReturnToPool();  // an idle item's return is ignored
        }
        ASSERT_EQ(pool->ActiveItems(), taken) << "step " << step;
        ASSERT_EQ(pool->CurrentCapacity(), static_cast<int>(idle.size())) << "step " << step;
    }
    for (const auto& view : made)
        EXPECT_EQ(pool->IsActive(view.get()), std::count(taken.begin(), taken.end(), view.get()) == 1);
    EXPECT_GT(made.size(), 8u);  // the run also grew the pool
}

TEST_F(Pools, ItemsOfAnotherPoolAreIgnoredWhateverTheirPlace) {
    auto first = NewPool();
    auto second = NewPool();
    auto ours = TakeMany(*first, 3);
    auto theirs = TakeMany(*second, 3);
    // theirs[1] sits at the same place in `second` as ours[1] does in `first`.
    EXPECT_FALSE(first->IsActive(theirs[1]));
    first->Return(theirs[1]);
    EXPECT_EQ(first->ActiveItems(), AsViews(ours));
    EXPECT_EQ(second->ActiveItems(), AsViews(theirs));
    EXPECT_FALSE(first->IsActive(nullptr));
    first->Return(nullptr);
    EXPECT_EQ(first->CurrentCapacity(), 0);
}

TEST_F(Pools, TheStepSkipsItemsReturnedBeforeTheirTurnAndLeavesNewOnesForTheNext) {
    auto pool = NewPool();
    auto views = TakeMany(*pool, 40);
    PlainView* late = nullptr;
    // The first view returns every other view but the last one (enough holes to be swept if the
    // walk allowed it) and takes one new view.
    views[0]->onProcess = [&](PlainView& self) {
        for (size_t i = 1; i + 1 < views.size(); ++i) views[i]->ReturnToPool();
        late = Take(*pool);
        self.onProcess = nullptr;
    };
    pool->ProcessActiveItems(0.1f);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(views[0]->steps, 1);
    EXPECT_EQ(views.back()->steps, 1);
    for (size_t i = 1; i + 1 < views.size(); ++i) EXPECT_EQ(views[i]->steps, 0) << i;
    // `late` is the last returned (views[38]); it was taken during the walk, so it waits.
    EXPECT_EQ(late, views[38]);
    EXPECT_EQ(late->steps, 0);
    EXPECT_EQ(pool->ActiveItems(), (std::vector<IView*>{views[0], views.back(), late}));

    pool->ProcessActiveItems(0.1f);
    EXPECT_EQ(views[0]->steps, 2);
    EXPECT_EQ(views.back()->steps, 2);
    EXPECT_EQ(late->steps, 1);
}

TEST_F(Pools, AStepThatEmptiesThePoolStops) {
    auto pool = NewPool();
    auto views = TakeMany(*pool, 3);
    views[0]->onProcess = [&](PlainView&) { pool->Dispose(); };
    pool->ProcessActiveItems(0.1f);
    EXPECT_EQ(views[0]->steps, 1);
    EXPECT_EQ(views[1]->steps, 0);
    EXPECT_EQ(views[2]->steps, 0);
    EXPECT_TRUE(pool->ActiveItems().empty());
    EXPECT_EQ(views[1]->pool, nullptr);  // detached
}

TEST_F(Pools, ReturnAllAndForget) {
    auto pool = NewPool();
    auto views = TakeMany(*pool, 5);
    views[1]->returnsItself = false;  // its return does not come back: the pool returns it after the others
    pool->ReturnAll();
    EXPECT_TRUE(pool->ActiveItems().empty());
    EXPECT_EQ(pool->CurrentCapacity(), 5);
    for (PlainView* view : views) EXPECT_FALSE(pool->IsActive(view));
    EXPECT_EQ(Take(*pool), views[1]);
    EXPECT_EQ(Take(*pool), views[4]);

    // A forgotten item is neither stepped nor handed out again, taken or idle.
    pool->Forget(views[4]);
    pool->Forget(views[0]);
    EXPECT_EQ(pool->ActiveItems(), (std::vector<IView*>{views[1]}));
    EXPECT_EQ(pool->CurrentCapacity(), 2);
    pool->ProcessActiveItems(0.1f);
    EXPECT_EQ(views[4]->steps, 0);
    EXPECT_EQ(Take(*pool), views[3]);
    EXPECT_EQ(Take(*pool), views[2]);
    PlainView* fresh = Take(*pool);
    EXPECT_EQ(fresh, made.back().get());
    EXPECT_EQ(made.size(), 6u);
}

}  // namespace
