// Meshes, materials, renderer bounds and cameras: the math without drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/Errors.h"
#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/PhysicsRaycaster.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/EventSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

// Compares component by component with an absolute tolerance, so a tolerance of 0 demands equal
// values. The text in what tells cases apart when a check inside a loop fails.
void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// The cross product of two edges, taken in index order, must point to the same side as the vertex
// normals. The comparison is strict, so a triangle without area (cross product zero) fails as
// well.
TEST(Mesh, BuiltInFacesWindClockwiseTowardsTheirNormals) {
    for (const char* name : {"Cube", "Plane", "Quad", "Sphere"}) {
        auto mesh = Mesh::BuiltIn(name);
        ASSERT_TRUE(mesh) << name;
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& t = mesh->triangles();
        ASSERT_FALSE(t.empty()) << name;
        // Indices are read in threes, which relies on the count being a multiple of three.
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            // The sum stands in for the average: only the sign of the dot product matters, so
            // dividing by three would change nothing.
            Vector3 avg = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
            ASSERT_GT(Vector3::Dot(face, avg), 0) << name << " triangle " << i / 3;
        }
    }
    EXPECT_EQ(Mesh::BuiltIn("Teapot"), nullptr);
    // The cube and the plane must have exact sizes, and the plane has no thickness at all. The
    // sphere is the one shape here that gets a tolerance.
    ExpectNear(Mesh::Cube()->bounds().size(), Vector3::one(), 0, "cube size");
    ExpectNear(Mesh::Plane()->bounds().size(), Vector3(10, 0, 10), 0, "plane size");
    ExpectNear(Mesh::Sphere()->bounds().extents, Vector3(0.5f, 0.5f, 0.5f), 1e-5f, "sphere extents");
}

// FromData must throw for malformed input instead of building a mesh. Empty normals or uv mean
// "not given" and are accepted; a list that is given must have one entry per vertex.
TEST(Mesh, ContentMeshesAreChecked) {
    const std::vector<Vector3> tri = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    struct Case {
        const char* what;
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        std::vector<Vector3> normals;
        std::vector<Vector2> uv;
    };
    // Each row breaks one rule and leaves the rest valid, so a failure names the missing check.
    // With three vertices the valid indices are 0 to 2, which makes 3 the first one out of range.
    const Case bad[] = {
        {"index count", tri, {0, 1}, {}, {}},
        {"index too big", tri, {0, 1, 3}, {}, {}},
        {"negative index", tri, {0, -1, 2}, {}, {}},
        {"normals count", tri, {0, 1, 2}, {{0, 0, 1}}, {}},
        {"uv count", tri, {0, 1, 2}, {}, {{0, 0}, {1, 1}}},
        {"not finite", {{0, 0, 0}, {0, NAN, 0}, {1, 0, 0}}, {0, 1, 2}, {}, {}},
    };
    for (const Case& c : bad)
        EXPECT_THROW(Mesh::FromData("m", c.vertices, c.indices, c.normals, c.uv), ArgumentException) << c.what;

    // Normals and uv are left out, so FromData has to supply both. For this triangle the edges
    // (0,1,0) and (1,0,0) have the cross product (0,0,-1), which is the expected normal.
    auto mesh = Mesh::FromData("tri", tri, {0, 1, 2});
    // Computed normals face the viewer of the clockwise winding (-z here).
    for (const Vector3& n : mesh->normals()) ExpectNear(n, Vector3::back(), 1e-6f, "computed normal");
    // The uv list is filled to one entry per vertex even though none was passed.
    EXPECT_EQ(mesh->uv().size(), 3u);
}

// The resolution is set before and after each test because Screen keeps it outside the runtime,
// where a change would carry over. The pixel numbers in the camera tests depend on 540 by 960.
class WithRuntime : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetResolution(540, 960); }
    void TearDown() override { Screen::SetResolution(540, 960); }
    // As a fixture member it is built before SetUp and destroyed after TearDown, so each test gets
    // its own runtime, alive for the whole test body.
    Runtime runtime;
};

