// A whole level of the fixture "Ring", from start-up to the next level, through the real start-up of
// `tessary` (the shipped content, with the two Ring levels in place of the shipped list), the real
// shell, windows and input: swipes are pointer drags, Next is a tap on the window's button.
//
// Ring: two 3x3 levels (spacing 0.5, the centre raised), A starting at (0, 0), B at (1, 1); one
// level config with camera offset 0 and no gifts; the piece's skin colours (1, 0, 0, 1).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/lib/AppOptions.h"
#include "app/lib/AppRunner.h"
#include "app/lib/AppStartup.h"
#include "app/lib/GameContent.h"
#include "app/lib/GameControls.h"
#include "app/lib/LevelTemplates.h"
#include "app/lib/Presentation.h"
#include "assets/save/Json.h"
#include "game/hud/GameHud.h"
#include "game/hud/LevelCompletedWindow.h"
#include "game/puzzle/Block.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/Player.h"
#include "game/shell/FundsCollector.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ILevelContext.h"
#include "kernel/app/App.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tools/levels/LevelFile.h"
#include "ui/windows/IWindowsManager.h"
#include "tests/game/e2e/E2eSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Catalog.h"

namespace {

namespace fs = std::filesystem;
using e2etest::Game;
using e2etest::SavedRecord;
using Json = nlohmann::ordered_json;
using qorvane::core::HyperCasualGamePhase;
using tessary::tools::SwipeDirection;

// Plays two small levels inside one RunApp call. RingCatalog builds the content, the test wraps
// the presentation, start-up and control hooks and then sets its own frame loop, and RingRun steps
// the frames and looks at the level from within that loop. Time passes only when the loop steps,
// so the waits are bounded StepUntil calls followed by checks. Listeners record phases and events
// as they happen. The checks depend on their order, because the swipes, the reward and the coins
// build on one another.
constexpr float kDt = 1.0f / 60;

// A file that cannot be opened gives an empty string here, so a wrong path shows up as an
// exception from Json::parse in the caller.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const fs::path kContent = testsupport::ContentFolder();

// The shipped catalog with the Ring levels, their config and a pure red skin in place of the shipped
// ones (every other entry as shipped).
std::shared_ptr<platform::AssetCatalog> RingCatalog() {
    std::shared_ptr<platform::AssetCatalog> shipped = tessary::app::LoadGameCatalog(kContent.string());
    std::map<std::string, std::string> replaced;
    Json config = Json::parse(Slurp(kContent / "game" / "configs" / "hyper_casual_config.json"));
    // These paths must equal the addresses that addLevel gives its entries below, "Levels/" plus
    // the name.
    config["levels"] = Json::array({Json{{"Path", "Levels/RingA"}}, Json{{"Path", "Levels/RingB"}}});
    replaced["Configs/HyperCasualConfig"] = config.dump();
    Json levelConfig = Json::parse(Slurp(kContent / "game" / "configs" / "level_config.json"));
    levelConfig["cameraOffset"] = 0;
    levelConfig["giftItemEveryLevel"] = 0;
    replaced["Configs/LevelConfig"] = levelConfig.dump();
    Json skin = Json::parse(Slurp(kContent / "skins" / "views" / "ruby.json"));
    // The component is found by position, and operator[] creates a missing key without complaint,
    // so a change in the layout of ruby.json would put the colour where nothing reads it. The test
    // compares the start tile with exactly this colour.
    skin["components"][0]["fields"]["tessary"] = Json::array({1, 0, 0, 1});
    replaced["Views/Skins/Ruby"] = skin.dump();

    auto catalog = std::make_shared<platform::AssetCatalog>(kContent.string());
    // The first scene and the labels are set on the new catalog separately; the loop below copies
    // only the entries.
    catalog->SetFirstScene(shipped->firstScene());
    for (const char* label : {"Module", "Prewarm"}) catalog->DeclareLabel(label);
    // Each entry is taken by value, so changing and moving it leaves the shipped catalog as it
    // was. A replacement whose address is not among the shipped entries would never be added.
    for (platform::AssetEntry entry : shipped->entries()) {
        if (auto it = replaced.find(entry.address); it != replaced.end()) entry.content = it->second;
        catalog->Add(std::move(entry));
    }
    const auto addLevel = [&](const std::string& name, const std::vector<std::string>& rows) {
        tessary::tools::LevelGrid grid = tessary::tools::LevelFile::FromRows(rows, 0.5f, {}, name);
        // With random items off, the level holds only what its rows say, and the exact rewards
        // checked later stay the same from run to run.
        grid.generateRandomItems = false;
        grid.fitCameraHorizontally = true;
        platform::AssetEntry entry;
        entry.address = "Levels/" + name;
        entry.kind = platform::AssetKind::Template;
        entry.content = tessary::app::LevelTemplateJson(grid);
        catalog->Add(std::move(entry));
    };
    // The last row is z = 0 and the first is z = 1. In RingA the S is in column 0 of the last row,
    // so the piece starts at (0, 0); in RingB it is in column 2 of the first row, 2 * 0.5 = 1, so
    // at (1, 1). Nine cells less the raised centre leave eight tiles to colour.
    addLevel("RingA", {"...", ".#.", "S.."});
    addLevel("RingB", {"..S", ".#.", "..."});
    return catalog;
}


template <typename T>
T* Find() {
    platform::World* world = platform::World::Current();
    return world ? world->FindObjectOfType<T>() : nullptr;
}

// Borrows the runtime and the controls, which must outlive it. The level and the piece are looked
// up anew on each call, since they change when the next level loads.
struct RingRun {
    platform::Runtime* runtime = nullptr;
    tessary::app::GameControls* controls = nullptr;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Step(kDt);
    }
    // Null while the game, its current level or the component is not there yet, so it can be asked
    // from the first frame on.
    tessary::core::Level* Level() const {
        auto game = Game();
        auto* context = game ? game->CurrentLevel() : nullptr;
        return context ? context->Root()->GetComponent<tessary::core::Level>() : nullptr;
    }
    tessary::core::Player* Piece() const {
        tessary::core::Level* level = Level();
        return level ? level->Player() : nullptr;
    }
    // Playing, the piece standing in its skin, no cover over the screen.
    bool Ready() const {
        auto game = Game();
        vantor::core::App* app = vantor::core::App::Core();
        vantor::core::IWindowsManager* windows = app ? app->Windows() : nullptr;
        tessary::core::Player* piece = Piece();
        return game && game->CurrentPhase().Value() == HyperCasualGamePhase::IsPlaying && piece &&
               piece->skinView() && !piece->CanMove() && !(windows && windows->IsInTransition());
    }
    // Tests before each step and once more after the last, so a condition already met costs no
    // frame and one met by the final step still counts. The default limit is 1200 / 60 = 20
    // simulated seconds.
    bool StepUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // One swipe as a pointer drag; then until the piece stands again.
    void Swipe(SwipeDirection direction) {
        // The waits here ignore a timeout; a swipe that goes wrong shows up in the position and
        // colour checks that follow it.
        controls->drags().Queue(direction);
        StepUntil([&] { return controls->drags().Idle(); });
        // The piece may still be at rest just after the drag ends. Without these two frames the
        // next wait could finish before the move has begun.
        Step(2);
        StepUntil([&] { tessary::core::Player* p = Piece(); return !p || !p->CanMove(); });
    }
    // Needs a loaded level, as Level() is not checked for null. Comparing floats with == works
    // because the coordinates are multiples of 0.5, which a float holds exactly.
    tessary::core::Block* TileAt(float x, float z) const {
        for (tessary::core::Block* b : Level()->Blocks())
            if (b->transform().position().x == x && b->transform().position().z == z) return b;
        return nullptr;
    }
    // Keeps the order of Blocks(), so a comparison with a list of positions also depends on that
    // order.
    std::vector<std::pair<float, float>> Coloured() const {
        std::vector<std::pair<float, float>> out;
        for (tessary::core::Block* b : Level()->Blocks())
            if (b->IsProcessed()) out.emplace_back(b->transform().position().x, b->transform().position().z);
        return out;
    }
};


