#pragma once
// A desktop window that shows draw lists (SDL2 window and renderer), and its event pump.
// Opening it needs a display (or a virtual one such as Xvfb); headless runs use
// OffscreenRenderer instead.
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/IRenderer.h"
#include "platform/gfx/Image.h"
#include "platform/gfxsdl/FontCache.h"
#include "platform/gfxsdl/WindowEvent.h"

namespace platform::gfx {

struct WindowOptions {
    std::string title = "Tessary";
    int width = 540;  // window points; portrait by default
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // Draw with SDL's software renderer even where an accelerated one exists.
    bool software = false;
};

class SdlWindow : public IRenderer {
public:
    // Whether a window could be shown here: SDL's video system starts on a real (or virtual)
    // display. The "dummy" and "offscreen" drivers count as no display.
    static bool HasDisplay();

    // Exception (with SDL's reason) when no window can be opened, e.g. without a display (SDL's
    // "dummy" and "offscreen" drivers are used only when SDL_VIDEODRIVER names them);
    // ArgumentException for a size outside 1..Image::MaxDimension.
    SdlWindow(const WindowOptions& options, FontCache& fonts);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Size of the drawing surface in pixels (equal to the window size in points unless the
    // desktop scales the window).
    int Width() const override;
    int Height() const override;
    int WindowWidth() const;
    int WindowHeight() const;

    // Draws the list (starting from opaque black) and shows it.
    void Render(const DrawList& list, const TextureRegistry& textures) override;
    // Draws the list and reads it back as RGBA without showing it.
    Image CaptureFrame(const DrawList& list, const TextureRegistry& textures);

    // Every event that arrived since the last call, in order. A close request is reported once
    // per call even when SDL announces it twice (window close and application quit).
    std::vector<WindowEvent> PollEvents();

    // Text input events flow only between these calls (an on-screen keyboard on devices).
    void StartTextInput();
    void StopTextInput();
    void SetTitle(const std::string& title);
    bool IsSoftwareRenderer() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gfx