// material() copies on first use and puts the copy in the renderer's own slot. Both renderers
// start on the same object, so a write that leaked into it would show up on b.
TEST_F(WithRuntime, MaterialInstanceIsMadeOnceAndLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("Tile");
    shared->SetColor(Color::red());
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    Material& own = a->material();
    // The second call must return the same object; a copy per call would lose earlier changes.
    EXPECT_EQ(&own, &a->material());
    EXPECT_EQ(own.name(), "Tile (Instance)");
    own.SetColor(Material::BaseColor, Color::green());
    // sharedMaterial() now returns the instance, not the material assigned at the start. The
    // colour written through the BaseColor property is also what color() reads.
    EXPECT_EQ(a->sharedMaterial()->color(), Color::green());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());

    // Assigning again shares; the next material() copies again.
    a->SetMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
    EXPECT_NE(&a->material(), shared.get());

    Material m;
    EXPECT_EQ(m.color(), Color::white());
    // Reading a property that was never set gives a neutral default instead of an error: clear for
    // colours, a scale of one for textures.
    EXPECT_EQ(m.GetColor("_Missing"), Color::clear());
    EXPECT_EQ(m.GetTextureScale("_Missing"), Vector2::one());
    m.SetTextureOffset(Material::BaseMap, {0.25f, 0});
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, 0));
}

TEST_F(WithRuntime, RendererBoundsFollowTheTransform) {
    GameObject* go = GameObject::Create("cube");
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Cube());
    auto* r = go->AddComponent<MeshRenderer>();
    go->transform().SetPosition({1, 2, 3});
    go->transform().SetLocalScale({2, 1, 4});
    ExpectNear(r->bounds().center, {1, 2, 3}, 1e-5f, "centre");
    ExpectNear(r->bounds().size(), {2, 1, 4}, 1e-5f, "size");
    // A quarter turn about y swaps the x and z sizes, so the scaled cube goes from (2,1,4) to
    // (4,1,2). The box stays aligned with the world axes.
    go->transform().SetEulerAngles({0, 90, 0});
    ExpectNear(r->bounds().size(), {4, 1, 2}, 1e-4f, "rotated size");
    // A 45 degree turn of a unit cube: its box grows to sqrt(2).
    go->transform().SetLocalScale({1, 1, 1});
    go->transform().SetEulerAngles({0, 45, 0});
    // Each horizontal half size becomes 0.5 * cos 45 + 0.5 * sin 45 = 0.707, which doubles to
    // 1.414; the height stays 1.
    ExpectNear(r->bounds().size(), {std::sqrt(2.0f), 1, std::sqrt(2.0f)}, 1e-4f, "45 degrees");

    // Without a MeshFilter the bounds shrink to a point at the transform's position, not at the
    // world origin.
    GameObject* empty = GameObject::Create("no mesh");
    empty->transform().SetPosition({5, 0, 0});
    auto* none = empty->AddComponent<MeshRenderer>();
    ExpectNear(none->bounds().center, {5, 0, 0}, 0, "no mesh centre");
    ExpectNear(none->bounds().size(), Vector3::zero(), 0, "no mesh size");
}

