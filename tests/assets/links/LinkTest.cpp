/*
 * Checks asset links from identity to loading. The first group needs no asset system: emptiness,
 * equality by path, hashes, text forms, generated paths and folders. The cases built on the
 * fixture then add catalog entries, load them by label or by link and step frames until promises
 * settle. They cover shared and failed loads, synchronous values, release, typed data assets, save
 * storage, templates, sounds and scenes. Providers set through static functions outlive a case, so
 * the cases that set one clear it again.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "AssetLayerFixture.h"
#include "LinkTestTypes.h"
#include "assets/links/AudioClipLink.h"
#include "assets/links/LinkServices.h"
#include "assets/links/PriceLink.h"
#include "assets/links/RewardLink.h"
#include "assets/links/SceneLink.h"
#include "assets/links/ScriptableLink.h"
#include "assets/links/SpriteLink.h"
#include "assets/links/ViewLink.h"
#include "assets/save/SaveStorageManager.h"

using namespace vantor::core;
using namespace linktest;
using platform::LogLevel;

namespace {

// Registers the test types up front, since catalog entries in the cases name types such as
// Test.Chest.
struct Links : AssetLayerFixture {
    Links() { RegisterTestTypes(registry); }
};

TEST(LinkIdentity, EmptyLinksAndValues) {
    auto nullSprite = Link::CreateNull<SpriteLink>();
    auto freshView = std::make_shared<ViewLink>();
    // The two links have different classes, so both are cast to the base to share one list.
    for (const Link* link : {static_cast<const Link*>(nullSprite.get()), static_cast<const Link*>(freshView.get())}) {
        EXPECT_TRUE(link->IsEmpty());
        EXPECT_FALSE(link->HasValue());
        EXPECT_FALSE(link->IsGenerated());
    }
    // Two empty links are equal whatever their classes. An empty link does not equal a null
    // pointer, but two null pointers equal each other.
    EXPECT_TRUE(Link::AreEqual(nullSprite, freshView));
    EXPECT_TRUE(Link::AreEqual(nullSprite, ViewLink::Empty()));
    EXPECT_FALSE(Link::AreEqual(nullSprite, std::shared_ptr<ViewLink>()));
    EXPECT_TRUE(Link::AreEqual(std::shared_ptr<Link>(), std::shared_ptr<SpriteLink>()));

    // An empty text is empty, but only the plain link counts it as a value.
    Link plain("");
    EXPECT_TRUE(plain.IsEmpty());
    EXPECT_TRUE(plain.HasValue());
    SpriteLink sprite("");
    EXPECT_TRUE(sprite.IsEmpty());
    EXPECT_FALSE(sprite.HasValue());
    EXPECT_TRUE(SpriteLink("Art/Icon").HasValue());
}

// Paths are compared exactly, so case and a closing space matter. The text "null" stands for an
// empty path, which is why it equals "".
TEST(LinkIdentity, EqualityFollowsThePathWhateverTheClass) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    for (const Case& c : std::vector<Case>{{"UI/Shop", "UI/Shop", true},
                                           {"UI/Shop", "UI/shop", false},
                                           {"UI/Shop", "UI/Shop ", false},
                                           {"null", "null", true},
                                           {"null", "", true}}) {
        auto sprite = Link::Create<SpriteLink>(c.a);
        auto view = Link::Create<ViewLink>(c.b);
        EXPECT_EQ(Link::AreEqual(sprite, view), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(*sprite == *view, c.equal);
        if (c.equal) {
            // Equal links must have equal hashes even across classes, or hashed containers would
            // miss them. Unequal links are not checked, because their hashes may collide.
            EXPECT_EQ(sprite->GetHashCode(), view->GetHashCode());
        }
    }
    // The cached hash follows a new path.
    auto link = Link::Create<SpriteLink>("A");
    // The hash is read before the path changes so that it is already cached; otherwise a stale
    // value could not show up.
    const int32_t first = link->GetHashCode();
    link->SetPath("B");
    EXPECT_NE(link->GetHashCode(), first);
    EXPECT_TRUE(Link::AreEqual(link, Link::Create<Link>("B")));
}

// The text form turns both kinds of slash into dashes, while the name is the part after the last
// slash. A scene link gives that last part without its extension, so a/b/Main.x becomes Main.
TEST(LinkIdentity, TextForms) {
    EXPECT_EQ(Link("a/b\\c").ToString(), "a-b-c");
    EXPECT_EQ(Link("a/b/c").GetName(), "c");
    EXPECT_EQ(Link("plain").GetName(), "plain");
    EXPECT_EQ(SceneLink("a/b/Main.x").ToString(), "Main");
    EXPECT_EQ(SceneLink("null").ToString(), "null");
    EXPECT_EQ(SceneLink("Scenes/Level").GetScenePath(), "Level");
}

TEST(LinkIdentity, GeneratedPathsAreFreshGuids) {
    auto a = Link::Generate<SpriteLink>();
    auto b = Link::Generate<SpriteLink>();
    EXPECT_NE(a->GetPath(), b->GetPath());
    const std::regex form("generated_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    for (auto& link : {a, b}) {
        // generated_ has 10 characters and the GUID 36, together 46.
        EXPECT_EQ(link->GetPath().size(), 46u);
        EXPECT_TRUE(std::regex_match(link->GetPath(), form)) << link->GetPath();
        EXPECT_TRUE(link->IsGenerated());
        EXPECT_TRUE(link->HasValue());
    }
}

// The folder is a mark on the link type. It can be read by template argument or through a type
// registry, and both ways must agree; a type without the mark gives an empty text.
TEST(LinkIdentity, FoldersFromMarks) {
    EXPECT_EQ(Link::GetLinkFolder<SpriteLink>(), "Sprites");
    EXPECT_EQ(Link::GetLinkFolder<RewardLink>(), "Configs/Rewards");
    EXPECT_EQ(Link::GetLinkFolder<Link>(), "");
    platform::reflect::TypeRegistry registry;
    RegisterLinkTypes(registry);
    EXPECT_EQ(Link::GetLinkFolder(registry.Find<ViewLink>()), "Views");
    EXPECT_EQ(Link::GetLinkFolder(registry.Find<AudioClipLink>()), "Sounds");
    EXPECT_EQ(Link::GetLinkFolder(registry.Find<Link>()), "");
    EXPECT_TRUE(registry.Find<PriceLink>()->HasMark(marks::FlatHierarchy));

    Chest chest;
    chest.SetName("Gold");
    // The path is joined from the type's folder, the given subfolder and the asset's name. Empty
    // parts leave no slash behind, so the plain link gets Gold alone.
    EXPECT_EQ(Link::Create<SpriteLink>("Icons", chest)->GetPath(), "Sprites/Icons/Gold");
    EXPECT_EQ(Link::Create<Link>("", chest)->GetPath(), "Gold");
    // Copying to another link type keeps the path as it is; the Views folder is not put in front.
    EXPECT_EQ(Link::Create<SpriteLink>("Art/Icon")->Copy<ViewLink>()->GetPath(), "Art/Icon");
}

TEST_F(Links, OneLoadPerLinkAndAFailureLatches) {
    Assets();
    auto link = Link::Create<SpriteLink>("Art/Missing");
    auto first = link->Load();
    // The second call joins the load already under way: the promise is the same and the system has
    // one pending operation.
    auto second = link->Load();
    EXPECT_EQ(first, second);
    EXPECT_EQ(Assets().pendingCount(), 1u);
    Frame();
    ASSERT_EQ(first->CurrentState(), PromiseState::Rejected);
    EXPECT_EQ(FailureText(first), "Cannot load value from link: Art/Missing");
    EXPECT_EQ(FailureKind(first), platform::ErrorKind::NotFound);
    // Load was called twice, but the shared failure is logged once.
    EXPECT_EQ(Count(LogLevel::Exception, "Cannot load value from link: Art/Missing"), 1u);

    // Still rejected, and no new load is tried.
    EXPECT_EQ(link->Load(), first);
    EXPECT_EQ(Assets().pendingCount(), 0u);
    int fails = 0;
    // The fail callback runs before Load returns, because the failure is already known and no
    // frame is stepped.
    link->Load(nullptr, [&](const std::exception_ptr&) { ++fails; });
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(Count(LogLevel::Exception, "Cannot load value from link: Art/Missing"), 2u);

    // Reset forgets the failure: the next Load starts a new load.
    link->Reset();
    // The new promise differs from the first and one operation is pending again, so Reset allows a
    // real second attempt.
    auto third = link->Load();
    EXPECT_NE(third, first);
    EXPECT_EQ(Assets().pendingCount(), 1u);
}

// There is nothing to wait for, so the promises are rejected before any frame runs. The scriptable
// link adds its path to the message, and an empty path prints as null.
TEST_F(Links, EmptyLinksRejectAtOnce) {
    auto sprite = Link::CreateNull<SpriteLink>()->Load();
    ASSERT_EQ(sprite->CurrentState(), PromiseState::Rejected);
    EXPECT_EQ(FailureText(sprite), "Link doesn't have any value");
    EXPECT_EQ(FailureKind(sprite), platform::ErrorKind::NotFound);
    auto scriptable = Link::CreateNull<ScriptableLink>()->Load();
    EXPECT_EQ(FailureText(scriptable), "Link doesn't have any value: null");
    auto view = ViewLink::Empty()->Copy<ViewLink>()->Load();
    EXPECT_EQ(FailureText(view), "Link doesn't have any value");
}

// Only Art/Icon carries the preloaded label. Value works on what is already in memory, so
// Art/Later has no value until an asynchronous load brings it in.
TEST_F(Links, PreloadedValueIsSynchronousOthersLogAndGiveNothing) {
    AddPicture("Art/Icon", {"Prewarm"});
    AddPicture("Art/Later");
    Preload("Prewarm");

    auto icon = Link::Create<SpriteLink>("Art/Icon");
    std::shared_ptr<Sprite> delivered;
    icon->Load([&](const std::shared_ptr<Sprite>& s) { delivered = s; });
    ASSERT_TRUE(delivered);  // before Load returned
    EXPECT_EQ(icon->Value(), delivered);
    EXPECT_EQ(icon->Load()->CurrentState(), PromiseState::Resolved);

    // The whole message is compared, so any change of its wording has to be made here too.
    const std::string message =
        "Cannot get preloaded asset of type 'Sprite' at address 'Art/Later'. Before accessing synchronous link property "
        "'Value', you need to call async method AssetCache.Preload(addressable label) or mark asset type with "
        "[PrewardAsset]";
    auto later = Link::Create<SpriteLink>("Art/Later");
    EXPECT_EQ(later->Value(), nullptr);
    EXPECT_EQ(later->Value(), nullptr);  // looked up again, logged again
    EXPECT_EQ(Count(LogLevel::Error, message), 2u);
    // An empty link also gives null but logs nothing, so the error count stays at 2.
    EXPECT_EQ(Link::CreateNull<SpriteLink>()->Value(), nullptr);
    EXPECT_EQ(log->Count(LogLevel::Error), 2u);
    // Data-asset and template links name the engine's base classes.
    EXPECT_EQ(Link::Create<ScriptableLink>("Cfg/None")->Value(), nullptr);
    EXPECT_EQ(Link::Create<ViewLink>("UI/None")->Value(), nullptr);
    EXPECT_EQ(Count(LogLevel::Error, "Cannot get preloaded asset of type 'DataAsset' at address 'Cfg/None'"), 1u);
    EXPECT_EQ(Count(LogLevel::Error, "Cannot get preloaded asset of type 'GameObject' at address 'UI/None'"), 1u);
    // Clears the errors expected so far, so that the zero check below covers just the asynchronous
    // load.
    log->Clear();

    // The asynchronous load of the same link delivers it; a loaded link answers without a lookup.
    auto promise = later->Load();
    Frame();
    ASSERT_EQ(promise->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(later->Loaded());
    EXPECT_EQ(later->Value(), ResultOf(promise));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);

    // Release gives the handle back: the asset is destroyed and the link unloaded.
    auto asset = later->Value();
    later->Release();
    EXPECT_TRUE(asset->destroyed());
    EXPECT_FALSE(later->Loaded());
    // A released link has dropped its old promise and begins a new load.
    EXPECT_NE(later->Load(), promise);
}

// Releasing a label destroys the asset while the link still refers to it. The link must notice
// this and count as unloaded, and must not hand out the destroyed sprite; the next Value looks it
// up again and logs the miss.
TEST_F(Links, ReleasedLabelLeavesLinksWithoutAValue) {
    AddPicture("Art/Icon", {"Prewarm"});
    Preload("Prewarm");
    auto icon = Link::Create<SpriteLink>("Art/Icon");
    auto sprite = icon->Value();
    ASSERT_TRUE(icon->Loaded());
    EXPECT_TRUE(AssetCache::ReleaseAll("Prewarm"));
    EXPECT_TRUE(sprite->destroyed());
    EXPECT_FALSE(icon->Loaded());
    EXPECT_EQ(icon->Value(), nullptr);
    EXPECT_EQ(Count(LogLevel::Error, "Cannot get preloaded asset of type 'Sprite' at address 'Art/Icon'"), 1u);
}

// The links differ in the type they expect, not in how they find the asset. The price has 7 funds,
// so an amount of exactly 7 can be afforded.
TEST_F(Links, ScriptableLinksTakeTheAssetAsTheirType) {
    Add("Shop/Gold", platform::AssetKind::DataAsset, R"({"funds": 7})", {"Prewarm"}, "Test.FakePrice");
    Add("Shop/Chest", platform::AssetKind::DataAsset, R"({"keys": 2})", {"Prewarm"}, "Test.Chest");
    Preload("Prewarm");

    auto price = Link::Create<PriceLink>("Shop/Gold");
    ASSERT_TRUE(price->Value());
    EXPECT_TRUE(price->Value()->CanAfford(BigNumber(7)));
    // An asset of another kind is no price, without a log.
    auto notPrice = Link::Create<PriceLink>("Shop/Chest");
    EXPECT_EQ(notPrice->Value(), nullptr);
    // The asynchronous way agrees with Value: an asset of the wrong type gives null.
    EXPECT_EQ(ResultOf(notPrice->Load()), nullptr);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);

    // LoadOrCreate makes a run-time asset when the link cannot load.
    auto made = Link::CreateNull<LinkToScriptable<Chest>>()->LoadOrCreate<Chest>();
    ASSERT_EQ(made->CurrentState(), PromiseState::Resolved);
    ASSERT_TRUE(ResultOf(made));
    EXPECT_TRUE(ResultOf(made)->keepLoaded());
    auto existing = Link::Create<LinkToScriptable<Chest>>("Shop/Chest")->LoadOrCreate<Chest>();
    EXPECT_EQ(ResultOf(existing)->keys, 2);
}

// An asset remembers the link that first gave it out. The second link gets the same asset but does
// not replace the first, so the linked call is counted once.
TEST_F(Links, LinkedAssetsKeepTheirFirstLink) {
    Add("Configs/Tracked", platform::AssetKind::DataAsset, "{}", {"Prewarm"}, "Test.Tracked");
    Preload("Prewarm");
    auto first = Link::Create<LinkToScriptable<Tracked>>("Configs/Tracked");
    auto second = Link::Create<LinkToScriptable<Tracked>>("Configs/Tracked");
    auto asset = first->Value();
    ASSERT_TRUE(second->Value());
    EXPECT_EQ(asset->GetLink().get(), first.get());
    EXPECT_EQ(asset->linkedCalls, 1);
    // After the reload call the asset accepts a link again. The second link is reset because it
    // already holds the value and would answer without a new lookup; then it becomes the recorded
    // link and the count goes to 2.
    asset->OnAppReloaded();
    second->Reset();
    second->Value();
    EXPECT_EQ(asset->GetLink().get(), second.get());
    EXPECT_EQ(asset->linkedCalls, 2);
    // The identity outlives the link object.
    second.reset();
    ASSERT_TRUE(asset->GetLink());
    EXPECT_EQ(asset->GetLink()->GetPath(), "Configs/Tracked");
}

// A generated path is not in the catalog, so its value comes from the save storage. A missing
// entry is no error: Load resolves at once with null.
TEST_F(Links, GeneratedLinksReadTheSaveStorage) {
    auto link = Link::Generate<LinkTo<Chest>>();
    // No storage: no value and no log.
    EXPECT_EQ(link->Value(), nullptr);
    EXPECT_FALSE(link->Loaded());

    SaveStorageManager storage(&registry);
    // The provider refers to the local storage, so it must be cleared before this test ends.
    LinkServices::SetStorageProvider([&] { return static_cast<ISaveStorage*>(&storage); });
    EXPECT_EQ(link->Value(), nullptr);
    auto pending = link->Load();
    EXPECT_EQ(pending->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(ResultOf(pending), nullptr);

    auto chest = std::make_shared<Chest>();
    chest->keys = 4;
    storage.Save<Chest>(chest, *link);
    // The link has already settled on a null result, and Reset makes it ask the storage again. It
    // then gives the very object that was saved.
    link->Reset();
    EXPECT_EQ(link->Value(), chest);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    // Without this, later cases would call a provider whose storage no longer exists.
    LinkServices::SetStorageProvider(nullptr);
}

TEST_F(Links, TemplateLinksAndCopies) {
    Add("Views/Coin", platform::AssetKind::Template, Template("Coin", "Test.CoinView", 3));
    Assets();
    auto link = Link::Create<ViewLink>("Views/Coin");
    // Instantiate may be called before the template is loaded. It starts the load itself and its
    // promise settles together with it, one frame later.
    auto copy = link->Instantiate();
    EXPECT_EQ(link->Load()->CurrentState(), PromiseState::Pending);
    Frame();
    ASSERT_EQ(copy->CurrentState(), PromiseState::Resolved);
    // The cast gives null if the copy has no CoinView, which the next line catches before the
    // pointer is used.
    auto* view = dynamic_cast<CoinView*>(ResultOf(copy));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->value, 3);
    EXPECT_NE(ResultOf(copy), link->Value());  // the copy, not the template
    EXPECT_TRUE(view->gameObject()->activeInHierarchy());

    auto missing = Link::Create<ViewLink>("Views/Nothing");
    auto failed = missing->Instantiate();
    // A failed template load passes its own message on to the promise for the copy.
    Frame();
    EXPECT_EQ(FailureText(failed), "Cannot load value from link: Views/Nothing");
}

// Notes each call as one line of text, so that order, path, sound type and volume can be compared
// together. The loop form leaves the volume out.
struct RecordingPlayer : IClipPlayer {
    std::vector<std::string> played;
    void PlayOnce(AudioClipLink& clip, vantor::sound::SoundType type, float volume) override {
        played.push_back("once " + clip.GetPath() + " " + std::to_string(static_cast<int>(type)) + " " + std::to_string(volume));
    }
    void PlayLoop(AudioClipLink& clip, vantor::sound::SoundType type, float) override {
        played.push_back("loop " + clip.GetPath() + " " + std::to_string(static_cast<int>(type)));
    }
};

TEST_F(Links, AudioClipsPlayThroughTheSoundModule) {
    auto clip = Link::Create<AudioClipLink>("Sounds/Tap");
    // Without a player the call logs an error that names the clip and does not throw.
    clip->PlayOnce(vantor::sound::SoundType::SFX);
    EXPECT_EQ(Count(LogLevel::Error, "ISoundManager module not found. Cannot play audio clip: <b>Sounds/Tap</b>"), 1u);
    // An empty clip is skipped without a log, so the count stays at 1.
    Link::CreateNull<AudioClipLink>()->PlayOnce(vantor::sound::SoundType::SFX);
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);

    auto player = std::make_shared<RecordingPlayer>();
    AudioClipLink::SetPlayerLookup([&] { return std::static_pointer_cast<IClipPlayer>(player); });
    clip->PlayOnce(vantor::sound::SoundType::SFX, 0.5f);
    clip->PlayLoop(vantor::sound::SoundType::Music);
    // std::to_string writes six decimals, so the volume 0.5 appears as 0.500000.
    EXPECT_EQ(player->played, (std::vector<std::string>{"once Sounds/Tap 0 0.500000", "loop Sounds/Tap 1"}));
    // The module went with its App: looked up again.
    AudioClipLink::SetPlayerLookup(nullptr);
    player.reset();
    // The clip must not keep the player alive or go on using it. With the lookup cleared and the
    // test's pointer dropped, it finds nothing and logs a second error.
    EXPECT_FALSE(clip->CanPlay());
    EXPECT_EQ(log->Count(LogLevel::Error), 2u);
}

// A scene load answers with a bool. A missing scene and an empty link both resolve to false
// instead of being rejected, so callers have to check the result and not just wait for a failure.
TEST_F(Links, ScenesLoadAndAnswerFalseOnFailure) {
    Add("Scenes/Level", platform::AssetKind::Scene, R"({"objects": [{"name": "Board"}]})");
    Assets();
    auto scene = Link::Create<SceneLink>("Scenes/Level");
    // All three loads are started before any frame runs, so a failing one must not disturb the one
    // that succeeds.
    auto loaded = scene->Load(platform::LoadSceneMode::Additive);
    auto missing = Link::Create<SceneLink>("Scenes/Missing")->Load(platform::LoadSceneMode::Additive);
    auto empty = Link::CreateNull<SceneLink>()->Load(platform::LoadSceneMode::Additive);
    Frames(2);
    ASSERT_EQ(loaded->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(ResultOf(loaded));
    EXPECT_TRUE(scene->SceneInstance().IsValid());
    EXPECT_FALSE(ResultOf(missing));
    EXPECT_EQ(missing->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(ResultOf(empty));
    // Unloading takes frames as well, so its promise is checked after stepping.
    auto unloaded = scene->Unload();
    Frames(2);
    EXPECT_EQ(unloaded->CurrentState(), PromiseState::Resolved);
}

}  // namespace
