/*
 * Checks modules built from other modules, modules with a saved record, linked controllers and the
 * placeholder module. The composite tests hang parts under a game object and steer each part's
 * init promise by hand to see the order of initialisation. The stateful tests pass records through
 * the storage service's Write and Reload and look at the keys and objects that come out. Both
 * fixtures start a full app first, because SetUp is given App::Core() and the storage service is
 * taken from it.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "kernel/modules/BehaviourModule.h"
#include "kernel/app/CompositeModule.h"
#include "kernel/app/DummyModule.h"
#include "kernel/app/ScriptableController.h"
#include "kernel/app/StatefulModule.h"
#include "platform/core/GameObject.h"

namespace apptest {
namespace {

class IPart : public virtual IModule {};

// A test may replace init, but has to do so before the composite starts this part, since the
// promise is read when GetInitPromise is called.
class Part : public BehaviourModule, public IPart {
public:
    IPromisePtr<> init = Promise<>::Resolved();
    IPromisePtr<> GetInitPromise() override { return init; }
};

// Notes which parts are reported as initialised, and in what order; a part whose init fails must
// not appear.
class Composite : public CompositeModule<IPart>, public IPart {
public:
    std::vector<IModule*> initialised;
    void OnSubModuleInitialized(IModule* subModule) override { initialised.push_back(subModule); }
};

// Is an IPart as well as a composite, so it could be mistaken for a sub module of the outer
// composite. The first test expects it to be left out.
class NestedComposite : public CompositeModule<IPart>, public IPart {};

class CompositeTest : public AppFixture {
protected:
    CompositeTest() {
        AddBuiltIns();
        CreateApp();
        EXPECT_TRUE(StepUntilInitialized());
        root = platform::GameObject::Create("Composite");
        composite = root->AddComponent<Composite>();
    }
    // Parents the new object to root, which is how the composite finds the part. The result is a
    // plain pointer to a component that belongs to its game object, so the caller must not delete
    // it.
    Part* AddChild(const std::string& name) {
        auto* child = platform::GameObject::Create(name, &root->transform());
        return child->AddComponent<Part>();
    }
    platform::GameObject* root = nullptr;
    Composite* composite = nullptr;
};

TEST_F(CompositeTest, SubModulesInitOneAfterAnotherAndAFailingOneIsSkipped) {
    Part* s1 = AddChild("S1");
    Part* s2 = AddChild("S2");
    Part* s3 = AddChild("S3");
    auto nestedObject = platform::GameObject::Create("Nested", &root->transform());
    nestedObject->AddComponent<NestedComposite>();
    auto s1Init = Promise<>::Create();
    s1->init = s1Init;
    s2->init = Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>("s2 fails"));
    auto s3Init = Promise<>::Create();
    s3->init = s3Init;

    composite->SetUp(App::Core());
    const auto& subs = composite->GetSubmodules();
    // Four children carry an IPart, but the nested composite is not counted. The other three come
    // in the order they were added.
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_EQ(subs[0], s1);
    EXPECT_EQ(subs[1], s2);
    EXPECT_EQ(subs[2], s3);
    EXPECT_EQ(s1->GetApp(), App::Core());

    auto init = composite->Init();
    EXPECT_EQ(s3->InitPromise(), nullptr);  // not started before S1 is done
    // This one call finishes S1, passes over the rejected S2 and starts S3, so the whole init is
    // still pending on S3.
    s1Init->Resolve();
    EXPECT_EQ(init->CurrentState(), PromiseState::Pending);
    s3Init->Resolve();
    EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
    // S2's failure does not reject the composite's init; it shows only as a gap in this list.
    EXPECT_EQ(composite->initialised, (std::vector<IModule*>{s1, s3}));
}

TEST_F(CompositeTest, WithoutSubModulesTheInitResolvesAtOnce) {
    composite->SetUp(App::Core());
    EXPECT_TRUE(composite->GetSubmodules().empty());
    EXPECT_EQ(composite->Init()->CurrentState(), PromiseState::Resolved);
}

TEST_F(CompositeTest, InactiveChildrenAreNotSubModules) {
    AddChild("Active");
    Part* hidden = AddChild("Hidden");
    // Hidden before SetUp, which gathers the sub modules; of the two children only the active one
    // is counted.
    hidden->gameObject()->SetActive(false);
    composite->SetUp(App::Core());
    EXPECT_EQ(composite->GetSubmodules().size(), 1u);
}

// ---- stateful modules

struct DemoState {
    // Also the key under which storage keeps the record, so renaming it would cut the link to data
    // saved before.
    static constexpr std::string_view kTypeName = "Game.Demo+State";
    static constexpr std::string_view kModuleName = "Game";
    int value = 0;
};

class Demo : public StatefulModule<DemoState, StorageService> {
public:
    // 7 differs from the 0 of a plain DemoState, so a test can tell the first-run default from an
    // empty record.
    std::shared_ptr<DemoState> GetDefaultState() override {
        auto first = std::make_shared<DemoState>();
        first->value = 7;
        return first;
    }
};

class StatefulTest : public AppFixture {
protected:
    StatefulTest() {
        AddBuiltIns();
        CreateApp();
        EXPECT_TRUE(StepUntilInitialized());
        storage = App::Core()->Storage<StorageService>();
    }
    // SetUp comes before Init, so the module knows its app by the time it initialises.
    std::shared_ptr<Demo> MakeDemo() {
        auto demo = std::make_shared<Demo>();
        demo->SetUp(App::Core());
        demo->Init();
        return demo;
    }
    StorageService* storage = nullptr;
};

TEST_F(StatefulTest, TheRecordIsMadeOnceWrittenUnderItsNameAndReplacedByAReload) {
    ASSERT_NE(storage, nullptr);
    auto demo = MakeDemo();
    auto first = demo->State();
    EXPECT_EQ(first, demo->State());
    EXPECT_EQ(first->value, 7);
    storage->Write();
    ASSERT_EQ(storage->written.count("Game.Demo+State"), 1u);
    // Compares pointers: storage gets the module's own record, not a copy, so later changes to it
    // show there too.
    EXPECT_EQ(std::static_pointer_cast<DemoState>(storage->written["Game.Demo+State"]), first);

    auto loaded = std::make_shared<DemoState>();
    loaded->value = 42;
    storage->Reload({{"Game.Demo+State", loaded}});
    // State() has to be asked again after a reload. The pointer in first still leads to the old
    // record with 7, while the module now answers with the loaded 42.
    EXPECT_EQ(demo->State()->value, 42);

    // A reload without the record gives the first-run default again.
    storage->Reload({});
    EXPECT_EQ(demo->State()->value, 7);
}

TEST_F(StatefulTest, ARunThatNeverReadsTheRecordKeepsTheSavedOne) {
    {
        auto previous = MakeDemo();
        previous->State()->value = 42;
        storage->Write();
        previous->Unload();
    }
    // Saves 42 through one module, then lets a second one exist without reading its state. The
    // next Write must keep 42 and not put the default 7 in its place.
    storage->Reload(storage->written);
    auto demo = MakeDemo();
    storage->Write();
    storage->Reload(storage->written);
    ASSERT_EQ(storage->written.count("Game.Demo+State"), 1u);
    EXPECT_EQ(std::static_pointer_cast<DemoState>(storage->written["Game.Demo+State"])->value, 42);
    EXPECT_EQ(demo->State()->value, 42);
}

class NotYetBuilt : public DummyModule {};

// Two calls of Init give two warnings, and InitModule adds none. No app is needed, so this is a
// plain TEST.
TEST(DummyModuleTest, InitWarnsEveryTime) {
    platform::ScopedLogCapture log;
    NotYetBuilt module;
    EXPECT_EQ(module.Init()->CurrentState(), PromiseState::Resolved);
    module.Init();
    EXPECT_EQ(log->Count(platform::LogLevel::Warning), 2u);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "Module NotYetBuilt not implemented!"));
    module.InitModule();
    EXPECT_EQ(log->Count(platform::LogLevel::Warning), 2u);
    EXPECT_TRUE(module.GetDependencies().Empty());
}

}  // namespace
}  // namespace apptest


namespace apptest {
namespace {

struct ItemLink {
    std::string path;
    std::string GetPath() const { return path; }
};

// Stands for the asset layer's linked data asset: keeps the first link and tells the subclass.
class LinkedBase {
public:
    virtual ~LinkedBase() = default;
    std::shared_ptr<ItemLink> GetLink() const { return link; }
    // The first link wins: null and later links are ignored. The link is stored before OnLinked
    // runs, so an override can already read it through GetLink().
    void SetLink(std::shared_ptr<ItemLink> newLink) {
        if (link || !newLink) return;
        link = std::move(newLink);
        OnLinked();
    }
    virtual void OnLinked() {}

private:
    std::shared_ptr<ItemLink> link;
};

struct ItemState {
    static constexpr std::string_view kTypeName = "Game.Item+State";
    static constexpr std::string_view kModuleName = "Game";
    int count = 0;
};

// Counts saves and keeps the count of each loaded record, so a second registration would show as
// an extra entry.
class Item : public ScriptableController<ItemState, ItemLink, LinkedBase, StorageService> {
public:
    int saves = 0;
    std::vector<int> loadedCounts;
    std::shared_ptr<ItemState> GetDefaultState() override {
        auto first = std::make_shared<ItemState>();
        first->count = 3;
        return first;
    }
    void OnSave() override { ++saves; }
    void OnLoaded(const std::shared_ptr<ItemState>& loaded) override { loadedCounts.push_back(loaded->count); }
};

TEST_F(StatefulTest, AControllerKeepsOneRecordPerLinkAndRegistersOnce) {
    Item sword, shield;
    sword.SetLink(std::make_shared<ItemLink>(ItemLink{"Items/Sword"}));
    shield.SetLink(std::make_shared<ItemLink>(ItemLink{"Items/Shield"}));
    // Ignored, because sword already has a link: loadedCounts keeps its single 3 and no key for
    // Items/Other is written.
    sword.SetLink(std::make_shared<ItemLink>(ItemLink{"Items/Other"}));
    EXPECT_EQ(sword.loadedCounts, std::vector<int>{3});
    sword.State()->count = 9;
    storage->Write();
    EXPECT_EQ(sword.saves, 1);
    // The key is the link's path, a bar and the state's type name, which keeps the records of two
    // items of one type apart.
    ASSERT_EQ(storage->written.count("Items/Sword|Game.Item+State"), 1u);
    EXPECT_EQ(std::static_pointer_cast<ItemState>(storage->written["Items/Sword|Game.Item+State"])->count, 9);
    EXPECT_EQ(std::static_pointer_cast<ItemState>(storage->written["Items/Shield|Game.Item+State"])->count, 3);
    EXPECT_EQ(storage->written.count("Items/Other|Game.Item+State"), 0u);

    // A new asset linked to the same path gets the saved record.
    Item again;
    // Linking alone loads the record. The 9 that was written arrives, not the default 3.
    again.SetLink(std::make_shared<ItemLink>(ItemLink{"Items/Sword"}));
    EXPECT_EQ(again.loadedCounts, std::vector<int>{9});
}

}  // namespace
}  // namespace apptest