// Projects world points to the screen and back, for both projections and for full and partial
// viewport rects. The camera is moved and turned so that a mix-up of axes or signs can't cancel
// out.
TEST_F(WithRuntime, CameraProjectsPointsAndRaysBackAndForth) {
    GameObject* go = GameObject::Create("cam");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    // The main camera is found by its tag, which was set before the Camera was added.
    EXPECT_EQ(Camera::main(), cam);
    go->transform().SetPosition({2, 10, -6});
    go->transform().SetEulerAngles({50, -20, 0});

    struct Case {
        bool ortho;
        Rect rect;
        Vector3 world;
    };
    const Case cases[] = {
        {false, {0, 0, 1, 1}, {0, 0, 0}},       {false, {0, 0, 1, 1}, {3, 1, 4}},
        {false, {0.25f, 0.5f, 0.5f, 0.5f}, {-2, 0, 1}}, {true, {0, 0, 1, 1}, {0, 0, 0}},
        {true, {0, 0, 1, 1}, {3, 1, 4}},        {true, {0.1f, 0.1f, 0.8f, 0.3f}, {1, -1, 2}},
    };
    for (const Case& c : cases) {
        cam->SetOrthographic(c.ortho);
        cam->SetRect(c.rect);
        const std::string what = std::string(c.ortho ? "ortho " : "perspective ") + std::to_string(c.world.x);
        // The z of a screen point is its depth in front of the camera. ScreenToWorldPoint needs it
        // to pick one point out of the many that share a pixel, so it must be passed back
        // unchanged.
        const Vector3 screen = cam->WorldToScreenPoint(c.world);
        EXPECT_GT(screen.z, 0) << what;
        ExpectNear(cam->ScreenToWorldPoint(screen), c.world, 1e-3f, what + " screen->world");
        const Ray ray = cam->ScreenPointToRay(screen);
        // The ray starts on the near plane and passes through the point.
        const Vector3 toPoint = c.world - ray.origin;
        // The projection onto the ray gives the distance to the closest point on it, provided the
        // direction has unit length. That closest point equals the world point only if the ray
        // really passes through it.
        const float along = Vector3::Dot(toPoint, ray.direction);
        ExpectNear(ray.GetPoint(along), c.world, 2e-3f, what + " ray");
        EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane(), 1e-3f) << what;
        const Vector3 vp = cam->WorldToViewportPoint(c.world);
        ExpectNear(cam->ViewportToScreenPoint(vp), screen, 1e-3f, what + " viewport");
    }
}

TEST_F(WithRuntime, CameraFramesWhatItsSettingsSay) {
    GameObject* go = GameObject::Create("cam");
    auto* cam = go->AddComponent<Camera>();
    // Looking down +z from the origin: a point on the axis is the screen centre.
    Vector3 s = cam->WorldToScreenPoint({0, 0, 10});
    // The centre of 540 by 960 is (270, 480), and the depth of 10 comes through as z.
    ExpectNear(s, {270, 480, 10}, 1e-3f, "axis");
    EXPECT_NEAR(cam->aspect(), 540.0f / 960.0f, 1e-6f);
    // The top edge at distance d is d * tan(fov / 2) up.
    const float top = 10 * std::tan(30 * Mathf::Deg2Rad);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 10}).y, 960, 1e-2f);
    cam->SetFieldOfView(90);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 10, 10}).y, 960, 1e-2f);

    cam->SetOrthographic(true);
    cam->SetOrthographicSize(4);
    // The orthographic size is half the visible height, and depth has no effect on it: y = 4
    // reaches the top edge even at distance 50. The half width is 4 * 0.5625 = 2.25.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 4, 50}).y, 960, 1e-3f);
    EXPECT_NEAR(cam->WorldToScreenPoint({4 * cam->aspect(), 0, 1}).x, 540, 1e-3f);
    // A set aspect overrides the one derived from the pixel rect until ResetAspect; without that
    // call the later aspect checks would still read 2.
    cam->SetAspect(2);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    cam->ResetAspect();
    cam->SetRect({0.5f, 0, 0.5f, 0.5f});
    EXPECT_EQ(cam->pixelRect(), Rect(270, 0, 270, 480));
    EXPECT_NEAR(cam->aspect(), 270.0f / 480.0f, 1e-6f);
    // A rect outside the target is clamped to it; an empty one has aspect 1 (no NaN).
    cam->SetRect({0.5f, 0.5f, 2, 2});
    // Only the part from 0.5 to 1 remains on each axis, which gives 270 by 480 pixels starting at
    // the middle.
    EXPECT_EQ(cam->pixelRect(), Rect(270, 480, 270, 480));
    cam->SetRect({0, 0, 0, 0});
    EXPECT_FLOAT_EQ(cam->aspect(), 1);
    cam->SetRect({0, 0, 1, 1});

    // A point in the camera's own plane stays finite.
    cam->SetOrthographic(false);
    // The depth is zero here, so a plain perspective divide would give infinity or NaN. Only
    // finiteness is promised, not a particular position.
    Vector3 flat = cam->WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(flat.x) && std::isfinite(flat.y));

    // Centre rays go forward.
    go->transform().SetEulerAngles({30, 0, 0});
    ExpectNear(cam->ViewportPointToRay({0.5f, 0.5f, 0}).direction, go->transform().forward(), 1e-5f, "centre ray");
}

