// The game on its shipped content, in-process and headless (fixed frames of 1/60 s, stepped as fast
// as they run), through the same start-up as `tessary` (AppStartup, the game's controls):
//
//   BM_BootToFirstPlayableFrame   from the frame loop's start (the boot object made, App.Create in
//                                 one of the next frames) to the first frame in which level 1 is
//                                 playing with its piece standing in its skin.
//                                   ms_from_create: from the frame that created the App
//                                   frames:         frames stepped
//   BM_LoadLargestLevel           LoadLevel of the largest shipped level to ReadyToBegin: the work of
//                                 those frames (the transition's fade is game time, not work here:
//                                 frames are stepped back to back) and their count.
//   BM_FrameWhilePlayingLargest   the largest level played by the autoplay (solver swipes as pointer
//                                 drags, the piece sliding, tiles colouring, the HUD up), every frame
//                                 timed: median_us, p99_us, worst_us, frames over the frames that
//                                 neither plan nor complete the level; plan_us the frame in which
//                                 the autoplay ran the solver (the longest such frame, plan_frames
//                                 of them), completed_us the frame that completed the level (it
//                                 writes the save). With `draw` 1 each frame is also drawn into a
//                                 540x960 offscreen picture, as --screenshot does.
//   BM_OpenChestRoom              the chest room's step with three keys in hand, from the request to
//                                 the first frame in which its window is shown (the frame work of
//                                 those frames: the window's first creation from its template, its
//                                 six chests set up, the show batch) and their count; the step
//                                 itself is asked while level 1 is playing.
//   BM_OpenSkinSelector           the skin selector (one owner, two pages, the ten shipped skins) asked
//                                 while level 1 is playing, from the request to the first frame in
//                                 which it is shown (its first creation from its template, the tabs,
//                                 pages and skin buttons set up, the supplier button, the show batch).
//   BM_SolveEveryShippedLevel     the level solver over every file of content/levels (ms per pass).
//
// Run: build/<release dir>/bench/bench_game --benchmark_counters_tabular=true
// The whole-process figure (start, boot, one frame, close) is timed outside: e.g.
//   hyperfine -w 2 'build/<dir>/app/tessary --headless --frames 1 --data-dir /tmp/tessary-bench'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/lib/AppOptions.h"
#include "app/lib/AppRunner.h"
#include "app/lib/AppStartup.h"
#include "app/lib/GameControls.h"
#include "app/lib/Presentation.h"
#include "economy/core/IFundsSource.h"
#include "game/chests/ChestSystem.h"
#include "game/chests/ChestsWindow.h"
#include "meta/skins/SkinSelectorWindow.h"
#include "game/puzzle/Player.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ILevelContext.h"
#include "kernel/app/App.h"
#include "ui/windows/IWindowsManager.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/runtime/Runtime.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelSolver.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qorvane::core::HyperCasualGamePhase;

// The source tree, from this file's place in it (bench/).
const fs::path kLevels = fs::path(__FILE__).parent_path().parent_path() / "content" / "levels";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

std::shared_ptr<qorvane::core::IHyperCasualGame> Game() {
    vantor::core::App* app = vantor::core::App::Core();
    return app ? app->GetModule<qorvane::core::IHyperCasualGame>() : nullptr;
}

// The current level is playing and its piece stands still in its skin.
bool Playable() {
    auto game = Game();
    if (!game || game->CurrentPhase().Value() != HyperCasualGamePhase::IsPlaying || !game->CurrentLevel()) return false;
    platform::GameObject* root = game->CurrentLevel()->Root();
    auto* piece = root ? root->GetComponentInChildren<tessary::core::Player>() : nullptr;
    vantor::core::IWindowsManager* windows = vantor::core::App::Core()->Windows();
    return piece && piece->skinView() && !piece->CanMove() && !(windows && windows->IsInTransition());
}

// The index (in play order) of the level with the most flat tiles.
size_t LargestLevel() {
    const auto files = tessary::tools::LevelFile::ListFolder(kLevels);
    size_t best = 0;
    int most = -1;
    for (size_t i = 0; i < files.size(); ++i) {
        const int n = tessary::tools::LevelFile::Load(files[i]).TouchableCount();
        if (n > most) most = n, best = i;
    }
    return best;
}

