/*
 * Connects the app runner to a picture and to user input through three hooks that run in order:
 * Setup after the boot, a frame loop, then Finish. Setup makes the fonts and textures first
 * because both drawing backends and the renderer are built on them, then picks one backend or
 * none. That choice steers the rest: window_ selects WindowLoop over RunFrames, and renderer_
 * exists only if there is a window or an offscreen target. In WindowLoop events are applied before
 * the step, so a frame sees the input that arrived ahead of it.
 */
#include "app/lib/Presentation.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/lib/WindowInput.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/gfx/FramePacer.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfxsdl/FontCache.h"
#include "platform/gfxsdl/ImageCodec.h"
#include "platform/gfxsdl/OffscreenRenderer.h"
#include "platform/gfxsdl/SdlWindow.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/render/SceneRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/OnScreen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace tessary::app {

using namespace platform;

Presentation::Presentation() = default;

Presentation::~Presentation() {
    // The destructor body runs before the members are destroyed, so both globals are reset while
    // the window and the fonts still exist.
    if (window_) sdk::OnScreen::SetActive(false);
    // The UI keeps a pointer to the measurer; it must not outlive the fonts.
    if (fonts_) ui::Text::SetMeasurer(nullptr);
}

AppHooks Presentation::Hooks() {
    AppHooks hooks;
    hooks.afterBoot = [this](Runtime& runtime, const AppOptions& options) { Setup(runtime, options); };
    hooks.frameLoop = [this](Runtime& runtime, const AppOptions& options) {
        // Tested when the loop starts, not when the hooks are made, because window_ is filled only
        // by the afterBoot hook.
        if (window_)
            WindowLoop(runtime, options);
        else
            RunFrames(runtime, options);
    };
    hooks.afterFrames = [this](Runtime& runtime, const AppOptions& options) { return Finish(runtime, options); };
    return hooks;
}

// Screen and Canvas each hold their own copy of the size, so a change must go through here to keep
// them equal.
void Presentation::SetScreenSize(int width, int height) {
    Screen::SetResolution(width, height);
    ui::Canvas::SetScreenSize(float(width), float(height));
}

void Presentation::Setup(Runtime& runtime, const AppOptions& options) {
    // Checks the folder before any frame runs, so a long run is not lost to a bad path. A bare
    // name such as "shot.png" has an empty parent path and passes. The error_code overload returns
    // false on a file system error instead of throwing. The early return leaves renderer_ null, so
    // Finish does not try to save.
    if (!options.screenshot.empty()) {
        const std::filesystem::path folder = std::filesystem::path(options.screenshot).parent_path();
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            Log::Error("The screenshot cannot be written: the folder '" + folder.string() + "' does not exist");
            runtime.application().Quit(1);
            return;
        }
    }

    fonts_ = std::make_unique<gfx::FontCache>();
    textures_ = std::make_unique<gfx::TextureRegistry>();
    ui::Text::SetMeasurer(fonts_.get());

    if (!options.headless) {
        if (!DisplayAvailable()) {
            Log::Info("No display found: running headless");
        } else {
            // If the window's constructor throws, window_ stays null and the code below takes the
            // headless path.
            try {
                gfx::WindowOptions wo;
                wo.width = options.windowWidth;
                wo.height = options.windowHeight;
                window_ = std::make_unique<gfx::SdlWindow>(wo, *fonts_);
                // The stand-ins of the outside SDKs (ads, notifications) draw in the window.
                sdk::OnScreen::SetActive(true);
            } catch (const std::exception& e) {
                Log::Warning(std::string("No window could be opened (") + e.what() + "): running headless");
            }
        }
    }

    // The window takes precedence: with both a window and --screenshot no offscreen target is
    // made, and Finish captures from the window. With neither, backend stays null and no renderer
    // is set.
    gfx::IRenderer* backend = nullptr;
    if (window_) {
        backend = window_.get();
    } else if (!options.screenshot.empty()) {
        offscreen_ = std::make_unique<gfx::OffscreenRenderer>(options.windowWidth, options.windowHeight, *fonts_);
        backend = offscreen_.get();
    }
    // A backend reports its size in pixels, which can differ from the requested points: 800x600
    // points on a desktop scaled by 2 give a screen of 1600x1200.
    SetScreenSize(backend ? backend->Width() : options.windowWidth, backend ? backend->Height() : options.windowHeight);
    if (backend) {
        renderer_ = std::make_shared<SceneRenderer>(backend, *textures_);
        // Each call draws into a temporary target of the requested size and reads the pixels
        // before that target is destroyed. The lambda uses fonts_ through this, so it must not be
        // called once this object is gone.
        renderer_->SetOffscreenDrawer([this](const gfx::DrawList& list, const gfx::TextureRegistry& textures, int w,
                                             int h) {
            gfx::OffscreenRenderer target(w, h, *fonts_);
            target.Render(list, textures);
            return target.ReadPixels();
        });
        runtime.SetRenderer(renderer_);
    }

    // The UI's pointer comes from the input system: the UiPointer slot runs after the Input slot
    // has latched this frame's state, whenever either was attached.
    InputSystem& input = InputSystem::Main();
    input.EnsureAttached();
    // The event system is looked up on each call, so it may be replaced or missing. Without one,
    // no point counts as over the UI.
    input.SetPointerOverUiQuery([](Vector2 point) {
        ui::EventSystem* events = ui::EventSystem::current();
        return events && events->IsPointerOverUI(point);
    });
    runtime.AddHook(FrameSlot::UiPointer, [] {
        ui::EventSystem* events = ui::EventSystem::current();
        if (!events) return;
        InputSystem& in = InputSystem::Main();
        ui::PointerInput pointer;
        pointer.pointerId = -1;
        pointer.position = in.mousePosition();
        pointer.pressed = in.GetMouseButton(0);
        pointer.scrollDelta = in.mouseScrollDelta();
        events->ProcessPointer(pointer);
    });

    // The game's scene comes from the catalog; the demo is built here.
    if (options.scene == DemoSceneAddress)
        BuildDemoScene(demo_, options.contentDir.empty() ? AssetSystem::DefaultContentFolder() : options.contentDir);
}

