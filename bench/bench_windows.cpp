// Windows manager: one pop-up shown and hidden over a full-screen window, each whole batch run
// frame by frame on a fixed real-time step of 1/60 s (no drawing: the frame work of the manager,
// the windows' fade animations, layout and the rest of the frame loop).
//
//   BM_PopUpShowHideOverFullScreen  one iteration = show batch + hide batch of the pop-up;
//                                   counters: frames per show+hide, time per frame of that work
//   BM_IdleFrame                    the same scene stepping one frame with nothing queued or
//                                   animating (the plain frame the batches are compared with)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "kernel/promises/Promise.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/boot/UiLayer.h"
#include "ui/windows/FadeWindowAnimation.h"
#include "ui/windows/RootCanvas.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowsManager.h"
#include "assets/boot/AssetsLayer.h"
#include "kernel/boot/KernelLayer.h"
#include "platform/boot/PlatformLayer.h"

namespace {

using namespace vantor::core;
using platform::GameObject;

// The loader in Scene expects this window under "Windows/BenchScreen", the folder below followed
// by the class name, so renaming either means changing that comparison too.
struct BenchScreen : Window {
    static constexpr std::string_view kTypeName = "Bench.BenchScreen";
    static constexpr std::string_view kModuleName = "Bench";
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = BenchScreen;
};
struct BenchPopUp : Window {
    static constexpr std::string_view kTypeName = "Bench.BenchPopUp";
    static constexpr std::string_view kModuleName = "Bench";
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = BenchPopUp;
};

constexpr float kStep = 1.0f / 60.0f;

// A windows manager with its three layers, a full-screen window shown and a pop-up ready.
struct Scene {
    platform::Runtime runtime;
    GameObject* templatesRoot = nullptr;
    WindowsManager* manager = nullptr;
    // screen and popUp are the windows the manager delivers through its promises; the two template
    // pointers below are what its loader hands out.
    Window* screen = nullptr;
    Window* popUp = nullptr;
    Window* screenTemplate = nullptr;
    Window* popUpTemplate = nullptr;

    Scene() {
        // Both benchmarks build a Scene, and the library may call each of them several times,
        // while the bench types go into the process-wide default registry. Registration is
        // therefore done for the first Scene only.
        static bool registered = false;
        if (!registered) {
            registered = true;
            platform::RegisterPlatformLayer();
            RegisterKernelLayer();
            RegisterAssetsLayer();
            RegisterUiLayer();
            auto& r = platform::reflect::TypeRegistry::Default();
            platform::json::RegisterRecord<BenchScreen>(r).Base<Window>();
            platform::json::RegisterRecord<BenchPopUp>(r).Base<Window>();
        }
        runtime.Boot();
        platform::ui::Canvas::SetScreenSize(540, 960);
        templatesRoot = GameObject::Create<platform::ui::RectTransform>("Templates");
        // Made inactive before Make adds anything to it, so the templates are built under an
        // inactive parent.
        templatesRoot->SetActive(false);
        GameObject* managerObject = GameObject::Create("WindowsManager");
        for (CanvasType type : {CanvasType::HUD, CanvasType::Window, CanvasType::Overlay}) {
            GameObject* canvas =
                GameObject::Create<platform::ui::RectTransform>(CanvasTypeName(type) + "s", &managerObject->transform());
            canvas->AddComponent<platform::ui::Canvas>();
            canvas->AddComponent<RootCanvas>()->SetType(type);
        }
        manager = managerObject->AddComponent<WindowsManager>();
        screenTemplate = Make<BenchScreen>(true);
        popUpTemplate = Make<BenchPopUp>(false);
        // Answers with promises that are already resolved, so no asset loading enters the figures.
        // Every address but the screen's gets the pop-up template. The lambda captures this, so
        // the Scene must stay where it was built for as long as the manager can call it.
        manager->templateLoader = [this](const std::string& address) -> IPromisePtr<Window*> {
            if (address == "Windows/BenchScreen") return Promise<Window*>::Resolved(screenTemplate);
            return Promise<Window*>::Resolved(popUpTemplate);
        };
        // Gives the new components a frame, in which their Start runs, before the manager is
        // initialised.
        runtime.Step(kStep);
        manager->Init();
        manager->Show<BenchScreen>()->Done([this](BenchScreen* w) { screen = w; });
        // Fetches the pop-up without asking for it to be shown, so the first timed Show has real
        // work to do. Both callbacks must have filled their fields by the end of RunUntilIdle,
        // which the test after it confirms.
        manager->GetWindow<BenchPopUp>()->Done([this](BenchPopUp* w) { popUp = w; });
        RunUntilIdle();
        // A Scene has no benchmark State to report to, and the benchmarks use both pointers
        // unchecked, so a failed set-up ends the process.
        if (!screen || !popUp || !screen->IsShown()) {
            std::fprintf(stderr, "bench_windows: the windows did not come up\n");
            std::abort();
        }
    }

