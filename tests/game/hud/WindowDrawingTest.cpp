// The shipped HUD and level-completed window drawn headless: their panels and buttons land where
// their layout puts them, and their labels put text on screen.
#include <gtest/gtest.h>

#include "platform/gfx/TextureRegistry.h"
#include "platform/gfxsdl/FontCache.h"
#include "platform/gfxsdl/OffscreenRenderer.h"
#include "platform/input/Screen.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Text.h"
#include "tests/game/hud/HudTestSupport.h"

using namespace hudtest;
using qorvane::hypercasual::ui::GameHud;
using qorvane::hypercasual::ui::LevelCompletedWindow;

namespace {

constexpr int W = 540, H = 960;

struct Drawing : HudFixture {
    platform::gfx::FontCache fonts;
    platform::gfx::TextureRegistry textures;
    platform::gfx::OffscreenRenderer offscreen{W, H, fonts};
    platform::SceneRenderer renderer{&offscreen, textures};
    Drawing() {
        platform::Screen::SetResolution(W, H);
        platform::ui::Text::SetMeasurer(&fonts);
    }
    ~Drawing() override { platform::ui::Text::SetMeasurer(nullptr); }
    platform::gfx::Image Draw() {
        renderer.Render();
        return offscreen.ReadPixels();
    }
    // Screen points count from the bottom left.
    static platform::Color32 At(const platform::gfx::Image& image, int x, int y) { return image.GetPixel(x, H - 1 - y); }
    // A colour of the given alpha drawn over the black screen.
    static void ExpectNear(platform::Color32 actual, platform::Color expected, const std::string& what) {
        EXPECT_NEAR(actual.r, expected.r * expected.a * 255, 2) << what;
        EXPECT_NEAR(actual.g, expected.g * expected.a * 255, 2) << what;
        EXPECT_NEAR(actual.b, expected.b * expected.a * 255, 2) << what;
    }
    // Pixels in the box that differ from its corner's colour (text drawn on a flat panel).
    static int Marked(const platform::gfx::Image& image, int x0, int y0, int x1, int y1) {
        const platform::Color32 ground = At(image, x0, y0);
        int marked = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const platform::Color32 c = At(image, x, y);
                if (c.r != ground.r || c.g != ground.g || c.b != ground.b) ++marked;
            }
        return marked;
    }
};

TEST_F(Drawing, HudDrawsItsBeginButtonLabelAndLevelNumber) {
    game->SetPhase(HyperCasualGamePhase::ReadyToBegin);
    ASSERT_NE(ShowNow<GameHud>(), nullptr);
    const platform::gfx::Image image = Draw();
    // The begin button: 320 x 96 at 170 above the bottom centre, green, with its label inside.
    ExpectNear(At(image, 120, 170), {0.2f, 0.72f, 0.38f, 1}, "begin button");
    EXPECT_GT(Marked(image, 120, 130, 420, 210), 100);
    // The coin balance at the top right: a grey panel (150 x 56) with the gold icon.
    ExpectNear(At(image, W - 90 + 60, H - 70), {0.3f, 0.32f, 0.38f, 0.92f}, "coins panel");
    ExpectNear(At(image, W - 90 - 75 + 28, H - 70), {1.0f, 0.82f, 0.2f, 1}, "coin icon");
    // The level number at the top centre puts text on the background.
    EXPECT_GT(Marked(image, 175, H - 100, 365, H - 40), 100);
    // No restart button before the level begins; in play it is there and begin is gone.
    const platform::Color32 restartSpot = At(image, 30, H - 70);
    game->SetPhase(HyperCasualGamePhase::IsPlaying);
    const platform::gfx::Image playing = Draw();
    ExpectNear(At(playing, 30, H - 70), {0.3f, 0.32f, 0.38f, 0.92f}, "restart button");
    EXPECT_NE(At(playing, 120, 170).g, At(image, 120, 170).g);
    EXPECT_NE(restartSpot.g, At(playing, 30, H - 70).g);
}

TEST_F(Drawing, CompletedWindowDrawsItsPanelTitleAndNextButton) {
    PlayLevel(8);
    ASSERT_NE(ShowNow<LevelCompletedWindow>(), nullptr);
    const platform::gfx::Image image = Draw();
    // A 460 x 420 panel in the middle; Next is a blue 240 x 80 button 70 above its bottom.
    ExpectNear(At(image, W / 2 - 200, H / 2), {0.13f, 0.15f, 0.2f, 0.95f}, "panel");
    const int nextY = H / 2 - 210 + 70;
    ExpectNear(At(image, W / 2 - 110, nextY), {0.25f, 0.55f, 0.95f, 1}, "next button");
    EXPECT_GT(Marked(image, W / 2 - 110, nextY - 35, W / 2 + 110, nextY + 35), 50);
    // The title near the panel's top.
    EXPECT_GT(Marked(image, W / 2 - 200, H / 2 + 110, W / 2 + 200, H / 2 + 180), 100);
}

}  // namespace