// The expected channel is base * (ambient + light colour * intensity * facing), where facing is 1
// for a normal pointing straight at the light.
TEST_F(WithRuntime, LitColourIsBaseTimesAmbientPlusDiffuse) {
    GameObject* go = GameObject::Create("sun");
    auto* light = go->AddComponent<Light>();
    go->transform().SetEulerAngles({90, 0, 0});  // shining straight down
    light->SetIntensity(0.5f);
    light->SetColor({1, 0.5f, 1, 1});
    const Color base{0.8f, 0.4f, 0.2f, 0.5f};
    const Color ambient = RenderSettings::ambientLight();
    Color up = RenderSettings::Shade(base, Vector3::up(), light);
    // Red gets 1 * 0.5 = 0.5 of diffuse light and green 0.5 * 0.5 = 0.25. Alpha is taken from the
    // base colour and is not lit.
    EXPECT_NEAR(up.r, 0.8f * (ambient.r + 0.5f), 1e-5f);
    EXPECT_NEAR(up.g, 0.4f * (ambient.g + 0.25f), 1e-5f);
    EXPECT_FLOAT_EQ(up.a, 0.5f);
    // Facing away from the light: ambient only; no light at all: ambient only.
    Color down = RenderSettings::Shade(base, Vector3::down(), light);
    // The facing term is cut off at zero; a negative one would make the surface darker than
    // ambient light alone.
    EXPECT_NEAR(down.r, 0.8f * ambient.r, 1e-6f);
    EXPECT_NEAR(RenderSettings::Shade(base, Vector3::up(), nullptr).b, 0.2f * ambient.b, 1e-6f);
}

}  // namespace

// Pointer events reach 3D objects with colliders through the camera's physics raycaster.

namespace {

// Being both a component and a click handler lets it sit on the cube and count the clicks
// delivered there.
struct ClickCounter : Component, ui::IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(ui::PointerEventData&) override { ++clicks; }
};

TEST_F(WithRuntime, PointerClicksReachCollidersThroughTheCamera) {
    // The raycaster comes before the event system: it attaches once the system exists.
    GameObject* camObject = GameObject::Create("cam");
    camObject->transform().SetPosition({0, 0, -10});
    auto* cam = camObject->AddComponent<Camera>();
    auto* raycaster = camObject->AddComponent<PhysicsRaycaster>();
    auto* events = GameObject::Create("events")->AddComponent<ui::EventSystem>();
    // Gives the raycaster a frame in which to attach to the event system created after it.
    runtime.Step(1.0f / 60);

    GameObject* cube = GameObject::Create("cube");
    cube->AddComponent<BoxCollider>();
    auto* counter = cube->AddComponent<ClickCounter>();
    // Projecting the cube's centre yields the pixel to click, so the test doesn't depend on the
    // camera's default settings.
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
    events->Click({centre.x, centre.y});
    EXPECT_EQ(counter->clicks, 1);
    events->Click({5, 5});  // beside the cube
    EXPECT_EQ(counter->clicks, 1);

    // A layer outside the mask, or the raycaster off: nothing.
    cube->SetLayer(4);
    // Clears bit 4 alone, so layer 4 is ignored while the other layers still pass.
    raycaster->eventMask = ~(1 << 4);
    events->Click({centre.x, centre.y});
    EXPECT_EQ(counter->clicks, 1);
    // -1 has all bits set, so the mask lets the cube through again and only the disabled raycaster
    // can explain the missing click.
    raycaster->eventMask = -1;
    raycaster->SetEnabled(false);
    events->Click({centre.x, centre.y});
    EXPECT_EQ(counter->clicks, 1);
    raycaster->SetEnabled(true);
    // Enabling takes effect at once: the click arrives without another frame step.
    events->Click({centre.x, centre.y});
    EXPECT_EQ(counter->clicks, 2);
}

}  // namespace
