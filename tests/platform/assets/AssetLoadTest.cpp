/*
 * Checks loading, sharing and releasing of assets through the asset system, first over a catalog
 * held in memory and then over catalog files in a temporary folder. A load call returns a handle
 * that is still pending; stepping the runtime finishes it with a result or a stored exception and
 * runs its callbacks. Handles on the same catalog address share one object and hold one reference
 * each, so releasing the last of them destroys the asset. The final test feeds malformed documents
 * straight to the catalog parser.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

#include <unistd.h>

#include "AssetFixture.h"
#include "platform/assets/TextAsset.h"
#include "platform/base/Errors.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using namespace assettest;

namespace {

struct AssetLoads : AssetFixture {
    AssetLoads() {
        // The type of a data asset can come from the last argument, as here, or from a $type
        // member in the JSON, as in Configs/B. The order of these calls is the catalog order that
        // the label test expects, and Configs/B carries both labels so that two label loads meet
        // in it.
        Add("Configs/A", AssetKind::DataAsset, R"({"width": 7, "title": "first"})", {"Prewarm"}, "Test.LevelConfig");
        Add("Configs/B", AssetKind::DataAsset, R"({"$type": "Test.LevelConfig, Test", "width": 9})", {"Module", "Prewarm"});
        Add("Texts/Hello", AssetKind::Text, "hello", {"Prewarm"});
        Add("Configs/C", AssetKind::DataAsset, R"({"width": 3})", {"Module"}, "Test.LevelConfig");
    }
};

TEST_F(AssetLoads, CompletesInALaterFrameNeverInsideTheCall) {
    Frame();
    // frameCount has already moved on when a step returns, so the value read here is the number
    // the next frame will run under, and completedIn is expected to equal it.
    const int64_t started = runtime.time().frameCount();
    int64_t completedIn = -1;
    auto handle = Assets().LoadAsset("Configs/A");
    handle.Completed([&](const AsyncOperationHandle<std::shared_ptr<Asset>>&) {
        completedIn = runtime.time().frameCount();
    });
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
    EXPECT_EQ(handle.PercentComplete(), 0.0f);
    EXPECT_EQ(completedIn, -1);

    Frame();
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(completedIn, started);  // the frame after the one the load was started after
    EXPECT_EQ(handle.PercentComplete(), 1.0f);
    auto config = std::dynamic_pointer_cast<LevelConfig>(handle.Result());
    ASSERT_TRUE(config);
    EXPECT_EQ(config->width, 7);
    EXPECT_EQ(config->title, "first");
    EXPECT_EQ(config->address(), "Configs/A");
    EXPECT_EQ(config->name(), "A");

    // A callback added after completion runs at once.
    bool late = false;
    handle.Completed([&](const auto&) { late = true; });
    EXPECT_TRUE(late);
}

// A load started from inside a frame (a component's Update) completes in the next frame.
struct Starter : Component {
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
        // Cleared after its run, so the load is started in one frame and not again in the next.
        onUpdate = nullptr;
    }
};

TEST_F(AssetLoads, LoadStartedDuringFrameNCompletesInFrameNPlusOne) {
    int64_t startedIn = -1, completedIn = -1;
    AsyncOperationHandle<std::shared_ptr<Asset>> handle;
    auto* starter = GameObject::Create("starter")->AddComponent<Starter>();
    starter->onUpdate = [&] {
        startedIn = runtime.time().frameCount();
        handle = Assets().LoadAsset("Configs/B");
        handle.Completed([&](const auto&) { completedIn = runtime.time().frameCount(); });
    };
    Frame();
    ASSERT_EQ(startedIn, 0);
    EXPECT_FALSE(handle.IsDone());
    Frame();
    EXPECT_EQ(completedIn, startedIn + 1);
    EXPECT_EQ(std::dynamic_pointer_cast<LevelConfig>(handle.Result())->width, 9);
}

TEST_F(AssetLoads, WorkQueuedByACompletionWaitsForTheNextFrame) {
    AsyncOperationHandle<std::shared_ptr<Asset>> second;
    auto first = Assets().LoadAsset("Configs/A");
    // The callback runs while completions are being handled, and the load it starts must not
    // finish in that same pass. Without this rule a chain of callbacks could run to its end inside
    // one frame.
    first.Completed([&](const auto&) { second = Assets().LoadAsset("Configs/B"); });
    Frame();
    ASSERT_TRUE(first.IsDone());
    ASSERT_TRUE(second.IsValid());
    EXPECT_FALSE(second.IsDone());
    Frame();
    EXPECT_TRUE(second.IsDone());
}

TEST_F(AssetLoads, LabelLoadsInCatalogOrder) {
    auto prewarm = Assets().LoadAssets("Prewarm");
    auto module = Assets().LoadAssets("Module");
    Frame();
    ASSERT_EQ(prewarm.Status(), AsyncOperationStatus::Succeeded);
    std::vector<std::string> addresses;
    for (auto& a : prewarm.Result()) addresses.push_back(a->address());
    EXPECT_EQ(addresses, (std::vector<std::string>{"Configs/A", "Configs/B", "Texts/Hello"}));
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(prewarm.Result()[2])->text(), "hello");
    addresses.clear();
    for (auto& a : module.Result()) addresses.push_back(a->address());
    EXPECT_EQ(addresses, (std::vector<std::string>{"Configs/B", "Configs/C"}));
    // The asset two labels share is one object with one reference per handle.
    EXPECT_EQ(prewarm.Result()[1], module.Result()[0]);
    EXPECT_EQ(Assets().ReferenceCount("Configs/B"), 2);

    std::vector<ResourceLocation> locations;
    ASSERT_EQ(Assets().ResourceLocators().size(), 1u);
    ASSERT_TRUE(Assets().ResourceLocators()[0]->Locate("Module", locations));
    ASSERT_EQ(locations.size(), 2u);
    EXPECT_EQ(locations[0].primaryKey, "Configs/B");
    // A miss returns false and also empties the vector, so the two locations from the call before
    // do not linger.
    EXPECT_FALSE(Assets().ResourceLocators()[0]->Locate("Nothing", locations));
    EXPECT_TRUE(locations.empty());

    // Located assets load together, results in location order; no location is an empty success.
    ASSERT_TRUE(Assets().ResourceLocators()[0]->Locate("Module", locations));
    // Reversing the list tells location order from catalog order: Configs/C now comes first.
    std::reverse(locations.begin(), locations.end());
    auto together = Assets().LoadAssets(locations);
    auto none = Assets().LoadAssets(std::vector<ResourceLocation>{});
    Frame();
    ASSERT_EQ(together.Result().size(), 2u);
    EXPECT_EQ(together.Result()[0]->address(), "Configs/C");
    EXPECT_EQ(together.Result()[1], module.Result()[0]);
    EXPECT_EQ(none.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_TRUE(none.Result().empty());
}

TEST_F(AssetLoads, FailuresCarryKindAndAddress) {
    // The catalog takes these entries without complaint; they fail when the asset itself is built,
    // so the errors arrive through the handles.
    Add("Configs/Unregistered", AssetKind::DataAsset, R"({"$type": "Test.Missing, Test", "width": 1})");
    Add("Configs/Untyped", AssetKind::DataAsset, R"({"width": 1})");
    // The text breaks off after 10 characters, which is why the expected message points at column
    // 11.
    Add("Configs/Broken", AssetKind::DataAsset, R"({"width": )", {}, "Test.LevelConfig");
    // This type name is known but does not stand for a data asset, which gives a different message
    // from an unregistered name.
    Add("Configs/NotData", AssetKind::DataAsset, R"({})", {}, "Test.Mover");
    struct Case {
        std::string address;
        ErrorKind kind;
        std::string message;
    } cases[] = {
        {"Nowhere/At/All", ErrorKind::NotFound, "No asset is known at address 'Nowhere/At/All'"},
        {"Configs/Unregistered", ErrorKind::InvalidOperation,
         "The type 'Test.Missing, Test' of data asset 'Configs/Unregistered' is not registered"},
        {"Configs/Untyped", ErrorKind::InvalidOperation, "The data asset 'Configs/Untyped' names no type"},
        {"Configs/Broken", ErrorKind::InvalidOperation,
         "The asset 'Configs/Broken' is not readable JSON: parse error at line 1, column 11: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {"Configs/NotData", ErrorKind::InvalidOperation,
         "The type 'Test.Mover' of data asset 'Configs/NotData' cannot be created as a data asset"},
    };
    std::vector<AsyncOperationHandle<std::shared_ptr<Asset>>> handles;
    for (auto& c : cases) handles.push_back(Assets().LoadAsset(c.address));
    for (auto& h : handles) EXPECT_FALSE(h.IsDone());  // failures are asynchronous too
    Frame();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].address);
        ASSERT_EQ(handles[i].Status(), AsyncOperationStatus::Failed);
        EXPECT_EQ(handles[i].Result(), nullptr);
        EXPECT_EQ(KindOf(handles[i].OperationException()), cases[i].kind);
        try {
            std::rethrow_exception(handles[i].OperationException());
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), cases[i].message);
        }
        EXPECT_FALSE(Assets().IsLoaded(cases[i].address));
    }
}

TEST_F(AssetLoads, DeeplyNestedDocumentsFailTheirLoadInsteadOfCrashing) {
    // About 100,000 levels, then a sibling member, in a data asset, a template and a scene.
    std::string deep;
    // The brackets balance, so the depth alone makes these documents fail. Nesting this deep could
    // use up the stack of a recursive reader; the load has to end with the 256-level error
    // instead.
    deep.append(100000, '[');
    deep.append(100000, ']');
    Add("Configs/Deep", AssetKind::DataAsset, R"({"width": )" + deep + R"(, "height": 2})", {}, "Test.LevelConfig");
    Add("Views/Deep", AssetKind::Template, R"({"name": "n", "components": )" + deep + R"(, "children": []})");
    Add("Scenes/Deep", AssetKind::Scene, R"({"objects": [{"name": "n", "children": )" + deep + R"(}], "x": 1})");
    auto data = Assets().LoadAsset("Configs/Deep");
    auto view = Assets().LoadTemplate("Views/Deep");
    auto scene = Assets().LoadScene("Scenes/Deep", LoadSceneMode::Additive);
    Frame();
    Frame();
    // The three handles have different result types, so the loop reads status and exception
    // through their common base.
    for (const OperationHandle* handle : std::initializer_list<const OperationHandle*>{&data, &view, &scene}) {
        ASSERT_EQ(handle->Status(), AsyncOperationStatus::Failed);
        try {
            std::rethrow_exception(handle->OperationException());
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("is not readable JSON: the JSON nests deeper than 256 levels"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(AssetLoads, LabelLoadFailsAsAWholeAndGivesBackWhatItTook) {
    // Configs/Bad joins the Prewarm label with an unregistered type. The other Prewarm assets can
    // be loaded, but the group keeps no partial result, and the references it took on them are
    // returned, so Configs/A drops to 0.
    Add("Configs/Bad", AssetKind::DataAsset, R"({"$type": "Test.Missing"})", {"Prewarm"});
    // A label that nothing declares or carries is an error, unlike an empty location list or a
    // declared label without assets, which both succeed.
    auto unknown = Assets().LoadAssets("NoSuchLabel");
    auto prewarm = Assets().LoadAssets("Prewarm");
    Frame();
    EXPECT_EQ(KindOf(unknown.OperationException()), ErrorKind::NotFound);
    EXPECT_EQ(prewarm.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(prewarm.Result().empty());
    EXPECT_FALSE(Assets().IsLoaded("Configs/A"));
    EXPECT_EQ(Assets().ReferenceCount("Configs/A"), 0);
}

TEST_F(AssetLoads, ReleaseCountsReferencesAndMarksDestroyed) {
    auto h1 = Assets().LoadAsset("Configs/A");
    auto h2 = Assets().LoadAsset("Configs/A");
    Frame();
    // This extra shared_ptr is not a counted reference. It keeps the memory valid after the last
    // release, so the test can see that the object is marked as destroyed.
    std::shared_ptr<Asset> held = h1.Result();
    ASSERT_EQ(held, h2.Result());
    EXPECT_EQ(Assets().ReferenceCount("Configs/A"), 2);

    // Release resets the handle passed to it: h1 loses its result at once, although h2 still keeps
    // the asset alive.
    Assets().Release(h1);
    EXPECT_FALSE(h1.IsValid());
    EXPECT_EQ(h1.Result(), nullptr);
    EXPECT_TRUE(Asset::IsAlive(held));
    Assets().Release(h2);
    EXPECT_TRUE(held != nullptr);
    EXPECT_TRUE(held->destroyed());
    EXPECT_FALSE(Asset::IsAlive(held));
    EXPECT_FALSE(Assets().IsLoaded("Configs/A"));

    {
        ScopedLogCapture log;
        Assets().Release(h2);  // twice: ignored with a warning
        ASSERT_EQ(log->Entries().size(), 1u);
        EXPECT_EQ(log->Entries()[0].level, LogLevel::Warning);
    }
    // A released handle takes no callbacks: adding one throws, whereas a second Release just
    // warns.
    EXPECT_THROW(h2.Completed([](const auto&) {}), InvalidOperationException);

    auto again = Assets().LoadAsset("Configs/A");
    Frame();
    // The old object still occupies its memory through held, so a new object cannot have the same
    // pointer and the comparison is reliable.
    EXPECT_NE(again.Result(), held);
    EXPECT_TRUE(Asset::IsAlive(again.Result()));
}

TEST_F(AssetLoads, ReleasingARunningLoadCancelsItsCallbacksAndKeepsNothing) {
    bool called = false;
    auto handle = Assets().LoadAsset("Configs/A");
    handle.Completed([&](const auto&) { called = true; });
    // No frame has run since the call, so the load is still pending. Its callback must be dropped,
    // since code that gave the handle up may no longer have what the callback refers to.
    Assets().Release(handle);
    Frame();
    EXPECT_FALSE(called);
    EXPECT_FALSE(Assets().IsLoaded("Configs/A"));
}

TEST_F(AssetLoads, RunTimeInstancesAreFoundByTheirGeneratedAddress) {
    auto made = Assets().CreateInstance<LevelConfig>();
    ASSERT_TRUE(made);
    const std::string& address = made->address();
    // The prefix has 10 characters and the rest is 36 long in the usual UUID layout: a dash at
    // index 8, and at index 14 the 4 that marks a random UUID.
    ASSERT_EQ(address.size(), std::string("generated_").size() + 36);
    EXPECT_EQ(address.rfind("generated_", 0), 0u);
    EXPECT_EQ(address[10 + 8], '-');
    EXPECT_EQ(address[10 + 14], '4');
    EXPECT_NE(Assets().CreateInstance<LevelConfig>()->address(), address);

    made->width = 42;
    // The generated address can be loaded like a catalog address, and the handle then gives the
    // very object made above, not a copy.
    auto handle = Assets().LoadAsset(address);
    Frame();
    EXPECT_EQ(handle.Result(), made);
    Assets().Release(handle);
    EXPECT_TRUE(Asset::IsAlive(made));  // kept until released as an instance
    EXPECT_TRUE(Assets().ReleaseInstance(address));
    EXPECT_TRUE(made->destroyed());
    // Configs/A belongs to the catalog and is not a run-time instance, so the answer is false.
    EXPECT_FALSE(Assets().ReleaseInstance("Configs/A"));

    // The free form uses the current system, and works without one.
    auto current = CreateDataAsset<LevelConfig>();
    EXPECT_TRUE(Assets().IsLoaded(current->address()));
    assets.reset();
    auto plain = CreateDataAsset<LevelConfig>();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->address(), "");
}

TEST_F(AssetLoads, RemoteContentAnswersNothingNewAsynchronously) {
    // Even where there is nothing to fetch, the answers come through pending handles, so callers
    // can wait for them as for other loads.
    auto check = Assets().CheckForCatalogUpdates();
    auto update = Assets().UpdateCatalogs();
    auto size = Assets().GetDownloadSize({"Configs/A"});
    auto download = Assets().DownloadDependencies({"Configs/A"});
    auto init = Assets().InitializeAsync();
    auto locations = Assets().LoadResourceLocations("Prewarm");
    for (const OperationHandle* h : std::initializer_list<const OperationHandle*>{&check, &update, &size, &download, &init, &locations})
        EXPECT_FALSE(h->IsDone());
    // Asking again while the first initialisation is pending returns the same operation and does
    // not start a second.
    EXPECT_EQ(Assets().InitializeAsync(), init);
    Frame();
    for (const OperationHandle* h : std::initializer_list<const OperationHandle*>{&check, &update, &size, &download, &init, &locations})
        EXPECT_EQ(h->Status(), AsyncOperationStatus::Succeeded) << h->DebugName();
    EXPECT_TRUE(check.Result().empty());
    EXPECT_TRUE(update.Result().empty());
    EXPECT_EQ(size.Result(), 0);
    EXPECT_EQ(locations.Result().size(), 3u);
}

TEST_F(AssetLoads, ShuttingDownFailsWhatIsStillRunningAndDestroysWhatIsLoaded) {
    auto done = Assets().LoadAsset("Configs/A");
    Frame();
    std::shared_ptr<Asset> held = done.Result();
    bool failed = false;
    auto running = Assets().LoadAsset("Configs/B");
    // The callback runs inside assets.reset() below, so failed has to stay in scope until then. A
    // waiting caller is told of the failure and not left pending.
    running.Completed([&](const auto& h) { failed = h.Status() == AsyncOperationStatus::Failed; });
    {
        ScopedLogCapture quiet;
        assets.reset();
    }
    EXPECT_TRUE(failed);
    // done was never released; shutting down destroys its asset all the same, and held just keeps
    // the memory readable.
    EXPECT_TRUE(held->destroyed());
}

// The catalog and content files as they lie in a content folder.
struct ContentFolder : ::testing::Test {
    testsupport::TempFolder folder{"tessary-assets"};
    // Bound to the path inside folder, so folder must stay declared before it: members are
    // initialised in declaration order.
    const std::filesystem::path& dir = folder.path();
    ContentFolder() { std::filesystem::create_directories(dir / "texts"); }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir / relative).parent_path());
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before a test reads it.
        std::ofstream(dir / relative) << text;
    }
};

TEST_F(ContentFolder, CatalogFileWithIncludesAndFiles) {
    Write("catalog.json", R"({"labels": ["Module"], "include": ["more/catalog.json"],
        "assets": [{"address": "Texts/A", "kind": "text", "file": "texts/a.txt", "labels": ["Prewarm"]}]})");
    // File paths in an included catalog are relative to the content folder and not to the catalog
    // that names them: b.txt is written to texts, not to more/texts.
    Write("more/catalog.json", R"({"assets": [{"address": "Texts/B", "kind": "text", "file": "texts/b.txt", "labels": ["Prewarm"]},
        {"address": "Texts/Missing", "kind": "text", "file": "texts/missing.txt"}]})");
    Write("texts/a.txt", "alpha");
    Write("texts/b.txt", "beta");

    reflect::TypeRegistry registry;
    Runtime runtime;
    AssetSystemSettings settings;
    settings.contentFolder = dir.string();
    settings.registry = &registry;
    AssetSystem assets(runtime, settings);
    EXPECT_TRUE(assets.ResourceLocators().empty());  // nothing is read before the first operation
    auto prewarm = assets.LoadAssets("Prewarm");
    auto module = assets.LoadAssets("Module");
    // The address is in the catalog but its file does not exist, which must end in the same
    // NotFound as an unknown address.
    auto missing = assets.LoadAsset("Texts/Missing");
    runtime.Step(1.0f / 60);
    ASSERT_EQ(prewarm.Status(), AsyncOperationStatus::Succeeded);
    ASSERT_EQ(prewarm.Result().size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(prewarm.Result()[0])->text(), "alpha");
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(prewarm.Result()[1])->text(), "beta");
    EXPECT_EQ(module.Status(), AsyncOperationStatus::Succeeded);  // declared, carried by nothing
    EXPECT_TRUE(module.Result().empty());
    EXPECT_EQ(KindOf(missing.OperationException()), ErrorKind::NotFound);
}

TEST_F(ContentFolder, FilesWhoseRealPathLeavesTheFolderAreRefused) {
    // The name starts with the whole path of the content folder, so a check that compares bare
    // string prefixes would take it for a place inside.
    const std::filesystem::path outside = dir.string() + "-outside";
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "secret.txt") << "outside text";
    std::ofstream(outside / "catalog.json") << R"({"assets": []})";
    Write("texts/real.txt", "inside text");
    std::filesystem::create_symlink(outside / "secret.txt", dir / "texts" / "linked.txt");
    std::filesystem::create_symlink(dir / "texts" / "real.txt", dir / "texts" / "inner.txt");  // stays inside
    std::filesystem::create_directory_symlink(outside, dir / "away");
    // These paths are relative and contain no '..', so their text gives no hint of the links;
    // resolving the real path does. Linked leaves through a file link, Away through a folder link,
    // and Inner is a link that stays inside and must still load.
    Write("catalog.json", R"({"assets": [
        {"address": "Texts/Linked", "kind": "text", "file": "texts/linked.txt"},
        {"address": "Texts/Away", "kind": "text", "file": "away/secret.txt"},
        {"address": "Texts/Inner", "kind": "text", "file": "texts/inner.txt"}]})");

    reflect::TypeRegistry registry;
    Runtime runtime;
    AssetSystemSettings settings;
    settings.contentFolder = dir.string();
    settings.registry = &registry;
    {
        AssetSystem assets(runtime, settings);
        ScopedLogCapture log;
        auto linked = assets.LoadAsset("Texts/Linked");
        auto away = assets.LoadAsset("Texts/Away");
        auto inner = assets.LoadAsset("Texts/Inner");
        runtime.Step(1.0f / 60);
        EXPECT_EQ(linked.Status(), AsyncOperationStatus::Failed);
        EXPECT_EQ(away.Status(), AsyncOperationStatus::Failed);
        ASSERT_EQ(inner.Status(), AsyncOperationStatus::Succeeded);
        EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(inner.Result())->text(), "inside text");
        EXPECT_TRUE(log->Contains(LogLevel::Error, (dir / "texts" / "linked.txt").string()));
        EXPECT_TRUE(log->Contains(LogLevel::Error, "real path lies outside the content folder"));
        // The message may name the link but must not carry the text behind it.
        EXPECT_FALSE(log->Contains(LogLevel::Error, "outside text"));
    }
    // An included catalog reached through a link that leaves the folder.
    Write("catalog.json", R"({"include": ["away/catalog.json"]})");
    // A system reads the catalog at its first operation, so the rewritten catalog is tried with a
    // new system.
    AssetSystem again(runtime, settings);
    auto init = again.InitializeAsync();
    runtime.Step(1.0f / 60);
    EXPECT_EQ(init.Status(), AsyncOperationStatus::Failed);
    // This folder lies beside the temporary one and not in it, so it is removed by hand.
    std::filesystem::remove_all(outside);
}

TEST_F(ContentFolder, MissingCatalogFailsInitialisationAndEveryLoad) {
    reflect::TypeRegistry registry;
    Runtime runtime;
    AssetSystemSettings settings;
    settings.contentFolder = (dir / "absent").string();
    settings.registry = &registry;
    AssetSystem assets(runtime, settings);
    auto init = assets.InitializeAsync();
    // The load depends on an initialisation that fails, and has to fail with it in the same frame.
    auto label = assets.LoadAssets("Prewarm");
    runtime.Step(1.0f / 60);
    EXPECT_EQ(init.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(KindOf(init.OperationException()), ErrorKind::NotFound);
    EXPECT_EQ(label.Status(), AsyncOperationStatus::Failed);  // never left pending
}

TEST(AssetCatalogText, MalformedEntriesAreRefusedWithTheirPlace) {
    // The place in a message is the zero-based index of the entry, plus its address once that is
    // known: an entry without an address is just asset 0. A repeated address is reported at the
    // second entry, asset 1.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"([])", "Content catalog 't' is not a JSON object"},
        {R"({"assets": [{"kind": "text", "file": "a"}]})", "Content catalog 't', asset 0: member \"address\" is missing"},
        {R"({"assets": [{"address": "A", "kind": "movie", "file": "a"}]})",
         "Content catalog 't', asset 0 ('A'): unknown kind \"movie\""},
        {R"({"assets": [{"address": "A", "kind": "text", "file": "a"}, {"address": "A", "kind": "text", "file": "b"}]})",
         "Content catalog 't', asset 1 ('A'): The address 'A' is used twice"},
        {R"({"assets": [{"address": "A", "kind": "text", "file": "../outside.txt"}]})",
         "Content catalog 't', asset 0 ('A'): The file '../outside.txt' of 'A' must be a relative path inside the content folder"},
        {R"({"assets": [{"address": "A", "kind": "text", "file": "/etc/passwd"}]})",
         "Content catalog 't', asset 0 ('A'): The file '/etc/passwd' of 'A' must be a relative path inside the content folder"},
        {R"({"assets": [{"address": "A", "kind": "text", "file": "a", "labels": "Prewarm"}]})",
         "Content catalog 't', asset 0 ('A'): member \"labels\" must be a list of strings"},
    };
    for (auto& c : cases) {
        // Several rows use the address A, so a new catalog for each row keeps an earlier entry
        // from being reported as used twice.
        AssetCatalog catalog("content");
        try {
            catalog.AddDocument(c.text, "t");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InvalidOperationException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