    // A window template: alpha group, fade animation, background and a label.
    template <typename T>
    Window* Make(bool fullScreen) {
        GameObject* object = GameObject::Create<platform::ui::RectTransform>(std::string(T::kTypeName), &templatesRoot->transform());
        auto* rect = static_cast<platform::ui::RectTransform*>(&object->transform());
        rect->SetSizeDelta({440, 280});
        object->AddComponent<platform::ui::CanvasGroup>();
        object->AddComponent<FadeWindowAnimation>();
        object->AddComponent<platform::ui::Image>()->SetColor({0.13f, 0.15f, 0.2f, 0.97f});
        GameObject* label = GameObject::Create<platform::ui::RectTransform>("Label", &object->transform());
        label->AddComponent<platform::ui::Text>()->SetText("The pop-up sits over the full-screen window.");
        T* window = object->AddComponent<T>();
        window->isFullScreen = fullScreen;
        window->animationObject.Reset(object);
        return window;
    }

    // Steps frames until no batch animates and nothing is queued; the frames it took.
    int64_t RunUntilIdle() {
        // The body runs before the test, so a Show or Hide just issued gets at least one frame and
        // the result is never 0. The queue is tested as well as the animation because an action
        // can be waiting while nothing animates. The cap of 10,000 frames, about 167 s of
        // simulated time, ends a run that never settles; it returns normally, so callers check the
        // windows' state themselves.
        int64_t frames = 0;
        do {
            runtime.Step(kStep);
            ++frames;
        } while ((manager->IsShowingAnimation() || manager->QueuedActionCount() > 0) && frames < 10000);
        return frames;
    }
};

void BM_PopUpShowHideOverFullScreen(benchmark::State& state) {
    // Declared before the scene, so it captures the log from set-up through teardown and the
    // errors can be counted after the loop.
    platform::ScopedLogCapture quiet;
    Scene scene;
    int64_t frames = 0;
    int64_t wrong = 0;
    for (auto _ : state) {
        scene.popUp->Show();
        frames += scene.RunUntilIdle();
        if (!scene.popUp->IsShown()) ++wrong;
        scene.popUp->Hide();
        frames += scene.RunUntilIdle();
        if (scene.popUp->IsShown() || !scene.screen->IsShown()) ++wrong;
    }
    if (wrong != 0 || quiet->Count(platform::LogLevel::Error) != 0) state.SkipWithError("a batch did not show or hide");
    // Divides the total by the iterations: 300 frames over 10 pairs of show and hide gives 30.
    state.counters["frames_per_show_hide"] =
        benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    // Seconds per frame: 300 frames in 6 ms is 50,000 per second, inverted 2e-5 s, printed as 20u.
    state.counters["time_per_frame"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PopUpShowHideOverFullScreen)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
    platform::ScopedLogCapture quiet;
    Scene scene;
    // The Scene constructor ends with RunUntilIdle, so timing starts on a settled scene. One
    // iteration is one Step, which lets the iteration count serve as the frame count below.
    for (auto _ : state) scene.runtime.Step(kStep);
    if (scene.manager->IsShowingAnimation() || !scene.screen->IsShown()) state.SkipWithError("the scene was not idle");
    state.counters["time_per_frame"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
