// Drawing one frame of a real scene offscreen: 500 lit cubes (a 20 x 25 grid seen by an angled
// camera) and a canvas of 200 widgets (100 images, 100 labels), through the scene renderer
// (projection, lighting, culling, depth sort, UI) and the software back end at 540x960.
// BM_SceneBuild is the scene renderer's share alone (the draw list, without rasterising).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfxsdl/FontCache.h"
#include "platform/gfxsdl/OffscreenRenderer.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

constexpr int kWidth = 540, kHeight = 960;

// Members are built in declaration order and destroyed in reverse, so fonts must stay above
// offscreen, and textures and offscreen above renderer, because the later ones receive the earlier
// ones when constructed.
struct BenchScene {
    BenchScene() : offscreen(kWidth, kHeight, fonts), renderer(&offscreen, textures) {
        // The screen and canvas sizes repeat the size given to the offscreen renderer, so the
        // layout, the camera picture and the pixel buffer agree.
        Screen::SetResolution(kWidth, kHeight);
        ui::Canvas::SetScreenSize(kWidth, kHeight);
        ui::Text::SetMeasurer(&fonts);

        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        // Looking down at 50 degrees from height 22, the centre ray meets the ground near z = -20
        // + 22 / tan 50 = -1.5, which lies inside the cube grid.
        cam->transform().SetPosition({0, 22, -20});
        cam->transform().SetEulerAngles({50, 0, 0});
        cam->AddComponent<Camera>();
        GameObject::Create("Light")->AddComponent<Light>()->transform().SetEulerAngles({50, -30, 0});
        auto material = std::make_shared<Material>();
        material->SetColor({0.3f, 0.6f, 0.9f, 1});
        for (int i = 0; i < 500; ++i) {
            GameObject* cube = GameObject::Create("Cube");
            // The remainder picks the column and the integer division the row, before either
            // becomes a float. Cube 47 is in column 7, row 2, at x = 7.7 - 10.5 = -2.8 and z = 2.2
            // - 13 = -10.8.
            cube->transform().SetPosition({float(i % 20) * 1.1f - 10.5f, 0, float(i / 20) * 1.1f - 13});
            cube->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Cube());
            cube->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        }

        GameObject* canvas = GameObject::Create<ui::RectTransform>("Canvas");
        canvas->AddComponent<ui::Canvas>();
        for (int i = 0; i < 200; ++i) {
            GameObject* w = GameObject::Create<ui::RectTransform>("Widget", &canvas->transform());
            // The cast holds because the widget was created with a RectTransform as its transform.
            auto* rect = static_cast<ui::RectTransform*>(&w->transform());
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({0, 0});
            rect->SetSizeDelta({50, 20});
            // Ten columns of 54 and twenty rows of 48 fill 540x960 exactly. Widget 37 is in column
            // 7, row 3, at (405, 156).
            rect->SetAnchoredPosition({float(i % 10) * 54 + 27, float(i / 10) * 48 + 12});
            // Rows hold ten widgets, so even and odd numbers make alternating columns of
            // translucent images and labels, each label with its own text.
            if (i % 2 == 0) {
                w->AddComponent<ui::Image>()->SetColor({1, 0.5f, 0.2f, 0.8f});
            } else {
                auto* text = w->AddComponent<ui::Text>();
                text->SetText("Label " + std::to_string(i));
                text->SetFontSize(12);
            }
        }
    }
    // The measurer is set through a static call and points at this scene's fonts, so it is cleared
    // before they are destroyed.
    ~BenchScene() { ui::Text::SetMeasurer(nullptr); }

    Runtime runtime;
    gfx::FontCache fonts;
    gfx::TextureRegistry textures;
    gfx::OffscreenRenderer offscreen;
    SceneRenderer renderer;
};

// Aborts by itself instead of using assert, so the checks also hold in builds that define NDEBUG.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "bench_render: %s\n", what);
        std::abort();
    }
}

void BM_SceneFrame(benchmark::State& state) {
    BenchScene scene;
    for (auto _ : state) scene.renderer.Render();
    // Outside the timed loop: the frame really held the cubes and the widgets.
    Check(scene.renderer.lastSceneTriangleCount() >= 500 * 4, "too few cube triangles");
    Check(scene.renderer.lastFrame().Commands().size() > 100, "the UI was not drawn");
    // The centre pixel is compared with opaque black, so a frame that left it at that colour stops
    // the program.
    Check(scene.offscreen.ReadPixels().GetPixel(kWidth / 2, kHeight / 2) != Color32{0, 0, 0, 255}, "blank frame");
    state.counters["triangles"] = double(scene.renderer.lastSceneTriangleCount());
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

void BM_SceneBuild(benchmark::State& state) {
    BenchScene scene;
    // The list is declared outside the loop, so each iteration builds into the same object.
    gfx::DrawList list;
    for (auto _ : state) {
        scene.renderer.BuildFrame(list, kWidth, kHeight);
        // Forces pending writes to memory to count as visible, so the compiler cannot drop the
        // work as unused.
        benchmark::ClobberMemory();
    }
    // A cube has 12 triangles and shows at most three faces, or 6 triangles, from one viewpoint.
    // Four per cube, 2,000 in all, leaves room for culling.
    Check(list.TriangleCount() >= 500 * 4, "too few triangles in the list");
}
BENCHMARK(BM_SceneBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
