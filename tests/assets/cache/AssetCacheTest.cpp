/*
 * Drives the static AssetCache against a small catalog that each test fills, and checks what it
 * loads, finds, releases and rejects. The usual path is to add catalog entries, preload a label,
 * step frames until the promise settles, and then use the synchronous lookups. Loads finish in
 * later frames, so a promise read before Frames is still pending unless the cache can answer at
 * once. The cache is static state shared by whoever calls it, and Dispose is what empties it and
 * forgets earlier label promises.
 */
#include <gtest/gtest.h>

#include "assets/cache/AssetCache.h"
#include "assets/links/SpriteLink.h"
#include "tests/assets/links/AssetLayerFixture.h"
#include "tests/assets/links/LinkTestTypes.h"

using namespace vantor::core;
using namespace linktest;
using platform::LogLevel;

namespace {

// The folder constant is what makes a type a singleton here. Its address is the folder, a slash
// and the type name without its "Test." prefix, which gives "Configs/BootConfig".
struct BootConfig : platform::DataAsset {
    static constexpr std::string_view kTypeName = "Test.BootConfig";
    static constexpr std::string_view kModuleName = "Test";
    static constexpr std::string_view kAddrSingletonFolder = "Configs";
};
// Inherits its base's mark, with its own name.
struct DerivedBoot : BootConfig {
    // The folder constant comes from the base by ordinary member lookup while this name hides the
    // base's, so the address becomes "Configs/DerivedBoot".
    static constexpr std::string_view kTypeName = "Test.DerivedBoot";
};
// An empty folder still marks the type as a singleton, but the address is then the bare name
// "PopUp" with no leading slash.
struct PopUp : platform::Component {
    static constexpr std::string_view kTypeName = "Test.PopUp";
    static constexpr std::string_view kModuleName = "Test";
    static constexpr std::string_view kAddrSingletonFolder = "";
};
// No folder constant at all: this is the type used to check every refusal of a singleton request.
struct Foo : platform::Component {
    static constexpr std::string_view kTypeName = "Test.Foo";
    static constexpr std::string_view kModuleName = "Test";
};

// Catalog entries name their types as text, so these must be in the fixture's registry before an
// entry that uses them is loaded. Foo is left out because no catalog entry names it.
struct Cache : AssetLayerFixture {
    Cache() {
        RegisterTestTypes(registry);
        platform::json::RegisterRecord<BootConfig>(registry).Base<platform::DataAsset>();
        platform::json::RegisterRecord<PopUp>(registry).Base<platform::Component>();
    }
};

// "Shared/Icon" carries both labels and A is preloaded first, so the icon belongs to A. Preloading
// B adds "Only/B" alone, and that is all that releasing B may take away.
TEST_F(Cache, LabelsPreloadOnceAndReleaseWhatTheyAdded) {
    AddPicture("Shared/Icon", {"A", "B"});
    AddPicture("Only/B", {"B"});
    AddPicture("Only/A", {"A"});
    Assets();
    auto a = AssetCache::PreloadAll("A");
    EXPECT_EQ(a->CurrentState(), PromiseState::Pending);  // the asset system answers in a later frame
    Frames(3);
    ASSERT_EQ(a->CurrentState(), PromiseState::Resolved);
    auto list = ResultOf(a);
    ASSERT_EQ(list.size(), 2u);  // catalog order
    EXPECT_EQ(list[0], AssetCache::Find("Shared/Icon"));
    EXPECT_EQ(list[1], AssetCache::Find("Only/A"));
    Preload("B");
    // The count is taken after both labels are in, so the repeated request for A must return the
    // same promise, leave nothing pending and load no picture.
    const int loads = pictureLoads;
    EXPECT_EQ(AssetCache::PreloadAll("A"), a);
    EXPECT_EQ(Assets().pendingCount(), 0u);
    EXPECT_EQ(pictureLoads, loads);

    // This handle is kept so that destruction can still be observed after the cache has dropped
    // its entry.
    auto shared = AssetCache::Find("Shared/Icon");
    EXPECT_TRUE(AssetCache::ReleaseAll("B"));
    EXPECT_TRUE(AssetCache::Loaded("Shared/Icon"));  // kept under its first label
    EXPECT_FALSE(AssetCache::Loaded("Only/B"));
    EXPECT_FALSE(shared->destroyed());
    EXPECT_TRUE(AssetCache::ReleaseAll("A"));
    EXPECT_FALSE(AssetCache::Loaded("Shared/Icon"));
    EXPECT_TRUE(shared->destroyed());
    // A release reports true just when it had a loaded label to drop: "C" was never preloaded, and
    // "A" has already gone.
    EXPECT_FALSE(AssetCache::ReleaseAll("C"));
    EXPECT_FALSE(AssetCache::ReleaseAll("A"));
}

// One label brings in four entries of three kinds, so each lookup has to filter by type as well as
// by address.
TEST_F(Cache, SynchronousLookups) {
    AddPicture("Art/Icon", {"Prewarm"});
    Add("Configs/Chest", platform::AssetKind::DataAsset, R"({"keys": 1})", {"Prewarm"}, "Test.Chest");
    Add("Views/Coin", platform::AssetKind::Template, Template("Coin", "Test.CoinView"), {"Prewarm"});
    Add("Views/Plain", platform::AssetKind::Template, Template("Plain", "Test.Plain"), {"Prewarm"});
    Preload("Prewarm");

    EXPECT_TRUE(AssetCache::GetAsset<Sprite>("Art/Icon"));
    // The text "null" and the empty address both mean no asset: they give null without an error,
    // as does an address that holds another kind. The error count is checked before the unknown
    // address "X", which is the one lookup here that logs.
    EXPECT_EQ(AssetCache::GetAsset<Sprite>("null"), nullptr);
    EXPECT_EQ(AssetCache::GetAsset<Sprite>(""), nullptr);
    EXPECT_EQ(AssetCache::GetAsset<Sprite>("Configs/Chest"), nullptr);  // another kind
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    EXPECT_EQ(AssetCache::GetAsset<Sprite>("X"), nullptr);
    EXPECT_EQ(log.Sink().Messages(LogLevel::Error),
              std::vector<std::string>{"Cannot get preloaded asset of type 'Sprite' at address 'X'. Before accessing "
                                       "synchronous link property 'Value', you need to call async method "
                                       "AssetCache.Preload(addressable label) or mark asset type with [PrewardAsset]"});

    std::shared_ptr<Chest> chest;
    EXPECT_TRUE(AssetCache::TryGetAsset("Configs/Chest", chest));
    EXPECT_EQ(chest->keys, 1);
    std::shared_ptr<Sprite> sprite;
    // The Try form reports a wrong type and an unknown address alike with false.
    EXPECT_FALSE(AssetCache::TryGetAsset("Configs/Chest", sprite));
    EXPECT_FALSE(AssetCache::TryGetAsset("Nowhere", sprite));

    // Enumerations in the order the addresses were added.
    EXPECT_EQ(AssetCache::GetAssets<platform::ObjectTemplate>().size(), 2u);
    // The chest is the single entry of its type. The picture and the two templates make up the
    // rest of the four.
    EXPECT_EQ(AssetCache::GetAssets<Chest>().size(), 1u);
    auto* coin = AssetCache::GetPrefab<CoinView>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->gameObject()->name(), "Coin");
    // Asking for the base class matches both templates, but each contributes one component, so the
    // answer is 2 however many components a root has.
    EXPECT_EQ(AssetCache::GetPrefabs<platform::Component>().size(), 2u);  // each root's first component
    EXPECT_EQ(AssetCache::GetPrefab<Foo>(), nullptr);
    auto pairs = AssetCache::GetPrewarmedAssets();
    // The size is asserted because pairs[3] is read below.
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0].first, "Art/Icon");
    EXPECT_EQ(pairs[3].first, "Views/Plain");
    EXPECT_EQ(AssetCache::GetPreloadedAssets().size(), 4u);
}