// One headless run of the game with a fresh data folder; `drive` steps the frames.
void RunGame(bool autoplay, bool draw,
             const std::function<void(platform::Runtime&, tessary::app::GameControls&)>& drive) {
    const fs::path data = fs::temp_directory_path() / ("tessary-bench-game-" + std::to_string(::getpid()));
    fs::remove_all(data);
    tessary::app::AppOptions options;
    options.headless = true;
    options.dataDir = data.string();
    options.autoplay = autoplay;
    options.logLevel = platform::LogLevel::Error;
    if (draw) options.screenshot = (data / "frame.png").string();
    tessary::app::Presentation presentation;
    tessary::app::AppStartup startup;
    tessary::app::GameControls controls;
    tessary::app::AppHooks hooks = controls.Wrap(startup.Wrap(presentation.Hooks()));
    hooks.frameLoop = [&](platform::Runtime& runtime, const tessary::app::AppOptions&) { drive(runtime, controls); };
    hooks.afterFrames = nullptr;  // no picture written
    tessary::app::RunApp(options, hooks);
    fs::remove_all(data);
}

// Steps until `done` or `limit` frames; the number of frames stepped.
int StepUntil(platform::Runtime& runtime, const std::function<bool()>& done, int limit = 20000) {
    int frames = 0;
    while (!done() && frames < limit) {
        runtime.Step(1.0f / 60);
        ++frames;
    }
    return frames;
}

