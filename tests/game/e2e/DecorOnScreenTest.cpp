// The game's own pieces around the puzzle as a player sees them in a real run of the shipped game
// (headless, drawn offscreen, the autoplay swiping and pressing Next): the swipe hint on the first
// level, the frame around the grid, the key slots and the sound toggle on the HUD, the collected
// coins with the multiply offer on the level-completed window, and the coins flying to the balance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/lib/AppOptions.h"
#include "app/lib/AppRunner.h"
#include "app/lib/AppStartup.h"
#include "app/lib/GameControls.h"
#include "app/lib/Presentation.h"
#include "assets/sound/ISoundManager.h"
#include "economy/ui/FundsEmitter.h"
#include "economy/ui/LimitedFundsBalanceDrawer.h"
#include "game/decor/CollectedFundsText.h"
#include "game/decor/Instructions.h"
#include "game/decor/LevelFill.h"
#include "game/decor/SoundToggle.h"
#include "game/hud/LevelCompletedWindow.h"
#include "game/puzzle/Level.h"
#include "game/shell/IFundsCollector.h"
#include "game/shell/ILevelContext.h"
#include "kernel/app/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/gfx/Image.h"
#include "platform/gfxsdl/ImageCodec.h"
#include "platform/gfxsdl/OffscreenRenderer.h"
#include "platform/render/Light.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/e2e/E2eSupport.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using e2etest::Game;
using platform::Color32;
using platform::gfx::Image;
using qorvane::core::HyperCasualGamePhase;
using vantor::core::BigNumber;

template <class T>
T* Find() {
    platform::World* world = platform::World::Current();
    if (!world) return nullptr;
    auto found = world->FindObjectsOfType<T>();
    return found.empty() ? nullptr : found.front();
}

// Pixels of a box (top-left origin, both ends included) that pass the test.
int Count(const Image& image, int x0, int y0, int x1, int y1, const std::function<bool(Color32)>& test) {
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(image.Height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(image.Width() - 1, x1); ++x)
            if (test(image.GetPixel(x, y))) ++n;
    return n;
}

const platform::Color kFill{0.24f, 0.28f, 0.44f, 1};  // the frame's material in the game scene

