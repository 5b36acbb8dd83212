// The scene renderer drawing into the offscreen back end: what lands on which pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/gfxsdl/FontCache.h"
#include "platform/gfxsdl/ImageCodec.h"
#include "platform/gfxsdl/OffscreenRenderer.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/runtime/Runtime.h"

using namespace platform;
using namespace platform::gfx;

namespace {

// Width and height differ, so swapping the axes would show up in the sampled pixels.
constexpr int W = 120, H = 160;

// Renders a scene into memory and reads the pixels back. The renderer is given the offscreen back
// end and the texture registry, so it is declared after them and destroyed first.
class SceneDraw : public ::testing::Test {
protected:
    SceneDraw() : offscreen(W, H, fonts), renderer(&offscreen, textures) {
        // The screen size must match the back end, because WorldToScreenPoint results are used
        // directly as pixel positions.
        Screen::SetResolution(W, H);
        // Called for cameras with a target texture. It draws the list at the target's size in a
        // separate back end, so the main image stays untouched.
        renderer.SetOffscreenDrawer([this](const DrawList& list, const TextureRegistry& t, int w, int h) {
            OffscreenRenderer r(w, h, fonts);
            r.Render(list, t);
            return r.ReadPixels();
        });
    }
    // The resolution is static state that outlives the fixture, so it is set back for later tests.
    ~SceneDraw() override { Screen::SetResolution(540, 960); }

    // The black background lets the tests read black as nothing drawn there.
    Camera* MakeCamera(Vector3 position, Vector3 euler) {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->SetBackgroundColor(Color::black());
        return cam;
    }
    // Makes an object with a material of its own, so recolouring one leaves the others alone.
    // Unlit is the default, which makes the drawn colour equal the given one. The name is read
    // before the mesh pointer is moved away.
    MeshRenderer* MakeMesh(std::shared_ptr<const Mesh> mesh, Vector3 position, Color color, bool lit = false) {
        GameObject* go = GameObject::Create(mesh->name());
        go->transform().SetPosition(position);
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* r = go->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>();
        m->SetColor(color);
        m->SetLit(lit);
        r->SetSharedMaterial(m);
        return r;
    }
    // Renders a new frame each time; a change to the scene shows up after the next call.
    Image Draw() {
        renderer.Render();
        return offscreen.ReadPixels();
    }
    // A screen point (lower-left origin) as an image pixel.
    static Color32 At(const Image& image, Vector3 screen) {
        // Image rows count from the top, screen rows from the bottom. With H at 160, screen y 0 is
        // row 159 and y 159 is row 0. The depth in z is ignored.
        return image.GetPixel(int(screen.x), H - 1 - int(screen.y));
    }

    Runtime runtime;
    FontCache fonts;
    TextureRegistry textures;
    OffscreenRenderer offscreen;
    SceneRenderer renderer;
};

// Allows a difference of 1 per channel for rounding and doesn't compare alpha.
void ExpectColor(Color32 actual, Color32 expected, const std::string& what, int tol = 1) {
    EXPECT_LE(std::abs(actual.r - expected.r), tol) << what;
    EXPECT_LE(std::abs(actual.g - expected.g), tol) << what;
    EXPECT_LE(std::abs(actual.b - expected.b), tol) << what;
}

TEST_F(SceneDraw, TopFaceOfALitCubeShowsItsLitColour) {
    Camera* cam = MakeCamera({0, 4, -4}, {45, 0, 0});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->SetIntensity(0.8f);
    const Color base{0.9f, 0.5f, 0.2f, 1};
    MakeMesh(Mesh::Cube(), {0, 0, 0}, base, true);

    const Image image = Draw();
    // Expected colours come from the same shading function, applied to the normal of each visible
    // face. The test thus checks that the right normal reaches the right pixels, not the lighting
    // formula.
    const Color lit = RenderSettings::Shade(base, Vector3::up(), light);
    const Color side = RenderSettings::Shade(base, Vector3::back(), light);
    ExpectColor(At(image, cam->WorldToScreenPoint({0, 0.5f, 0})), Color32::From(lit), "top face");
    ExpectColor(At(image, cam->WorldToScreenPoint({0, 0, -0.5f})), Color32::From(side), "front face");
    // If both faces had the same shade, the two checks above couldn't tell them apart.
    EXPECT_NE(Color32::From(lit), Color32::From(side));
    ExpectColor(At(image, {2, 2, 0}), {0, 0, 0, 255}, "background");
}

TEST_F(SceneDraw, NearerGeometryCoversFartherWhateverTheOrder) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    // The near cube is created first, so only depth sorting can put it in front.
    MakeMesh(Mesh::Cube(), {0, 0, -2}, Color::red());
    // Scaled to 6 by 6 it reaches 3 units from its centre, so the point (2, 2, 3) lies on the quad
    // and shows beside the cube.
    MakeMesh(Mesh::Quad(), {0, 0, 3}, Color::blue())->transform().SetLocalScale({6, 6, 1});
    const Image image = Draw();
    // The cube is one unit wide around z -2, which puts its front face at -2.5.
    ExpectColor(At(image, cam->WorldToScreenPoint({0, 0, -2.5f})), {255, 0, 0, 255}, "near cube");
    ExpectColor(At(image, cam->WorldToScreenPoint({2, 2, 3})), {0, 0, 255, 255}, "far quad");
}

