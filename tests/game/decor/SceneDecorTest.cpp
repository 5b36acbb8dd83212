// The decor around the grid and the orthographic camera focus.
#include <gtest/gtest.h>

#include "game/decor/CameraFocus.h"
#include "game/decor/CameraFocusTarget.h"
#include "game/decor/DecorTypes.h"
#include "game/decor/LevelFill.h"
#include "game/puzzle/Level.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/decor/DecorTestSupport.h"
#include "tests/game/GameLayers.h"

namespace {

using platform::GameObject;
using platform::Vector3;
using qorvane::hypercasual::behaviours::CameraFocus;
using qorvane::hypercasual::behaviours::CameraFocusTarget;

struct Decor : decortest::DecorTest {};

TEST_F(Decor, LevelFillFramesEveryLoadedGridAndIgnoresOtherLevels) {
    GameObject* object = GameObject::Create("Fill");
    // The object stays inactive until levelSides is filled, so the component already has its four
    // sides when activation starts it.
    object->SetActive(false);
    auto* fill = object->AddComponent<tessary::core::LevelFill>();
    std::vector<GameObject*> sides;
    for (int i = 0; i < 4; ++i) {
        sides.push_back(GameObject::Create("Side" + std::to_string(i)));
        fill->levelSides.emplace_back(&sides.back()->transform());
    }
    object->SetActive(true);
    // The sides were created active, so this shows that activation alone hides them, before the
    // app is ready or a level is loaded.
    for (GameObject* side : sides) EXPECT_FALSE(side->activeSelf());
    Ready();

    auto* level = GameObject::Create("Level")->AddComponent<tessary::core::Level>();
    level->minPos = {0, 0, 0};
    level->maxPos = {1.5f, 0, 2.5f};
    game->Load(level, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(sides[size_t(i)]->activeSelf());
        // The order of levelSides matters: sides 0 and 1 go to the level's minPos, sides 2 and 3
        // to its maxPos, here (0, 0, 0) and (1.5, 0, 2.5).
        EXPECT_EQ(sides[size_t(i)]->transform().position(), i < 2 ? level->minPos : level->maxPos) << "side " << i;
    }

    auto* next = GameObject::Create("Next")->AddComponent<tessary::core::Level>();
    next->minPos = {-1, 0, -1};
    next->maxPos = {3, 0, 4};
    game->Load(next, 2);
    // One side from each pair is enough to show that a second load moves the frame, which is
    // already visible, to the new corners.
    EXPECT_EQ(sides[0]->transform().position(), next->minPos);
    EXPECT_EQ(sides[3]->transform().position(), next->maxPos);

    game->Load(nullptr, 3);  // no puzzle level: the frame stays where it was
    EXPECT_EQ(sides[3]->transform().position(), next->maxPos);
}

TEST_F(Decor, CameraFocusSizesTheViewForTheBoxOneFrameAfterCreation) {
    struct Case {
        float aspect;
        // The orthographic size is half the view's height, so the 10 by 5 box needs the larger of
        // 5 / 2 and 10 / 2 / aspect. Aspect 1.5 gives 5 / 1.5 = 3.33 and 0.5 gives 10, both set by
        // the width; at 2.5 the width needs only 2, so the height's 2.5 wins; at 2.0 both give
        // 2.5.
        float size;
    } cases[] = {{1.5f, 3.3333333f}, {2.5f, 2.5f}, {2.0f, 2.5f}, {0.5f, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aspect);
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<platform::Camera>();
        camera->SetOrthographic(true);
        camera->SetAspect(c.aspect);

        GameObject* object = GameObject::Create("Focus");
        object->SetActive(false);
        object->transform().SetPosition({1, 2, 0});
        auto* focus = object->AddComponent<CameraFocus>();
        // The centre is relative to the object: (1, 2) plus (0.5, 0.5) gives the expected camera
        // position (1.5, 2.5). The 7 in z must not reach the camera, which stays at -10.
        focus->bounds = platform::Bounds({0.5f, 0.5f, 7}, {10, 5, 1});
        object->SetActive(true);
        // No case expects 5, so a focus that never ran could not pass the check after the step.
        EXPECT_EQ(camera->orthographicSize(), 5.0f);  // nothing before the next frame
        Step();
        EXPECT_NEAR(camera->orthographicSize(), c.size, 1e-5f);
        // Over the box's centre in the world, at the camera's own depth.
        EXPECT_EQ(cameraObject->transform().position(), Vector3(1.5f, 2.5f, -10));
        // Removed at once, because the next case creates another camera tagged MainCamera before
        // any frame is stepped.
        platform::Object::DestroyImmediate(cameraObject);
        platform::Object::DestroyImmediate(object);
    }
}

TEST_F(Decor, SnapToChildrenFramesOnlyMarkedRenderersAndSolidColliders) {
    gametest::RegisterEveryLayer();
    GameObject* root = GameObject::Create("Scene");
    auto* focus = root->AddComponent<CameraFocus>();
    auto cube = [&](const char* name, Vector3 at, bool marked) {
        GameObject* child = GameObject::Create(name, &root->transform());
        child->transform().SetPosition(at);
        child->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::Cube());
        child->AddComponent<platform::MeshRenderer>();
        if (marked) child->AddComponent<CameraFocusTarget>();
        return child;
    };
    cube("Grid", {0, 0, 0}, true);
    cube("Far", {2, 0, 0}, true);
    // If it were counted, the box would reach x = 50.5.
    cube("Unmarked", {50, 0, 0}, false);
    auto collider = [&](const char* name, Vector3 at, bool trigger) {
        GameObject* child = GameObject::Create(name, &root->transform());
        child->transform().SetPosition(at);
        child->AddComponent<platform::BoxCollider>()->isTrigger = trigger;
        child->AddComponent<CameraFocusTarget>();
    };
    collider("Wall", {0, 3, 0}, false);
    // Marked like the wall, but a trigger: if it were counted, the box would reach down to y =
    // -9.5.
    collider("Sensor", {0, -9, 0}, true);

    focus->SnapToChildren();
    // Grid sets the lower corner; in the upper one, 2.5 comes from Far's right face and 3.5 from
    // the top of Wall.
    EXPECT_EQ(focus->bounds.min(), Vector3(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(focus->bounds.max(), Vector3(2.5f, 3.5f, 0.5f));
}

}  // namespace
