// The bounce appear animation of windows: scale from the show and hide curve assets and alpha from
// the time, both sped up by `speed`; a curve that is not loaded leaves the scale at 1.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/cache/AssetCache.h"
#include "assets/misc/MiscTypes.h"
#include "kernel/promises/Promise.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/windows/BounceWindowAnimation.h"
#include "assets/boot/AssetsLayer.h"
#include "kernel/boot/KernelLayer.h"
#include "platform/boot/PlatformLayer.h"
#include "tests/support/Preload.h"
#include "tests/support/Catalog.h"

namespace {

using vantor::core::BounceWindowAnimation;

// Times are passed straight to ProcessShowing and ProcessHiding, and the resulting scale and alpha
// are read back, with no window manager or frame stepping involved. SetUp registers the layers,
// puts the two curve assets into the catalog, builds the asset system over it and preloads, and
// only then creates the window with its canvas group. The tests assign the curve links themselves,
// so a test that leaves them out exercises the fallback.
class BounceWindowAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisterPlatformLayer();
        vantor::core::RegisterKernelLayer();
        vantor::core::RegisterAssetsLayer();
        // Show: 0.5 at 0 up to 1 at 1; hide: 1 at 0 down to 0 at 1 (both linear).
        Add("Configs/Curves/Show",
            R"({"$type":"Vantor.Core.SharedData.Curve, Vantor.Core","curve":{"keys":[{"time":0,"value":0.5,"outTangent":0.5},{"time":1,"value":1,"inTangent":0.5}]}})");
        Add("Configs/Curves/Hide",
            R"({"$type":"Vantor.Core.SharedData.Curve, Vantor.Core","curve":{"keys":[{"time":0,"value":1,"outTangent":-1},{"time":1,"value":0,"inTangent":-1}]}})");
        assets = testsupport::MakeAssetSystem(runtime, catalog);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use the
        // null bounce pointer.
        ASSERT_TRUE(testsupport::Preloaded(runtime));

        auto* window = platform::GameObject::Create<platform::ui::RectTransform>("Window");
        group = window->AddComponent<platform::ui::CanvasGroup>();
        bounce = window->AddComponent<BounceWindowAnimation>();
        bounce->canvasGroup.Reset(group);
    }
    // TearDown runs before the members are destroyed, so the cache is disposed while the asset
    // system and the runtime still exist.
    void TearDown() override { vantor::core::AssetCache::Dispose(); }

    void Add(std::string address, std::string content) {
        platform::AssetEntry e;
        e.address = std::move(address);
        e.kind = platform::AssetKind::DataAsset;
        e.content = std::move(content);
        e.labels = {"Prewarm"};
        catalog->Add(std::move(e));
    }
    float Scale() const { return bounce->transform().localScale().x; }

    platform::Runtime runtime;
    std::shared_ptr<platform::AssetCatalog> catalog = std::make_shared<platform::AssetCatalog>();
    // Declared after the runtime and the catalog it is built from, so it is destroyed before both.
    std::unique_ptr<platform::AssetSystem> assets;
    platform::ui::CanvasGroup* group = nullptr;
    BounceWindowAnimation* bounce = nullptr;
};

TEST_F(BounceWindowAnimationTest, ScaleFollowsTheCurvesAndAlphaTheTimeAtItsSpeed) {
    bounce->showCurve = vantor::core::shareddata::CurveLink("Configs/Curves/Show");
    bounce->hideCurve = vantor::core::shareddata::CurveLink("Configs/Curves/Hide");
    bounce->speed = 2;
    // Speed 2 turns 0.25 into 0.5. The show curve gives 0.5 + 0.5 * 0.5 = 0.75 there, while alpha
    // is the scaled time itself.
    bounce->ProcessShowing(0.25f);
    EXPECT_NEAR(Scale(), 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    bounce->ProcessShowing(0.75f);  // the curve is read at most at 1
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    // The scaled time is again 0.5. Alpha runs backwards as 1 - 0.5, and the hide curve has fallen
    // from 1 to 0.5.
    bounce->ProcessHiding(0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_NEAR(Scale(), 0.5f, 1e-4f);
    // The scaled time would be 2, so it has to be limited to 1. Otherwise alpha would come out as
    // 1 - 2 = -1.
    bounce->ProcessHiding(1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_NEAR(Scale(), 0.0f, 1e-4f);
}

TEST_F(BounceWindowAnimationTest, WithoutItsCurvesTheWindowOnlyFades) {
    platform::ScopedLogCapture log;
    bounce->ProcessShowing(0.5f);  // default speed 1, empty links
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    // This address is not in the catalog, and a link that finds no curve must act like an empty
    // one: the scale stays at 1 and alpha still falls to 1 - 0.5 = 0.5.
    bounce->hideCurve = vantor::core::shareddata::CurveLink("Configs/Curves/Missing");
    bounce->ProcessHiding(0.5f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
}

}  // namespace