TEST_F(SceneDraw, BackFacesAreCulledAndMirroredObjectsStillDraw) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    // A quad facing away from the camera is not drawn.
    MeshRenderer* away = MakeMesh(Mesh::Quad(), {0, 0, 0}, Color::green());
    away->transform().SetEulerAngles({0, 180, 0});
    ExpectColor(At(Draw(), cam->WorldToScreenPoint({0, 0, 0})), {0, 0, 0, 255}, "back face");
    // Turned to face the camera again by a mirror (negative scale), it is drawn.
    away->transform().SetLocalScale({1, 1, -1});
    // A negative scale on one axis reverses the winding of the triangles, so culling has to take
    // the mirror into account to keep this side visible.
    ExpectColor(At(Draw(), cam->WorldToScreenPoint({0, 0, 0})), {0, 255, 0, 255}, "mirrored front");
}

TEST_F(SceneDraw, GeometryCrossingTheNearPlaneIsClippedNotDropped) {
    // A floor that runs from behind the camera to far ahead of it.
    Camera* cam = MakeCamera({0, 1, 0}, {20, 0, 0});
    MeshRenderer* floor = MakeMesh(Mesh::Plane(), {0, 0, 3}, Color::white());
    floor->transform().SetLocalScale({2, 1, 2});
    // Confirms that the floor really starts behind the camera; otherwise the clipping would go
    // untested.
    ASSERT_LT(floor->bounds().min().z, cam->transform().position().z);
    const Image image = Draw();
    // Three rows above the bottom edge, where the floor is closest to the camera.
    ExpectColor(At(image, {W / 2.0f, 3, 0}), {255, 255, 255, 255}, "floor under the camera");
    EXPECT_GT(renderer.lastSceneTriangleCount(), 0u);
    // Something entirely behind the camera draws nothing.
    floor->transform().SetPosition({0, 0, -30});
    // The triangle count belongs to the last rendered frame, so another draw has to come before
    // reading it.
    Draw();
    EXPECT_EQ(renderer.lastSceneTriangleCount(), 0u);
}