bool Gold(Color32 c) { return c.r > 200 && c.g > 150 && c.g < 230 && c.b < 110; }
bool Bright(Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool Near(Color32 c, Color32 e, int tolerance = 10) {
    return std::abs(c.r - e.r) <= tolerance && std::abs(c.g - e.g) <= tolerance && std::abs(c.b - e.b) <= tolerance;
}

// What the run showed, frame by frame, at the moments the checks need.
struct Seen {
    std::optional<Image> hint, afterSwipe, completed, flight, muted;
    int hintLevel = 0;
    std::string collectedText, multiplyText;
    BigNumber balanceAtFlight, collectedAtCompletion, balanceAfter, keysAfter;
    int flightCoins = 0;
    bool mutedAll = false, level2 = false;
    platform::Vector3 sides[4];
    platform::Vector3 minPos, maxPos;
    Color32 fill;  // the frame's colour as the scene's light shows its top
};

TEST(DecorOnScreen, HintFrameSlotsToggleCollectedCoinsAndTheirFlightShowInARealRun) {
    testsupport::TempFolder dir("tessary-e2e-decor");
    dir.KeepIfFailed();  // the pictures, to look at
    tessary::app::AppOptions options;
    options.headless = true;
    options.dataDir = (dir / "D").string();
    options.screenshot = (dir / "last.png").string();  // frames are drawn offscreen
    options.autoplay = true;
    options.levels = 2;
    e2etest::GameRun run;
    tessary::app::AppHooks& hooks = run.hooks;

    Seen seen;
    hooks.frameLoop = [&](platform::Runtime& runtime, const tessary::app::AppOptions&) {
        int flightFrames = 0, toggledAt = -1;
        auto keys = [] {
            auto* drawer = Find<qorvane::utils::ui::LimitedFundsBalanceDrawer>();
            return drawer ? drawer->FundsSource() : nullptr;
        };
        for (int frame = 0; frame < 20000 && !runtime.application().quitRequested(); ++frame) {
            runtime.Step(1.0f / 60);
            auto game = Game();
            platform::gfx::OffscreenRenderer* offscreen = run.presentation.offscreen();
            if (!game || !offscreen) continue;
            auto* hint = Find<tessary::core::Instructions>();
            const bool hintShown = hint && hint->instructionsHolder && hint->instructionsHolder->activeInHierarchy();
            // The hint as it stands when the first swipe comes (the last frame before it hides).
            if (hintShown && !seen.afterSwipe && game->CurrentPhase().Value() == HyperCasualGamePhase::IsPlaying) {
                seen.hint = offscreen->ReadPixels();
                seen.hintLevel = game->CurrentLevelNumber();
                if (auto* fill = Find<tessary::core::LevelFill>())
                    for (int i = 0; i < 4; ++i) seen.sides[i] = fill->levelSides[size_t(i)]->position();
                if (auto* level = game->CurrentLevel()->Root()->GetComponent<tessary::core::Level>()) {
                    seen.minPos = level->minPos;
                    seen.maxPos = level->maxPos;
                }
                seen.fill = Color32::From(platform::RenderSettings::Shade(kFill, platform::Vector3::up(),
                                                                          Find<platform::Light>()));
            }
            if (seen.hint && !seen.afterSwipe && !hintShown) seen.afterSwipe = offscreen->ReadPixels();

            auto* window = Find<qorvane::hypercasual::ui::LevelCompletedWindow>();
            // The completed window as it stands when Next is pressed (the last frame before).
            if (!seen.flight && window && window->IsShown() && !window->NextHandled()) {
                seen.completed = offscreen->ReadPixels();
                if (auto* label = Find<qorvane::fundscollector::CollectedFundsText>()) {
                    if (auto* text = label->amountText.Value()) seen.collectedText = text->Text();
                    if (auto* text = label->multiplierText.Value()) seen.multiplyText = text->Text();
                }
                if (auto collector = vantor::core::App::Core()->GetModule<qorvane::core::IFundsCollector>())
                    seen.collectedAtCompletion = collector->CollectedFunds().Value();
            }
            // The coins of the first level's Next, a third of a second into their flight.
            if (seen.completed && !seen.flight && window && window->NextHandled()) {
                for (const auto& emitter : qorvane::utils::ui::FundsEmitter::ActiveEmitters())
                    if (emitter->CoinCount() > 0 && ++flightFrames == 20) {
                        seen.flight = offscreen->ReadPixels();
                        seen.flightCoins = emitter->CoinCount();
                        if (auto collector = vantor::core::App::Core()->GetModule<qorvane::core::IFundsCollector>())
                            seen.balanceAtFlight = collector->FundsSource()->Amount().Value();
                    }
            }
            // After the first swipe the player taps the sound toggle, and a key flies in from the
            // grid's corner as a picked-up key does; the picture follows once the toggle is on and
            // the key has landed.
            auto* toggle = Find<tessary::ui::SoundToggle>();
            if (seen.afterSwipe && toggledAt < 0 && toggle) {
                if (auto* rect = dynamic_cast<platform::ui::RectTransform*>(&toggle->transform())) {
                    const platform::Rect box = rect->screenRect();
                    run.controls.drags().QueueTap({box.x + box.width * 0.5f, box.y + box.height * 0.5f});
                    toggledAt = frame;
                    qorvane::utils::ui::FundsEmitter::CreateEmitterView(
                        keys(), BigNumber(1), game->CurrentLevel()->Root()->transform().position());
                }
            }
            if (toggledAt >= 0 && !seen.muted && toggle && toggle->IsOn() && frame - toggledAt >= 20 &&
                qorvane::utils::ui::FundsEmitter::ActiveEmitters().empty()) {
                seen.muted = offscreen->ReadPixels();
                if (auto sound = vantor::core::App::Core()->GetModule<vantor::sound::ISoundManager>())
                    seen.mutedAll = sound->IsMutedAll();
                seen.keysAfter = keys()->Amount().Value();
            }
            // The balance once the second level is in play: the first level's coins have landed.
            if (!seen.level2 && game->CurrentLevelNumber() == 2 &&
                game->CurrentPhase().Value() == HyperCasualGamePhase::IsPlaying) {
                seen.level2 = true;
                if (auto collector = vantor::core::App::Core()->GetModule<qorvane::core::IFundsCollector>())
                    seen.balanceAfter = collector->FundsSource()->Amount().Value();
            }
        }
    };
    ASSERT_EQ(tessary::app::RunApp(options, hooks), 0);
    ASSERT_NE(run.controls.autoplay(), nullptr);
    EXPECT_EQ(run.controls.autoplay()->CompletedLevels(), 2);
    ASSERT_TRUE(seen.hint) << "the swipe hint never showed in play";
    ASSERT_TRUE(seen.afterSwipe) << "the swipe hint never hid";
    ASSERT_TRUE(seen.completed) << "no level-completed window";
    ASSERT_TRUE(seen.flight) << "no coins flew after Next";
    ASSERT_TRUE(seen.muted) << "the tap did not switch the sound toggle";
    const std::pair<const char*, const Image*> pictures[] = {{"hint", &*seen.hint}, {"swiped", &*seen.afterSwipe},
                                                             {"completed", &*seen.completed}, {"flight", &*seen.flight},
                                                             {"muted", &*seen.muted}};
    for (const auto& [name, image] : pictures)
        platform::gfx::ImageCodec::SavePng(*image, (dir / (std::string(name) + ".png")).string());
    const Image& hint = *seen.hint;

    // The swipe hint on the first level: gold arrows over a line of text near the bottom, gone once
    // the player swipes.
    EXPECT_EQ(seen.hintLevel, 1);
    EXPECT_GT(Count(hint, 40, 836, 500, 880, Gold), 150);
    EXPECT_GT(Count(hint, 40, 886, 500, 926, Bright), 300);
    EXPECT_EQ(Count(*seen.afterSwipe, 40, 836, 500, 880, Gold), 0);
    EXPECT_EQ(Count(*seen.afterSwipe, 40, 886, 500, 926, Bright), 0);

    // The frame: its sides sit on the grid's corners and cover the view around the grid.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(seen.sides[i], i < 2 ? seen.minPos : seen.maxPos) << "side " << i;
    for (auto [x, y] : {std::pair{20, 480}, {525, 650}, {270, 780}, {150, 240}})
        EXPECT_TRUE(Near(hint.GetPixel(x, y), seen.fill, 3)) << x << "," << y;

    // The key slots under the coins: three empty slots; after a key flew in, the first is filled.
    for (int x : {410, 450, 490}) EXPECT_TRUE(Near(hint.GetPixel(x, 128), {41, 46, 61, 255}, 3)) << x;
    EXPECT_EQ(seen.keysAfter.ToDecimalString(), "1");
    EXPECT_TRUE(Near(seen.muted->GetPixel(410, 128), {140, 217, 255, 255}, 3));
    for (int x : {450, 490}) EXPECT_TRUE(Near(seen.muted->GetPixel(x, 128), {41, 46, 61, 255}, 3)) << x;

    // The sound toggle: "Sound: on" in white; switched, "Sound: off" in red and all sound muted.
    auto reddish = [](Color32 c) { return c.r > 200 && c.g > 120 && c.g < 190 && c.b > 90 && c.b < 160; };
    EXPECT_GT(Count(hint, 380, 166, 520, 206, Bright), 100);
    EXPECT_EQ(Count(hint, 380, 166, 520, 206, reddish), 0);
    EXPECT_GT(Count(*seen.muted, 380, 166, 520, 206, reddish), 100);
    EXPECT_EQ(Count(*seen.muted, 380, 166, 520, 206, Bright), 0);
    EXPECT_TRUE(seen.mutedAll);

    // The completed window: the level's coins (one per flat tile of level 1) beside the gold icon,
    // and the orange multiply button with its offer.
    EXPECT_EQ(seen.collectedAtCompletion.ToDecimalString(), "7");
    EXPECT_EQ(seen.collectedText, "7");
    EXPECT_EQ(seen.multiplyText, "Get x2");
    const Image& completed = *seen.completed;
    EXPECT_TRUE(Gold(completed.GetPixel(120, 535)));
    EXPECT_GT(Count(completed, 150, 510, 250, 560, Bright), 100);
    EXPECT_TRUE(Near(completed.GetPixel(290, 515), {242, 153, 38, 255}, 3));
    EXPECT_GT(Count(completed, 285, 512, 445, 558, Bright), 100);

    // On Next the coins fly: gold coins in the middle of the screen, the balance short of the
    // whole while they are in the air, and all of it once they have landed.
    EXPECT_EQ(seen.flightCoins, 7);
    EXPECT_GT(Count(*seen.flight, 0, 220, 539, 900, Gold), 1000);
    EXPECT_LT(seen.balanceAtFlight, BigNumber(7));
    EXPECT_EQ(seen.balanceAfter.ToDecimalString(), "7");
}

}  // namespace