TEST_F(Cache, DisposeForgetsEverythingAndStartsAgain) {
    AddPicture("Art/Icon", {"Prewarm"});
    Preload("Prewarm");
    auto first = AssetCache::PreloadAll("Prewarm");
    // Holding the old sprite shows that Dispose destroyed the object itself and did not merely
    // drop the entry. It also keeps the memory in use, so the later comparison with the reloaded
    // sprite cannot match by chance.
    auto icon = AssetCache::Find("Art/Icon");
    AssetCache::Dispose();
    EXPECT_FALSE(AssetCache::Loaded("Art/Icon"));
    EXPECT_TRUE(icon->destroyed());
    EXPECT_TRUE(AssetCache::GetPreloadedAssets().empty());
    auto again = AssetCache::PreloadAll("Prewarm");
    // Dispose also drops the remembered promise, so the label starts a fresh load that is pending
    // again until frames pass.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->CurrentState(), PromiseState::Pending);
    Frames(3);
    EXPECT_EQ(again->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(AssetCache::Loaded("Art/Icon"));
    EXPECT_NE(AssetCache::Find("Art/Icon"), icon);
}

// A waiting caller must always get an answer: an unknown label is rejected after a few frames, and
// one still in flight is rejected by Dispose.
TEST_F(Cache, LabelsThatCannotLoadFailInsteadOfHanging) {
    Assets();
    auto unknown = AssetCache::PreloadAll("Nobody");
    Frames(3);
    ASSERT_EQ(unknown->CurrentState(), PromiseState::Rejected);
    EXPECT_EQ(FailureKind(unknown), platform::ErrorKind::NotFound);
    EXPECT_EQ(FailureText(unknown), "No assets found for label: Nobody");
    // The rejected promise is remembered just like a resolved one, so asking again returns the
    // same object. Releasing the label gives false because it never loaded anything.
    EXPECT_EQ(AssetCache::PreloadAll("Nobody"), unknown);  // not retried before Dispose
    EXPECT_FALSE(AssetCache::ReleaseAll("Nobody"));

    // A label pending while the cache is disposed is failed too.
    catalog->DeclareLabel("Late");
    auto late = AssetCache::PreloadAll("Late");
    AssetCache::Dispose();
    // No frame is stepped between the request and this check, so the rejection has to come from
    // Dispose itself.
    EXPECT_EQ(late->CurrentState(), PromiseState::Rejected);
}

// Builds its own runtime and asset system instead of using the fixture, because the content folder
// must not exist when the system starts.
TEST(CacheWithoutCatalog, FailedStartRejectsTheLabel) {
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    platform::AssetSystemSettings settings;
    settings.contentFolder = "/nonexistent/content";
    platform::AssetSystem assets(runtime, settings);
    auto label = AssetCache::PreloadAll("Prewarm");
    // The failure is delivered during frames, so a few are stepped by hand.
    for (int i = 0; i < 3; ++i) runtime.Step(1 / 60.f);
    EXPECT_EQ(label->CurrentState(), PromiseState::Rejected);
    // The rejected "Prewarm" would otherwise stay in the static cache and be handed to the next
    // test that asks for that label.
    AssetCache::Dispose();
}

// Covers the four outcomes of LoadPrefab: a template already in the cache, one loaded on demand,
// an address that does not exist, and a template without the wanted component.
TEST_F(Cache, LoadPrefabPrefersThePreloadedTemplate) {
    Add("Views/Coin", platform::AssetKind::Template, Template("Coin", "Test.CoinView", 1), {"Prewarm"});
    Add("Views/Plain", platform::AssetKind::Template, Template("Plain", "Test.Plain"));
    Preload("Prewarm");
    // This pointer is the reference for the later comparison: LoadPrefab must hand out the same
    // component, not load the template a second time.
    auto* preloaded = AssetCache::GetPrefab<CoinView>();
    auto coin = AssetCache::LoadPrefab<CoinView>("Views/Coin");
    auto plain = AssetCache::LoadPrefab<Plain>("Views/Plain");
    auto missing = AssetCache::LoadPrefab<CoinView>("Views/None");
    Frames(2);
    EXPECT_EQ(ResultOf(coin), preloaded);
    ASSERT_NE(ResultOf(plain), nullptr);
    EXPECT_TRUE(AssetCache::Loaded("Views/Plain"));  // added to the map
    // Asked for a component it lacks: rejected, and the entry that could not serve is dropped.
    auto wrong = AssetCache::LoadPrefab<CoinView>("Views/Plain");
    Frames(2);
    EXPECT_EQ(FailureKind(wrong), platform::ErrorKind::InvalidOperation);
    EXPECT_FALSE(AssetCache::Loaded("Views/Plain"));
    // This promise was made together with the first two and had its frames then. It is told apart
    // from the wrong component by its kind, NotFound instead of InvalidOperation.
    EXPECT_EQ(FailureKind(missing), platform::ErrorKind::NotFound);
}

// Checks the address built from compile-time constants, then the one built from registry marks,
// and last how each accessor refuses a type that has neither.
TEST_F(Cache, SingletonsByAddress) {
    std::string address;
    EXPECT_TRUE(AssetCache::TryGetSingletonAddress<BootConfig>(address));
    EXPECT_EQ(address, "Configs/BootConfig");
    EXPECT_TRUE(AssetCache::TryGetSingletonAddress<DerivedBoot>(address));
    EXPECT_EQ(address, "Configs/DerivedBoot");
    EXPECT_TRUE(AssetCache::TryGetSingletonAddress<PopUp>(address));
    EXPECT_EQ(address, "PopUp");
    EXPECT_FALSE(AssetCache::TryGetSingletonAddress<Foo>(address));
    // A failed lookup clears the output, so the "PopUp" of the previous call does not linger.
    EXPECT_EQ(address, "");

    // The run-time form reads the registry's mark (a base class's counts).
    platform::reflect::TypeRegistry types;
    platform::RegisterAssetTypes(types);
    types.Register<BootConfig>().Base<platform::DataAsset>().Mark(marks::AddrSingleton, std::string("Configs"));
    // No mark is set here, so the lookup has to climb to BootConfig for the folder, while the name
    // still comes from the derived type.
    types.Register<DerivedBoot>().Base<BootConfig>();
    types.Register<PopUp>().Mark(marks::AddrSingleton, std::string());
    types.Register<Foo>();
    EXPECT_TRUE(AssetCache::TryGetSingletonAddress(types.Find<DerivedBoot>(), address));
    EXPECT_EQ(address, "Configs/DerivedBoot");
    EXPECT_TRUE(AssetCache::TryGetSingletonAddress(types.Find<PopUp>(), address));
    EXPECT_EQ(address, "PopUp");
    EXPECT_FALSE(AssetCache::TryGetSingletonAddress(types.Find<Foo>(), address));

    // The synchronous calls answer null or false and log one error each, with different texts. The
    // list is compared as a whole, so an extra message or another order fails too.
    EXPECT_EQ(AssetCache::GetSingletonAsset<Foo>(), nullptr);
    EXPECT_FALSE(AssetCache::IsPrewarmed<Foo>());
    EXPECT_EQ(log.Sink().Messages(LogLevel::Error),
              (std::vector<std::string>{"Cannot load asset of type Foo as a singleton. [AddrSingleton] attribute is missing!",
                                        "Asset of type Foo is not a singleton. [AddrSingleton] attribute is missing!"}));
    // The asynchronous calls report the same refusal through a rejected promise. It is read
    // without stepping frames, as no load is ever started.
    auto prefab = AssetCache::LoadSingletonPrefab<Foo>();
    EXPECT_EQ(FailureKind(prefab), platform::ErrorKind::InvalidOperation);
    EXPECT_EQ(FailureText(prefab), "Cannot load prefab of type Foo as a singleton. [AddrSingleton] attribute is missing!");
    EXPECT_EQ(FailureText(AssetCache::LoadSingletonAsset<Foo>()),
              "Cannot load asset of type Foo as a singleton. [AddrSingleton] attribute is missing!");
}

// BootConfig has the preload label and PopUp has not, so one singleton comes from the cache and
// the other is loaded on request.
TEST_F(Cache, SingletonAssetsPreloadedOrLoaded) {
    Add("Configs/BootConfig", platform::AssetKind::DataAsset, "{}", {"Prewarm"}, "Test.BootConfig");
    Add("PopUp", platform::AssetKind::Template, R"({"name": "PopUp", "components": [{"type": "Test.PopUp"}]})");
    Assets();
    EXPECT_FALSE(AssetCache::IsPrewarmed<BootConfig>());
    Preload("Prewarm");
    EXPECT_TRUE(AssetCache::IsPrewarmed<BootConfig>());
    auto boot = AssetCache::GetSingletonAsset<BootConfig>();
    ASSERT_TRUE(boot);
    // The promise is read with no frames in between and must hold the very object that
    // GetSingletonAsset returned.
    auto loaded = AssetCache::LoadSingletonAsset<BootConfig>();
    EXPECT_EQ(ResultOf(loaded), boot);  // at once
    auto popUp = AssetCache::LoadSingletonPrefab<PopUp>();
    Frames(2);
    EXPECT_NE(ResultOf(popUp), nullptr);
}

// With nothing to update, each call must still settle, so callers waiting on an update never hang.
TEST_F(Cache, ContentUpdateAnswersNothingToDo) {
    Assets();
    auto check = AssetCache::CheckForUpdates();
    Frames(2);
    ASSERT_EQ(check->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(ResultOf(check).assets.empty());
    EXPECT_EQ(ResultOf(check).size, 0);
    EXPECT_EQ(Count(LogLevel::Info, "No content to update"), 1u);
    // A null progress callback is accepted here.
    auto download = AssetCache::DownloadUpdatesIfNeeded(nullptr);
    auto size = AssetCache::GetDownloadSize();
    std::vector<int64_t> progress;
    // The total of 10 is passed in by the caller, and the last progress report must reach it even
    // though there is nothing to fetch.
    auto direct = AssetCache::DownloadUpdates({"Anything"}, 10, [&](int64_t done, int64_t) { progress.push_back(done); });
    Frames(3);
    EXPECT_EQ(download->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(ResultOf(size), 0);
    EXPECT_EQ(direct->CurrentState(), PromiseState::Resolved);
    ASSERT_FALSE(progress.empty());
    // Reading the last element needs the assertion above, since back() on an empty vector is
    // undefined.
    EXPECT_EQ(progress.back(), 10);
}

}  // namespace