// The whole text must match: "Level 1" is not found in "Level 10".
bool ShowsText(platform::GameObject& root, const std::string& text) {
    for (platform::ui::Text* t : root.GetComponentsInChildren<platform::ui::Text>(false))
        if (t->text() == text) return true;
    return false;
}

// The ASSERT macros inside the frame loop leave only that lambda. RunApp then still returns, and
// its exit code and the log are checked even after an early stop.
TEST(RingScenario, AWholeLevelFromStartUpToTheNextLevel) {
    const testsupport::TempFolder data("tessary-e2e-ring");
    tessary::app::AppOptions options;
    options.headless = true;
    options.dataDir = (data / "data").string();  // made by the app
    tessary::app::Presentation presentation;
    tessary::app::AppStartup startup;
    startup.UseCatalog(RingCatalog());
    tessary::app::GameControls controls;
    // The presentation's hooks are innermost, then the start-up's, then the controls'. The frame
    // loop is assigned after the wrapping, so no wrapper replaces it.
    tessary::app::AppHooks hooks = controls.Wrap(startup.Wrap(presentation.Hooks()));
    platform::ScopedLogCapture log;

    std::vector<std::string> phases;
    std::vector<int64_t> phaseFrames;  // the frame of each phase change
    std::vector<std::string> journal;
    hooks.frameLoop = [&](platform::Runtime& runtime, const tessary::app::AppOptions&) {
        RingRun run{&runtime, &controls};
        // The phases from the first one on: the listener is added as soon as the App exists, so it
        // is there when the shell module has initialised, before its start-up load.
        ASSERT_TRUE(run.StepUntil([] { return vantor::core::App::Core() != nullptr; }));
        vantor::core::App::Core()->WaitForModule<qorvane::core::IHyperCasualGame>([&](auto module) {
            auto game = std::dynamic_pointer_cast<qorvane::core::IHyperCasualGame>(module);
            game->CurrentPhase().AddOnValueChanged([&, game](HyperCasualGamePhase phase) {
                // A phase and its frame number are pushed together, so one index fits both lists.
                phases.emplace_back(qorvane::core::PhaseName(phase));
                phaseFrames.push_back(platform::Runtime::Current()->time().frameCount());
                // Only the first ReadyToBegin is noted, as level B goes on after the journal has
                // entries.
                if (phase == HyperCasualGamePhase::ReadyToBegin && journal.empty()) journal.push_back("ready");
            });
            game->OnLevelCompleted().Subscribe([&] { journal.push_back("OnLevelCompleted"); });
        });
        ASSERT_TRUE(run.StepUntil([&] { return run.Ready(); })) << "level A never became playable";
        auto game = Game();
        auto collector = std::dynamic_pointer_cast<qorvane::fundscollector::FundsCollector>(
            vantor::core::App::Core()->GetModule<qorvane::core::IFundsCollector>());
        ASSERT_TRUE(collector);
        auto coins = collector->FundsSource();
        ASSERT_TRUE(coins);

        // The full list matches only if the listener was there before the first change of phase.
        EXPECT_EQ(phases, (std::vector<std::string>{"InTransition", "ReadyToBegin", "InTransition", "IsPlaying"}));
        auto* hud = Find<qorvane::hypercasual::ui::GameHud>();
        ASSERT_NE(hud, nullptr);
        EXPECT_TRUE(hud->IsShown());
        EXPECT_TRUE(ShowsText(*hud->gameObject(), "Level 1"));
        EXPECT_EQ(run.Level()->RewardCoinsAmount(), vantor::core::BigNumber(8));
        // The counter stands at 2 in level A and is expected at 4 in level B, both live and in the
        // save.
        EXPECT_EQ(collector->State()->counter, 2);
        tessary::core::Block* start = run.TileAt(0, 0);
        ASSERT_NE(start, nullptr);
        // The start tile is coloured before the first swipe, so seven of the eight are left.
        EXPECT_TRUE(start->IsProcessed());
        EXPECT_EQ(start->meshRenderer()->material().GetColor("_BaseColor"), platform::Color(1, 0, 0, 1));

        int swiped = 0;
        run.Piece()->OnPlayerSwiped.Subscribe([&] { ++swiped; });
        using P = std::vector<std::pair<float, float>>;
        // A swipe slides the piece on to the edge, not by one tile: from x = 0 over 0.5 to 1,
        // which colours three tiles with the start.
        run.Swipe(SwipeDirection::Right);
        EXPECT_EQ(run.Piece()->transform().position(), platform::Vector3(1.0f, 0, 0));
        EXPECT_EQ(run.Coloured(), (P{{0, 0}, {0.5f, 0}, {1.0f, 0}}));
        run.Swipe(SwipeDirection::Forward);
        EXPECT_EQ(run.Piece()->transform().position(), platform::Vector3(1.0f, 0, 1.0f));
        run.Swipe(SwipeDirection::Left);
        EXPECT_EQ(run.Piece()->transform().position(), platform::Vector3(0, 0, 1.0f));
        // Three tiles from the first swipe, then two more from each of the next two: 3 + 2 + 2 =
        // 7. Only (0, 0.5) is left, so the level must still be playing.
        EXPECT_EQ(run.Coloured().size(), 7u);
        EXPECT_EQ(game->CurrentPhase().Value(), HyperCasualGamePhase::IsPlaying);
        // The eighth tile: the reward is collected and the completion starts at once.
        const size_t before = phases.size();
        run.Swipe(SwipeDirection::Back);
        EXPECT_EQ(run.Coloured().size(), 8u);
        EXPECT_EQ(swiped, 4);
        // `before` is the list's length ahead of the swipe, and so the index of the first change
        // after it. This check keeps that index in range.
        ASSERT_GT(phases.size(), before);
        EXPECT_EQ(phases[before], "InTransition");
        EXPECT_EQ(collector->CollectedFunds().Value(), vantor::core::BigNumber(8));

        // The complete chain holds the level for the 0.5 s delay (30 frames), unscaled; then the window.
        ASSERT_TRUE(run.StepUntil(
            [&] { return game->CurrentPhase().Value() == HyperCasualGamePhase::LevelCompleted; }));
        ASSERT_EQ(phases.back(), "LevelCompleted");
        // 0.5 s * 60 = 30 frames at the least, with up to two more allowed for the frames on which
        // the delay starts and ends.
        EXPECT_GE(phaseFrames.back() - phaseFrames[before], 30);
        EXPECT_LE(phaseFrames.back() - phaseFrames[before], 32);
        EXPECT_EQ(journal, (std::vector<std::string>{"ready", "OnLevelCompleted"}));
        // Forty frames, about 0.67 s, give the window time to open while the confetti is still in
        // the air.
        run.Step(40);
        auto* completed = Find<qorvane::hypercasual::ui::LevelCompletedWindow>();
        ASSERT_NE(completed, nullptr);
        EXPECT_TRUE(completed->IsShown());
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(platform::prefs::Prefs::Current().GetInt("Displayed", -1), 0);
        // The confetti went off (its burst is still in the air).
        ASSERT_EQ(run.Level()->confetti.size(), 1u);
        ASSERT_TRUE(run.Level()->confetti[0].Get());
        EXPECT_GT(run.Level()->confetti[0]->particleCount(), 0);
        // The reward of 8 is still with the collector. It reaches the coins only once Next is
        // tapped, when the collector is back at 0.
        EXPECT_EQ(coins->Amount().Value(), vantor::core::BigNumber(0));

        // Next, tapped on the window's button: level B loads and begins.
        platform::ui::Button* next = nullptr;
        for (platform::ui::Button* b : completed->gameObject()->GetComponentsInChildren<platform::ui::Button>(false))
            if (b->gameObject()->name() == "NextButton") next = b;
        ASSERT_NE(next, nullptr);
        const platform::Rect r = static_cast<platform::ui::RectTransform&>(next->transform()).screenRect();
        // The tap goes to the middle of the button's rectangle on the screen.
        controls.drags().QueueTap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        // Both levels are worth 8, so the reward cannot tell them apart. The position does: the
        // piece ended level A at (0, 0) and starts level B at (1, 1).
        ASSERT_TRUE(run.StepUntil([&] { return run.Ready() && run.Level()->RewardCoinsAmount() == 8 &&
                                               run.Piece()->transform().position() == platform::Vector3(1.0f, 0, 1.0f); }))
            << "level B never became playable";
        EXPECT_EQ(game->CurrentLevelNumber(), 2);
        EXPECT_EQ(coins->Amount().Value(), vantor::core::BigNumber(8));
        EXPECT_EQ(collector->CollectedFunds().Value(), vantor::core::BigNumber(0));
        EXPECT_EQ(collector->State()->counter, 4);
        run.Step(60);
        EXPECT_FALSE(completed->IsShown());

        // A pause writes the save.
        runtime.SetPaused(true);
        run.Step();
        // The prefs hold the save as a compressed string, which has to be unpacked before it is
        // parsed.
        const Json save = Json::parse(vantor::core::Json::Decompress(platform::prefs::Prefs::Current().GetString("default_save")));
        const Json shell = SavedRecord(save, "Qorvane.HyperCasual.Model.HyperCasualState");
        ASSERT_TRUE(shell.is_object()) << save.dump(1);
        EXPECT_EQ(shell["activeScene"]["Path"], "Views/Scenes/Environment");
        EXPECT_EQ(shell["completedLevelsCount"], 1);
        // This index counts from zero: 1 is level B, whose level number is 2. Level B has begun
        // but is not done, so the completed count is also 1.
        EXPECT_EQ(shell["lastPlayedLevelIndex"], 1);
        EXPECT_EQ(SavedRecord(save, "Qorvane.FundsCollector.FundsCollector+State")["counter"], 4);
        // The amount is stored as text, so it is compared with "8" and not with a number.
        EXPECT_EQ(SavedRecord(save, "Qorvane.Core.SharedData.Inventory.InventoryItemState", "Funds/Coins")["amount"]["stringValue"], "8");
        runtime.SetPaused(false);
        run.Step();
    };
    EXPECT_EQ(tessary::app::RunApp(options, hooks), 0);
    // The progressive-skin step finds no unlocker module (none is shipped) and says so, once.
    const std::string noUnlocker = "IProgressiveSkinUnlocker module not found! Cannot use Progressive Skin Incrementer";
    // One known message is counted and every other Error fails the test. One is expected because
    // the run completes a single level.
    int noUnlockerLogs = 0;
    for (const std::string& m : log.Sink().Messages(platform::LogLevel::Error))
        if (m == noUnlocker)
            ++noUnlockerLogs;
        else
            ADD_FAILURE() << m;
    EXPECT_EQ(noUnlockerLogs, 1);
}

}  // namespace