void Presentation::WindowLoop(Runtime& runtime, const AppOptions& options) {
    Application& app = runtime.application();
    // Read again on each pass, so a new target rate takes effect while running. Zero or a negative
    // rate counts as 60.
    auto rate = [&app] { return app.targetFrameRate() > 0 ? app.targetFrameRate() : 60; };
    gfx::FramePacer pacer(rate());
    const gfx::FramePacer::Clock clock = gfx::FramePacer::SteadyClock();
    const double start = clock();
    // Real time counts from 0 at the start of the loop. The clock and start are captured by value,
    // so the source does not depend on this function's locals.
    runtime.time().SetRealtimeSource([clock, start] { return clock() - start; });

    WindowInputState state;
    // Refreshes the scale used for mouse positions: 2560 pixels across 1280 points give 2. The max
    // keeps a window reported as 0 points wide or high from dividing by zero.
    auto measure = [&] {
        state.pixelsPerPointX = float(window_->Width()) / float(std::max(1, window_->WindowWidth()));
        state.pixelsPerPointY = float(window_->Height()) / float(std::max(1, window_->WindowHeight()));
        if (window_->Width() != Screen::width() || window_->Height() != Screen::height())
            SetScreenSize(window_->Width(), window_->Height());
    };
    measure();
    InputSystem& input = InputSystem::Main();
    int64_t frames = 0;
    double frameTime = 1.0 / rate();
    // Typed text flows while a text field is selected (an on-screen keyboard on a phone).
    bool typing = true;
    // Calls the window only when the wanted state changes, not on every frame.
    auto updateTyping = [&] {
        ui::EventSystem* events = ui::EventSystem::current();
        GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
        const bool want = selected && selected->GetComponent<ui::InputField>();
        if (want == typing) return;
        typing = want;
        if (want)
            window_->StartTextInput();
        else
            window_->StopTextInput();
    };
    // As typing starts out true, this call turns text input off when no text field is selected.
    updateTyping();
    while (!app.quitRequested() && !StopRequested()) {
        bool open = true;
        // The whole batch is applied even after a close request, and the loop ends before another
        // step.
        for (const gfx::WindowEvent& event : window_->PollEvents())
            if (!ApplyWindowEvent(event, runtime, input, state)) open = false;
        if (!open) break;
        // Several resizes in one batch lead to a single measurement, taken before the step so that
        // the frame uses the new size.
        if (state.resized) {
            state.resized = false;
            measure();
        }
        // While minimised nothing steps and no frame is counted, but the pacer below still runs,
        // which keeps the loop from spinning.
        if (!state.minimized) {
            // After a stall of 2 s the step gets 0.25 s, so the game does not jump. A value from
            // --dt is passed on uncapped.
            runtime.Step(options.dt.value_or(float(std::min(frameTime, 0.25))));
            updateTyping();
            if (options.frames && ++frames >= *options.frames) break;
        }
        pacer.SetTargetFrameRate(rate());
        const double elapsed = pacer.EndFrame();
        // A clock that shows no progress falls back to the nominal frame length, 1/60 s at 60, so
        // the next step is not given zero time.
        frameTime = elapsed > 0 ? elapsed : 1.0 / rate();
    }
}

// Returns false only when a wanted screenshot could not be captured or saved; having nothing to
// save counts as success.
bool Presentation::Finish(Runtime& runtime, const AppOptions& options) {
    if (options.screenshot.empty() || !renderer_) return true;
    try {
        // If the run ended before its first frame there is no picture yet, so one is drawn here.
        if (runtime.time().frameCount() == 0) renderer_->Render();
        // A non-null renderer_ means a backend was chosen, so offscreen_ is set whenever window_
        // is not.
        gfx::Image frame = window_ ? window_->CaptureFrame(renderer_->lastFrame(), *textures_) : offscreen_->ReadPixels();
        gfx::ImageCodec::SavePng(frame, options.screenshot);
        Log::Info("Wrote screenshot " + options.screenshot + " (" + std::to_string(frame.Width()) + "x" +
                  std::to_string(frame.Height()) + ")");
        return true;
    } catch (const std::exception& e) {
        Log::Error("The screenshot '" + options.screenshot + "' could not be written: " + e.what());
        return false;
    }
}

}  // namespace tessary::app
