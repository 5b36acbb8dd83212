/*
 * Wraps the run's hooks so that the controls live between boot and close. The lambda for afterBoot
 * attaches the drag driver and then, if the options ask for it, an Autoplay that works through
 * that driver; the one for afterClose takes them down in reverse.
 */
#include "app/lib/GameControls.h"

#include "platform/input/InputSystem.h"
#include "platform/runtime/Runtime.h"

namespace tessary::app {

AppHooks GameControls::Wrap(AppHooks inner) {
    // Starting from a copy keeps the hooks that are not replaced below.
    AppHooks hooks = inner;
    hooks.afterBoot = [this, after = inner.afterBoot](platform::Runtime& runtime, const AppOptions& options) {
        if (after) after(runtime, options);
        platform::InputSystem& input = platform::InputSystem::Main();
        input.EnsureAttached();
        drags_.Attach(runtime, input, true);
        if (options.autoplay || options.levels) {
            Autoplay::Settings settings;
            settings.play = options.autoplay;
            settings.levels = options.levels;
            // Nobody can play a headless run, and the autoplay never stands still for long.
            if (!options.autoplay && !options.headless) settings.stallFrames = 0;
            autoplay_ = std::make_unique<Autoplay>(settings, drags_);
            autoplay_->Attach(runtime);
        }
    };
    hooks.afterClose = [this, close = inner.afterClose](platform::Runtime& runtime, const AppOptions& options) {
        // Autoplay goes first because it was built on drags_.
        if (autoplay_) autoplay_->Detach();
        drags_.Detach();
        if (close) close(runtime, options);
    };
    return hooks;
}

}  // namespace tessary::app
