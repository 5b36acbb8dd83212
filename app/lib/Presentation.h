#pragma once
// What the player sees and touches: builds the demo scene (with --scene Scenes/Demo3D; the game's
// scene comes from the catalog), opens the window (with a display and without --headless) or draws
// into an offscreen picture (headless with --screenshot), runs the
// window loop, and writes the screenshot of the last frame at exit.
//
//   window:   SDL window of --window WxH points; each frame: events -> input and app events
//             (see WindowInput.h), one Step, drawing and presenting, pacing to the application's
//             target frame rate (60 when unset). The frame time is the real time of the previous
//             frame (at most 0.25 s) unless --dt fixes it. --frames ends the loop after N frames.
//   headless: the app runner's frame loop; frames are drawn (offscreen) only for --screenshot.
//
// Typed text (SDL text input) is on while the UI's selected object is a text field.
// The UI event system is fed from the input system's pointer at the start of every frame, and the
// input system asks the UI whether a point is over it.
#include <memory>

#include "app/lib/AppRunner.h"
#include "app/lib/DemoScene.h"

namespace platform {
class SceneRenderer;
namespace gfx {
class FontCache;
class OffscreenRenderer;
class SdlWindow;
class TextureRegistry;
}  // namespace gfx
}  // namespace platform

namespace tessary::app {

class Presentation {
public:
    Presentation();
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    // The hooks for RunApp; this object must outlive the run.
    AppHooks Hooks();

    bool windowOpen() const { return window_ != nullptr; }
    DemoScene& demo() { return demo_; }
    // Null when nothing is drawn (headless without --screenshot).
    platform::SceneRenderer* renderer() const { return renderer_.get(); }
    platform::gfx::OffscreenRenderer* offscreen() const { return offscreen_.get(); }

private:
    void Setup(platform::Runtime& runtime, const AppOptions& options);
    void WindowLoop(platform::Runtime& runtime, const AppOptions& options);
    bool Finish(platform::Runtime& runtime, const AppOptions& options);
    void SetScreenSize(int width, int height);

    std::unique_ptr<platform::gfx::FontCache> fonts_;
    std::unique_ptr<platform::gfx::TextureRegistry> textures_;
    std::unique_ptr<platform::gfx::SdlWindow> window_;
    std::unique_ptr<platform::gfx::OffscreenRenderer> offscreen_;
    std::shared_ptr<platform::SceneRenderer> renderer_;
    DemoScene demo_;
};

}  // namespace tessary::app