TEST_F(SceneDraw, CullingMaskInactiveAndDisabledRenderersAreLeftOut) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    MeshRenderer* cube = MakeMesh(Mesh::Cube(), {0, 0, 0}, Color::red());
    // Computed once for all cases, which works because no case moves the camera.
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, -0.5f});
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    };
    // Each pair hides the cube and brings it back. The layer case moves the cube to layer 5 and
    // clears bit 5 of the mask; its undo restores only the mask, since -1 has every bit set and
    // shows layer 5 too.
    const Case cases[] = {
        {"disabled", [&] { cube->SetEnabled(false); }, [&] { cube->SetEnabled(true); }},
        {"inactive", [&] { cube->gameObject()->SetActive(false); }, [&] { cube->gameObject()->SetActive(true); }},
        {"layer", [&] { cube->gameObject()->SetLayer(5); cam->SetCullingMask(~(1 << 5)); },
         [&] { cam->SetCullingMask(-1); }},
        {"camera off", [&] { cam->SetEnabled(false); }, [&] { cam->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        // Also proves that the previous case was undone, so each black pixel below comes from its
        // own change.
        ExpectColor(At(Draw(), centre), {255, 0, 0, 255}, std::string("before ") + c.what);
        c.change();
        ExpectColor(At(Draw(), centre), {0, 0, 0, 255}, c.what);
        c.undo();
    }
}

TEST_F(SceneDraw, CamerasDrawInDepthOrderIntoTheirRects) {
    Camera* back = MakeCamera({0, 0, -10}, {0, 0, 0});
    back->SetBackgroundColor(Color::blue());
    Camera* front = MakeCamera({0, 0, -10}, {0, 0, 0});
    front->SetBackgroundColor(Color::red());
    // Covers the right half, pixels 60 to 119 of 120, which is why the samples lie at x 10 and
    // 110.
    front->SetRect({0.5f, 0, 0.5f, 1});
    front->SetDepth(1);
    // Depth decides the order, lower first, so the front camera paints over the full-screen one in
    // its half.
    back->SetDepth(0);
    const Image image = Draw();
    ExpectColor(image.GetPixel(10, 10), {0, 0, 255, 255}, "left half");
    ExpectColor(image.GetPixel(W - 10, 10), {255, 0, 0, 255}, "right half");
    // Swapping depths: the full-screen camera covers the other.
    back->SetDepth(2);
    ExpectColor(Draw().GetPixel(W - 10, 10), {0, 0, 255, 255}, "after swap");
}

TEST_F(SceneDraw, SameSceneTwiceGivesTheSameBytes) {
    MakeCamera({1, 6, -6}, {40, -10, 0});
    GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, -30, 0});
    // A 5 by 5 grid of cubes, spaced 1.2 apart so that there are gaps between them.
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z <= 2; ++z) MakeMesh(Mesh::Cube(), {float(x) * 1.2f, 0, float(z) * 1.2f}, {0.3f, 0.6f, 0.9f, 1}, true);
    MakeMesh(Mesh::Sphere(), {0, 1.5f, 0}, Color::white(), true);
    // Two separate renders of an unchanged scene must encode to identical bytes, which needs a
    // stable drawing order.
    const auto first = ImageCodec::EncodePng(Draw());
    const auto second = ImageCodec::EncodePng(Draw());
    EXPECT_EQ(first, second);
    // And not blank: more than two colours.
    const Image image = offscreen.ReadPixels();
    std::set<uint32_t> colours;
    for (int y = 0; y < H; y += 4)
        for (int x = 0; x < W; x += 4) {
            Color32 c = image.GetPixel(x, y);
            // Packs the three channels into one number so that the set counts distinct colours;
            // alpha is left out.
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 3u);
}

TEST_F(SceneDraw, TexturedMaterialShowsItsMapAtTheOffset) {
    // A 2x1 texture: left red, right green; the quad shows the left half at offset 0 and the right
    // half at offset 0.5 (scale 0.5).
    Image tex(2, 1);
    tex.SetPixel(0, 0, {255, 0, 0, 255});
    tex.SetPixel(1, 0, {0, 255, 0, 255});
    const TextureId id = textures.Add(tex);
    Camera* cam = MakeCamera({0, 0, -2}, {0, 0, 0});
    // White leaves the texture's own colours unchanged.
    MeshRenderer* quad = MakeMesh(Mesh::Quad(), {0, 0, 0}, Color::white());
    quad->material().SetMainTexture(id);
    quad->material().SetMainTextureScale({0.5f, 1});
    // The centre has texture coordinate 0.5 across. Scaled by 0.5 it becomes 0.25, in the red
    // pixel; adding the offset of 0.5 gives 0.75, in the green one.
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
    ExpectColor(At(Draw(), centre), {255, 0, 0, 255}, "offset 0");
    quad->material().SetMainTextureOffset({0.5f, 0});
    ExpectColor(At(Draw(), centre), {0, 255, 0, 255}, "offset 0.5");
}

