// Drawing a frame offscreen: 500 cubes' worth of triangles (6,000) and 200 UI quads on a
// 540x960 target, through a draw list and the software renderer, against the same triangles and
// rectangles handed to SDL directly.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gfx/DrawList.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfxsdl/FontCache.h"
#include "platform/gfxsdl/OffscreenRenderer.h"

using namespace platform;
using namespace platform::gfx;

namespace {

constexpr int kWidth = 540, kHeight = 960;

// 500 cubes in a 20 x 25 grid, each as 12 triangles (two per face, faces shrunk toward the
// centre so that every triangle covers pixels), in painter's order.
std::vector<Vertex> CubeTriangles() {
    std::vector<Vertex> out;
    for (int i = 0; i < 500; ++i) {
        const float cx = 14 + float(i % 20) * 26.5f, cy = 40 + float(i / 20) * 35;
        for (int face = 0; face < 6; ++face) {
            const float s = 12 - float(face) * 1.5f;
            const Color32 c{uint8_t(40 + face * 35), uint8_t(200 - face * 20), uint8_t((i * 7) % 255), 255};
            const Vector2 a{cx - s, cy - s}, b{cx + s, cy - s}, d{cx + s, cy + s}, e{cx - s, cy + s};
            for (Vector2 p : {a, b, d, a, d, e}) out.push_back(Vertex{p, c, {}});
        }
    }
    return out;
}

std::vector<Rect> UiRects() {
    std::vector<Rect> out;
    for (int i = 0; i < 200; ++i) out.push_back(Rect(float(i % 10) * 54 + 2, float(i / 10) * 48 + 2, 50, 20));
    return out;
}

void BM_DrawListFrame(benchmark::State& state) {
    FontCache fonts;
    TextureRegistry textures;
    OffscreenRenderer renderer(kWidth, kHeight, fonts);
    const auto tris = CubeTriangles();
    const auto rects = UiRects();
    DrawList list;
    for (auto _ : state) {
        list.Reset();
        list.Clear(Color(0.1f, 0.1f, 0.2f, 1));
        list.AddTriangles(tris);
        for (const Rect& r : rects) list.AddQuad(r, Color(1, 1, 1, 0.6f));
        renderer.Render(list, textures);
    }
    const Image img = renderer.ReadPixels();
    if (list.TriangleCount() != 6000 || img.GetPixel(27, 20).a != 255) state.SkipWithError("frame not drawn");
    state.counters["triangles"] = double(list.TriangleCount());
}
BENCHMARK(BM_DrawListFrame)->Unit(benchmark::kMillisecond);

// The plain primitive: the same vertices and rectangles straight to SDL's software renderer.
void BM_RawSdlFrame(benchmark::State& state) {
    // The same opaque target format as OffscreenRenderer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    const auto tris = CubeTriangles();
    std::vector<SDL_Vertex> verts;
    for (const Vertex& v : tris)
        verts.push_back(SDL_Vertex{{v.position.x, v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {0, 0}});
    std::vector<SDL_FRect> rects;
    for (const Rect& r : UiRects()) rects.push_back(SDL_FRect{r.x, r.y, r.width, r.height});
    for (auto _ : state) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 26, 26, 51, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, nullptr, verts.data(), int(verts.size()), nullptr, 0);
        for (const SDL_FRect& r : rects) {
            SDL_SetRenderDrawColor(renderer, 255, 255, 255, 153);
            SDL_RenderFillRectF(renderer, &r);
        }
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RawSdlFrame)->Unit(benchmark::kMillisecond);

// 200 labels of 20 characters laid out and drawn (glyph cache warm).
void BM_TextFrame(benchmark::State& state) {
    FontCache fonts;
    TextureRegistry textures;
    OffscreenRenderer renderer(kWidth, kHeight, fonts);
    const FontSpec font{"DejaVuSans", 16, FontStyle::Regular};
    DrawList list;
    size_t glyphs = 0;
    for (auto _ : state) {
        list.Reset();
        glyphs = 0;
        for (int i = 0; i < 200; ++i) {
            const auto layout = TextLayout::Layout(fonts, font, "Level 12 - 250 coins");
            glyphs += layout.glyphs.size();
            TextLayout::Draw(list, layout, Vector2(float(i % 4) * 135, float(i / 4) * 19));
        }
        renderer.Render(list, textures);
    }
    if (glyphs != 200 * 20) state.SkipWithError("text not laid out");
}
BENCHMARK(BM_TextFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
