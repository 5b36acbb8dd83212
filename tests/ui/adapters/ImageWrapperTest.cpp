// The image adapter's linked pictures: hidden while loading, only the latest request shown, and
// nothing written once the image is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/links/LinkTypes.h"
#include "assets/links/SpriteLink.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/AssetTypes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/adapters/ImageWrapper.h"
#include "ui/adapters/PictureSprite.h"
#include "tests/support/Catalog.h"

using namespace vantor::core;
using platform::GameObject;
using qorvane::utils::ui::ImageWrapper;

namespace {

// Serves two texture entries from an in-memory catalog and links ImageWrapper components to them.
// The loader names each sprite after its entry's address, so a test can tell from the sprite's
// name which link won. Loads finish only as frames are stepped, which lets a test change the link
// or destroy the object while a load is pending.
class Images : public uitest::UiTest {
protected:
    Images() {
        platform::RegisterAssetTypes(registry);
        RegisterLinkTypes(registry);
        for (const char* address : {"Sprites/A", "Sprites/B"}) {
            platform::AssetEntry e;
            e.address = address;
            e.kind = platform::AssetKind::Texture;
            e.content = "png";
            catalog->Add(std::move(e));
        }
        assets = testsupport::MakeAssetSystem(runtime, catalog, &registry);
        // The loader ignores the entry's content and makes a 4 by 4 sprite, so "png" never has to
        // decode as a picture.
        assets->SetLoader(platform::AssetKind::Texture, [](const platform::AssetEntry& entry, const std::string&) {
            return std::make_shared<qorvane::utils::ui::PictureSprite>(platform::ui::Sprite::FromTexture({}, 4, 4, entry.address));
        });
    }
    // The asset system was given a pointer to the registry, so it has to go before the registry
    // does.
    ~Images() override { assets.reset(); }

    platform::reflect::TypeRegistry registry;
    std::shared_ptr<platform::AssetCatalog> catalog = std::make_shared<platform::AssetCatalog>();
    std::unique_ptr<platform::AssetSystem> assets;
};

TEST_F(Images, OnlyTheLatestLinkedPictureIsShown) {
    auto* image = GameObject::Create("Icon")->AddComponent<ImageWrapper>();
    auto a = std::make_shared<SpriteLink>("Sprites/A");
    auto b = std::make_shared<SpriteLink>("Sprites/B");
    image->SetSprite(a);
    EXPECT_FALSE(image->enabled());
    image->SetSprite(b);
    for (int i = 0; i < 5; ++i) Step(0.1f);
    // Both loads have resolved, so seeing B shows that A's result was dropped, not that it was
    // still on its way.
    ASSERT_EQ(a->Load()->CurrentState(), PromiseState::Resolved);
    ASSERT_EQ(b->Load()->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(image->enabled());
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->name, "Sprites/B");
    image->SetSprite(a);  // loaded now: at once
    EXPECT_EQ(image->sprite()->name, "Sprites/A");
    image->SetSprite(std::make_shared<SpriteLink>("null"));  // an empty link changes nothing
    EXPECT_EQ(image->sprite()->name, "Sprites/A");
    image->SetAlpha(0.25f);
    // Red, green and blue keep their value of 1; SetAlpha changes the fourth channel alone.
    EXPECT_EQ(image->color(), platform::Color(1, 1, 1, 0.25f));
}

TEST_F(Images, APictureArrivingAfterTheImageIsGoneIsDropped) {
    auto* image = GameObject::Create("Icon")->AddComponent<ImageWrapper>();
    image->SetSprite(std::make_shared<SpriteLink>("Sprites/A"));
    // No frame has run since SetSprite, so the load is still pending here. The steps below let it
    // finish, and an exception from a late write would show in the log.
    platform::Object::Destroy(image->gameObject());
    for (int i = 0; i < 5; ++i) Step(0.1f);
    EXPECT_EQ(log->Count(platform::LogLevel::Exception), 0u);
}

}  // namespace
