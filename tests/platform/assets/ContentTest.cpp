// The app's own content folder: its catalog reads and names the game as the first scene; the platform's
// demo scene boots on the platform's types alone; its labels load.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetSystem.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/BinaryAsset.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

TEST(ShippedContent, BootsTheDemoSceneAndLoadsEveryAsset) {
    reflect::TypeRegistry registry;
    RegisterAssetTypes(registry);
    Runtime runtime;
    AssetSystemSettings settings;
    settings.contentFolder = TESSARY_SOURCE_DIR "/content";
    settings.registry = &registry;
    AssetSystem assets(runtime, settings);

    // The game scene needs the upper layers' types; the demo scene is the platform's own.
    EXPECT_EQ(assets.FirstSceneAddress(), "Scenes/Game");
    auto boot = runtime.Boot("Scenes/Demo");
    ASSERT_TRUE(boot && boot->succeeded()) << Describe(boot ? boot->error() : nullptr);
    Scene& scene = runtime.scenes().GetActiveScene();
    EXPECT_EQ(scene.address(), "Scenes/Demo");
    Transform* board = nullptr;
    for (GameObject* r : scene.GetRootGameObjects())
        if (r->name() == "Board") board = &r->transform();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->childCount(), 10);
    EXPECT_EQ(board->Find("Piece")->localPosition(), Vector3(0, 0.5f, 0));

    // Every asset of the root catalog (the platform's own demo content) loads: the scene through
    // LoadScene, the rest through LoadAsset. Included catalogs hold the upper layers' content, whose
    // types only those layers register.
    std::ifstream rootFile(TESSARY_SOURCE_DIR "/content/catalog.json");
    const auto root = nlohmann::json::parse(rootFile);
    std::vector<AsyncOperationHandle<std::shared_ptr<Asset>>> loads;
    for (const auto& item : root.at("assets")) {
        const AssetEntry* e = assets.catalog()->Find(item.at("address").get<std::string>());
        ASSERT_NE(e, nullptr) << item.dump();
        if (e->kind != AssetKind::Scene) loads.push_back(assets.LoadAsset(e->address));
    }
    ASSERT_FALSE(loads.empty());
    bool tileIsPrewarmed = false;
    for (const AssetEntry* e : assets.catalog()->WithLabel("Prewarm")) tileIsPrewarmed |= e->address == "Templates/Tile";
    EXPECT_TRUE(tileIsPrewarmed);
    auto tileLoad = assets.LoadTemplate("Templates/Tile");
    runtime.StepFrames(2, 1.0f / 60);
    for (auto& h : loads) EXPECT_EQ(h.Status(), AsyncOperationStatus::Succeeded) << Describe(h.OperationException());
    ASSERT_EQ(tileLoad.Status(), AsyncOperationStatus::Succeeded) << Describe(tileLoad.OperationException());
    auto tile = tileLoad.Result();
    ASSERT_TRUE(tile);
    GameObject* copy = Instantiate(*tile, board, registry);
    EXPECT_EQ(copy->transform().localScale(), Vector3(1, 0.2f, 1));
    EXPECT_FALSE(copy->transform().Find("Content")->gameObject()->activeSelf());

    // As the headless app runs it: 120 frames, then closed as the window does.
    runtime.StepFrames(120, 1.0f / 60);
    runtime.Close();
    EXPECT_EQ(runtime.scenes().GetActiveScene().address(), "Scenes/Demo");
}
