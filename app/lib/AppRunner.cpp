#include "app/lib/AppRunner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/runtime/Runtime.h"

namespace tessary::app {

namespace {

std::atomic<bool> stopRequested{false};

extern "C" void OnStopSignal(int) { stopRequested.store(true); }

// Restores the previous signal handlers when the run ends.
class SignalScope {
public:
    SignalScope() {
        stopRequested.store(false);
        previousInt_ = std::signal(SIGINT, OnStopSignal);
        previousTerm_ = std::signal(SIGTERM, OnStopSignal);
        // A closed terminal or session ends the run as a request to stop does (the save is written).
        previousHup_ = std::signal(SIGHUP, OnStopSignal);
    }
    ~SignalScope() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
        std::signal(SIGHUP, previousHup_);
    }

private:
    void (*previousInt_)(int);
    void (*previousTerm_)(int);
    void (*previousHup_)(int);
};

bool PrepareFolder(const std::string& path, bool create, const char* what) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (create) fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec)) {
        platform::Log::Error(std::string("The ") + what + " '" + path + "' cannot be used" +
                             (ec ? ": " + ec.message() : std::string(": it is not a folder")));
        return false;
    }
    return true;
}

}  // namespace

bool StopRequested() { return stopRequested.load(); }

void RunFrames(platform::Runtime& runtime, const AppOptions& options) {
    const float dt = options.dt.value_or(1.0f / 60.0f);
    auto& app = runtime.application();
    if (options.frames) {
        for (int64_t i = 0; i < *options.frames && !app.quitRequested() && !stopRequested.load(); ++i)
            runtime.Step(dt);
        return;
    }
    // A run that plays by itself or ends after some levels has no reason to wait for the clock.
    if (options.autoplay || options.levels) {
        while (!app.quitRequested() && !stopRequested.load()) runtime.Step(dt);
        return;
    }
    // Open-ended: real time paces the frames (a window loop would present here too).
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    runtime.time().SetRealtimeSource(
        [start] { return std::chrono::duration<double>(clock::now() - start).count(); });
    auto next = clock::now();
    while (!app.quitRequested() && !stopRequested.load()) {
        runtime.Step(dt);
        int fps = app.targetFrameRate() > 0 ? app.targetFrameRate() : 60;
        next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        if (next < clock::now()) next = clock::now();
        std::this_thread::sleep_until(next);
    }
}

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int RunApp(const AppOptions& options, const AppHooks& hooks) {
    platform::Log::SetMinimumLevel(options.logLevel);
    if (options.seed) {
        platform::EngineRandom().Seed(*options.seed);
        // A different stream for the shared generator, from the same seed.
        platform::SharedRandom().Seed(*options.seed ^ 0x5DEECE66Dull);
    }
    if (!options.dataDir.empty() && !PrepareFolder(options.dataDir, true, "data folder")) return 1;
    if (!options.contentDir.empty() && !PrepareFolder(options.contentDir, false, "content folder")) return 1;

    SignalScope signals;
    int exitCode = 0;
    try {
        platform::Runtime runtime;
        // Runs afterClose once, before the runtime goes away, however the run ends.
        struct CloseGuard {
            platform::Runtime& runtime;
            const AppOptions& options;
            const AppHooks& hooks;
            bool done = false;
            void Run() {
                if (done || !hooks.afterClose) return;
                done = true;
                try {
                    hooks.afterClose(runtime, options);
                } catch (...) {
                    platform::Log::Exception(std::current_exception());
                }
            }
            ~CloseGuard() { Run(); }
        } closeGuard{runtime, options, hooks};
        if (hooks.beforeBoot) hooks.beforeBoot(runtime, options);
        std::shared_ptr<platform::SceneOperation> first =
            runtime.Boot(hooks.firstScene ? hooks.firstScene(options) : std::string());
        if (first && first->isDone() && first->error()) {
            // Nothing can run without the first scene; the boot logged why it could not be loaded.
            runtime.Close();
            closeGuard.Run();
            return 1;
        }
        if (hooks.afterBoot) hooks.afterBoot(runtime, options);
        if (hooks.frameLoop)
            hooks.frameLoop(runtime, options);
        else
            RunFrames(runtime, options);
        bool finished = true;
        if (hooks.afterFrames) {
            // Whatever fails here, the close below still runs (it writes the save).
            try {
                finished = hooks.afterFrames(runtime, options);
            } catch (...) {
                platform::Log::Exception(std::current_exception());
                finished = false;
            }
        }
        platform::Log::Info("Closing after " + std::to_string(runtime.time().frameCount()) + " frames");
        runtime.Close();
        closeGuard.Run();
        exitCode = runtime.application().exitCode();
        if (!finished && exitCode == 0) exitCode = 1;
    } catch (const StartFailure& e) {
        if (*e.what()) platform::Log::Error(e.what());
        return 1;
    } catch (const std::exception& e) {
        platform::Log::Exception(e);
        return 1;
    }
    return exitCode;
}

}  // namespace tessary::app