void BM_BootToFirstPlayableFrame(benchmark::State& state) {
    double total = 0, fromCreate = 0;
    int frames = 0;
    for (auto _ : state) {
        RunGame(false, false, [&](platform::Runtime& runtime, tessary::app::GameControls&) {
            const Clock::time_point start = Clock::now();
            Clock::time_point created = start;
            bool seen = false;
            frames = 0;
            while (!Playable() && frames < 20000) {
                const Clock::time_point before = Clock::now();
                runtime.Step(1.0f / 60);
                ++frames;
                if (!seen && vantor::core::App::Core()) seen = true, created = before;
            }
            total = Ms(Clock::now() - start);
            fromCreate = Ms(Clock::now() - created);
        });
        state.SetIterationTime(total / 1000);
    }
    if (!Playable() && frames >= 20000) state.SkipWithError("the first level never became playable");
    state.counters["ms_from_create"] = fromCreate;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BootToFirstPlayableFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadLargestLevel(benchmark::State& state) {
    const int index = int(LargestLevel());
    double work = 0;
    int frames = 0;
    bool ok = true;
    for (auto _ : state) {
        RunGame(false, false, [&](platform::Runtime& runtime, tessary::app::GameControls&) {
            StepUntil(runtime, Playable);
            auto game = Game();
            if (!game) return;
            const Clock::time_point start = Clock::now();
            game->LoadLevel(index);
            frames = StepUntil(runtime, [&] {
                return game->CurrentPhase().Value() == HyperCasualGamePhase::ReadyToBegin && game->CurrentLevel();
            });
            work = Ms(Clock::now() - start);
            ok = game->CurrentPhase().Value() == HyperCasualGamePhase::ReadyToBegin;
        });
        state.SetIterationTime(work / 1000);
    }
    if (!ok) state.SkipWithError("the level did not load");
    state.counters["frames"] = frames;
    state.counters["level_index"] = index;
}
BENCHMARK(BM_LoadLargestLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Whether a window of type W is on screen in the world.
template <typename W>
bool AnyShown(platform::World* world) {
    for (W* window : world->FindObjectsOfType<W>())
        if (window->IsShown()) return true;
    return false;
}

// From the first playable frame: `prepare` readies the game and gives the call that opens the window
// (null when it cannot), then the frames and the time until a W is on screen are measured.
template <typename W>
void MeasureOpening(benchmark::State& state, const char* failure,
                    const std::function<std::function<void()>()>& prepare) {
    double work = 0;
    int frames = 0;
    bool ok = true;
    for (auto _ : state) {
        RunGame(false, false, [&](platform::Runtime& runtime, tessary::app::GameControls&) {
            StepUntil(runtime, Playable);
            std::function<void()> open = prepare();
            ok = open != nullptr;
            if (!ok) return;
            platform::World* world = platform::World::Current();
            const Clock::time_point start = Clock::now();
            open();
            frames = StepUntil(
                runtime, [&] { return AnyShown<W>(world); }, 600);
            work = Ms(Clock::now() - start);
            ok = frames < 600;
        });
        state.SetIterationTime(work / 1000);
    }
    if (!ok) state.SkipWithError(failure);
    state.counters["frames"] = frames;
}

void BM_OpenChestRoom(benchmark::State& state) {
    using qorvane::hypercasual::behaviours::ChestSystem;
    MeasureOpening<qorvane::hypercasual::ui::ChestsWindow>(
        state, "the chest room did not show", []() -> std::function<void()> {
            platform::World* world = platform::World::Current();
            auto found = world ? world->FindObjectsOfType<ChestSystem>() : std::vector<ChestSystem*>{};
            ChestSystem* chests = found.empty() ? nullptr : found.front();
            if (!chests || !chests->Keys()) return nullptr;
            chests->Keys()->Add(vantor::core::BigNumber(3));
            return [chests] { chests->Handle(); };
        });
}
BENCHMARK(BM_OpenChestRoom)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenSkinSelector(benchmark::State& state) {
    using qorvane::skinmanager::SkinSelectorWindow;
    MeasureOpening<SkinSelectorWindow>(state, "the skin selector did not show", []() -> std::function<void()> {
        vantor::core::App* app = vantor::core::App::Core();
        auto* windows = app ? app->Windows<vantor::core::IWindowsManager>() : nullptr;
        if (!windows) return nullptr;
        return [windows] { windows->Show<SkinSelectorWindow>(); };
    });
}
BENCHMARK(BM_OpenSkinSelector)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FrameWhilePlayingLargest(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    const int index = int(LargestLevel());
    std::vector<double> times;
    double plan = 0, completedFrame = 0;
    int planFrames = 0;
    bool completed = false;
    for (auto _ : state) {
        times.clear();
        plan = 0;
        planFrames = 0;
        double sum = 0;
        RunGame(true, draw, [&](platform::Runtime& runtime, tessary::app::GameControls& controls) {
            const tessary::app::Autoplay* autoplay = controls.autoplay();
            if (!autoplay) return;
            StepUntil(runtime, Playable);
            auto game = Game();
            if (!game) return;
            // Straight to the largest level (a load is accepted while level 1 is being played).
            StepUntil(runtime, Playable);
            game->LoadLevel(index);
            StepUntil(runtime, [&] { return game->CurrentPhase().Value() == HyperCasualGamePhase::ReadyToBegin; });
            game->BeginLevel();
            StepUntil(runtime, Playable);
            for (int i = 0; i < 20000 && game->CurrentPhase().Value() == HyperCasualGamePhase::IsPlaying; ++i) {
                const int plans = autoplay->PlansMade();
                const Clock::time_point before = Clock::now();
                runtime.Step(1.0f / 60);
                const double us = Us(Clock::now() - before);
                sum += us;
                if (game->CurrentPhase().Value() != HyperCasualGamePhase::IsPlaying)
                    completedFrame = us;
                else if (autoplay->PlansMade() != plans)
                    plan = std::max(plan, us), ++planFrames;
                else
                    times.push_back(us);
            }
            completed = game->CurrentPhase().Value() != HyperCasualGamePhase::IsPlaying;
        });
        state.SetIterationTime(sum / 1e6);
    }
    if (!completed || times.empty()) {
        state.SkipWithError("the largest level was not played to its end");
        return;
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["worst_us"] = times.back();
    state.counters["frames"] = double(times.size());
    state.counters["plan_us"] = plan;
    state.counters["plan_frames"] = planFrames;
    state.counters["completed_us"] = completedFrame;
}
BENCHMARK(BM_FrameWhilePlayingLargest)->Arg(0)->Arg(1)->ArgName("draw")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SolveEveryShippedLevel(benchmark::State& state) {
    std::vector<tessary::tools::LevelGrid> grids;
    for (const fs::path& file : tessary::tools::LevelFile::ListFolder(kLevels))
        grids.push_back(tessary::tools::LevelFile::Load(file));
    size_t swipes = 0;
    for (auto _ : state) {
        swipes = 0;
        for (const auto& grid : grids) {
            tessary::tools::SolveResult result = tessary::tools::LevelSolver::Solve(grid);
            swipes += result.swipes.size();
            benchmark::DoNotOptimize(result.statesVisited);
        }
    }
    // Checked outside the timed loop: every level solved at its recorded length.
    size_t expected = 0;
    for (const auto& grid : grids) expected += size_t(grid.shortestSolution.value_or(0));
    if (swipes != expected) state.SkipWithError("the solver's lengths differ from the recorded ones");
    state.counters["levels"] = double(grids.size());
    state.counters["swipes"] = double(swipes);
}
BENCHMARK(BM_SolveEveryShippedLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