TEST_F(SceneDraw, ParticlesAreCameraFacingSquaresOfTheirColour) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    GameObject* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Clears whatever the system may have emitted on its own, so the single particle from Emit is
    // the one drawn.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->startSpeed = 0;
    ps->startSize = 2;
    ps->startColor = Color::green();
    // Comes after the start values are set, because a particle takes them when it is emitted.
    // Speed 0 keeps it at the origin.
    ps->Emit(1);
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
    // A size of 2 reaches 1 unit to each side, so 1.3 lies just outside the square.
    const Vector3 outside = cam->WorldToScreenPoint({1.3f, 0, 0});
    Image image = Draw();
    ExpectColor(At(image, centre), {0, 255, 0, 255}, "particle");
    ExpectColor(At(image, outside), {0, 0, 0, 255}, "beside it");
    // Seen from the side the square still faces the camera.
    cam->transform().SetPosition({10, 0, 0});
    cam->transform().SetEulerAngles({0, -90, 0});
    ExpectColor(At(Draw(), cam->WorldToScreenPoint({0, 0, 0})), {0, 255, 0, 255}, "from the side");
}

TEST_F(SceneDraw, CameraRendersIntoItsTargetTexture) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam->SetBackgroundColor(Color::blue());
    MakeMesh(Mesh::Cube(), {0, 0, 0}, Color::red());
    RenderTexture target(40, 30);
    cam->SetTargetTexture(&target);
    // A camera with a target is not drawn to the screen.
    ExpectColor(Draw().GetPixel(2, 2), {0, 0, 0, 255}, "screen without it");
    // Rendering by hand fills the target through the drawer that the fixture installed.
    cam->Render();
    ExpectColor(target.pixels().GetPixel(20, 15), {255, 0, 0, 255}, "cube in the texture");
    ExpectColor(target.pixels().GetPixel(1, 1), {0, 0, 255, 255}, "its background");
    const Image part = target.ReadPixels(Rect(0, 0, 10, 5));
    EXPECT_EQ(part.Width(), 10);
    // The region starts at the lower left, so the last of its 5 image rows, row 4, is the bottom
    // row of the texture.
    ExpectColor(part.GetPixel(0, 4), {0, 0, 255, 255}, "bottom row read");
    // The region would end at x 45, past the texture's width of 40.
    EXPECT_THROW(target.ReadPixels(Rect(35, 0, 10, 5)), ArgumentException);
    EXPECT_THROW(RenderTexture(0, 10), ArgumentException);
}

TEST_F(SceneDraw, OverlaysGoOverTheSceneAndAThrowingOneIsLogged) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    // Large enough to fill the screen, so pixels not covered by the overlay must be red.
    MakeMesh(Mesh::Cube(), {0, 0, 0}, Color::red())->transform().SetLocalScale({20, 20, 1});
    renderer.AddOverlay([](DrawList& list, int w, int h) { list.AddQuad(Rect(0, 0, float(w) / 2, float(h)), Color::green()); });
    // Throws while its clip rectangle is still pushed. The frame must complete all the same, with
    // the exception logged and the other overlay and the scene in place.
    const int bad = renderer.AddOverlay([](DrawList& list, int, int) {
        list.PushClip(Rect(0, 0, 1, 1));
        throw std::runtime_error("overlay broke");
    });
    ScopedLogCapture log;
    Image image = Draw();
    ExpectColor(image.GetPixel(10, H / 2), {0, 255, 0, 255}, "overlay");
    ExpectColor(image.GetPixel(W - 10, H / 2), {255, 0, 0, 255}, "scene");
    EXPECT_TRUE(log->Contains(LogLevel::Exception, "overlay broke"));
    // The number returned by AddOverlay identifies the overlay; removing it a second time reports
    // false.
    EXPECT_TRUE(renderer.RemoveOverlay(bad));
    EXPECT_FALSE(renderer.RemoveOverlay(bad));
}

}  // namespace
