// The helpers that read through links: the curve link and pictures set on images.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/cache/AssetCache.h"
#include "assets/links/LinkTypes.h"
#include "assets/misc/CurveLink.h"
#include "assets/misc/MiscTypes.h"
#include "assets/misc/ObjectExtensions.h"
#include "kernel/promises/Promise.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Preload.h"
#include "tests/support/Catalog.h"

using vantor::core::ObjectExtensions;
using vantor::core::PromiseState;

namespace {

// A sprite asset with its picture, as the UI layer's loader makes them.
struct TestSprite : vantor::core::Sprite {
    // The picture takes the asset address as its name, so a test can tell from an image which
    // asset reached it.
    explicit TestSprite(std::string name) : picture(std::make_shared<platform::ui::Sprite>()) { picture->name = std::move(name); }
    std::shared_ptr<platform::ui::Sprite> picture;
};

// Passed to SetSpriteAsync to turn a loaded sprite asset into the picture the image shows. A null
// sprite, or one that isn't a TestSprite, gives a null picture.
std::shared_ptr<const platform::ui::Sprite> PictureOf(const std::shared_ptr<vantor::core::Sprite>& sprite) {
    auto test = std::dynamic_pointer_cast<TestSprite>(sprite);
    return test ? test->picture : nullptr;
}

// Builds a small catalog with a curve and two sprites. The curve and the coin carry the Prewarm
// label and are loaded before a test body starts; the gem is not, so it stands for a link that
// still has to load.
class LinkedHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        vantor::core::RegisterMiscTypes();
        Add("Configs/Curves/Bounce", platform::AssetKind::DataAsset,
            R"({"$type":"Vantor.Core.SharedData.Curve, Vantor.Core","curve":{"keys":[{"time":0,"value":2},{"time":1,"value":2}]}})",
            {"Prewarm"});
        Add("Sprites/Coin", platform::AssetKind::Texture, "png", {"Prewarm"});
        Add("Sprites/Gem", platform::AssetKind::Texture, "png");
        assets = testsupport::MakeAssetSystem(runtime, catalog);
        // The texture loader is set before the preload runs, because the coin is a texture among
        // the preloaded entries.
        assets->SetLoader(platform::AssetKind::Texture, [](const platform::AssetEntry& entry, const std::string&) {
            return std::make_shared<TestSprite>(entry.address);
        });
        ASSERT_TRUE(testsupport::Preloaded(runtime));
    }
    // The cache is reached through static calls and outlives a fixture, so it is emptied after
    // each test. TearDown runs before the members are destroyed, so the asset system still exists
    // at this point.
    void TearDown() override { vantor::core::AssetCache::Dispose(); }

    void Add(std::string address, platform::AssetKind kind, std::string content, std::vector<std::string> labels = {}) {
        testsupport::AddEntry(*catalog, std::move(address), kind, std::move(content), std::move(labels));
    }

    // Members are destroyed in reverse order: the asset system goes first, then the catalog and
    // the runtime, and the log capture last.
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    std::shared_ptr<platform::AssetCatalog> catalog = std::make_shared<platform::AssetCatalog>();
    std::unique_ptr<platform::AssetSystem> assets;
};

TEST_F(LinkedHelpers, CurveLinkEvaluatesThePreloadedCurve) {
    vantor::core::shareddata::CurveLink bounce("Configs/Curves/Bounce");
    // Both keys hold 2, so the stored curve is flat. A new curve is the identity and would give
    // 0.5 here, so 2 proves that the asset's keys were read. No frame is stepped, as the curve is
    // already loaded.
    EXPECT_FLOAT_EQ(bounce.Evaluate(0.5f), 2.0f);
    EXPECT_EQ(vantor::core::Link::GetLinkFolder<vantor::core::shareddata::CurveLink>(), "Configs/Curves");

    vantor::core::shareddata::CurveLink empty;
    EXPECT_THROW(empty.Evaluate(0.5f), platform::NullReferenceException);
}

TEST_F(LinkedHelpers, SetSpriteAsyncShowsThePictureNowOrWhenItArrives) {
    auto* object = platform::GameObject::Create<platform::ui::RectTransform>("Icon");
    auto* image = object->AddComponent<platform::ui::Image>();

    // Empty links and no image: untouched.
    ObjectExtensions::SetSpriteAsync(image, std::make_shared<vantor::core::SpriteLink>(), PictureOf);
    ObjectExtensions::SetSpriteAsync(image, nullptr, PictureOf);
    ObjectExtensions::SetSpriteAsync(nullptr, std::make_shared<vantor::core::SpriteLink>("Sprites/Coin"), PictureOf);
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_TRUE(image->enabled());

    // A loaded link: the picture in the same call, the enabled state untouched.
    auto coin = std::make_shared<vantor::core::SpriteLink>("Sprites/Coin");
    // The coin was preloaded, so Load resolves without a frame. The next check depends on this,
    // hence the fatal assertion.
    ASSERT_EQ(coin->Load()->CurrentState(), PromiseState::Resolved);
    // The image is switched off first, so a call that wrongly enabled it would be noticed.
    image->SetEnabled(false);
    ObjectExtensions::SetSpriteAsync(image, coin, PictureOf);
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->name, "Sprites/Coin");
    EXPECT_FALSE(image->enabled());

    // Not loaded: hidden until the picture arrives.
    image->SetEnabled(true);
    auto gem = std::make_shared<vantor::core::SpriteLink>("Sprites/Gem");
    ObjectExtensions::SetSpriteAsync(image, gem, PictureOf);
    // The image is disabled within the call itself, while it still holds the old coin picture;
    // that picture is hidden rather than cleared.
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(image->sprite()->name, "Sprites/Coin");
    // The loop stops as soon as the link is loaded and gives up after five frames, so a load that
    // never ends fails the checks below instead of hanging the test.
    for (int i = 0; i < 5 && !gem->Loaded(); ++i) runtime.Step(1.0f / 60.0f);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->sprite()->name, "Sprites/Gem");

    // A failed load leaves it hidden; an image destroyed meanwhile is left alone.
    auto missing = std::make_shared<vantor::core::SpriteLink>("Sprites/Missing");
    // This address has no catalog entry, so the load fails and nothing enables the image again.
    ObjectExtensions::SetSpriteAsync(image, missing, PictureOf);
    runtime.StepFrames(3, 1.0f / 60.0f);
    EXPECT_FALSE(image->enabled());
    auto* other = platform::GameObject::Create<platform::ui::RectTransform>("Other");
    auto* doomed = other->AddComponent<platform::ui::Image>();
    auto late = std::make_shared<vantor::core::SpriteLink>("Sprites/Gem");
    // The gem was already loaded through another link above, so this link is reset before it is
    // used.
    late->Reset();
    ObjectExtensions::SetSpriteAsync(doomed, late, PictureOf);
    // The object goes away while the load is under way. From here on doomed must not be read, so
    // the test checks only that the link itself finishes.
    platform::Object::Destroy(other);
    for (int i = 0; i < 5 && !late->Loaded(); ++i) runtime.Step(1.0f / 60.0f);
    EXPECT_TRUE(late->Loaded());
}

}  // namespace
