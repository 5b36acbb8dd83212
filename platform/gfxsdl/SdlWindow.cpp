/*
 * Opens a desktop window with its renderer, draws lists into it and turns SDL's event queue into
 * plain WindowEvent values. The constructor starts video, then creates the window, the renderer
 * and the painter, and finally installs the desktop clipboard; Impl undoes those steps in reverse.
 * Render and CaptureFrame share the painter and differ in what follows it: one presents the frame,
 * the other reads it back. Drawing works in renderer pixels, while mouse events use window points,
 * so the two pairs of size getters are not interchangeable.
 */
#include "platform/gfxsdl/SdlWindow.h"

#include "platform/device/Clipboard.h"
#include "platform/gfxsdl/SdlClipboard.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/gfxsdl/SdlPainter.h"
#include "platform/gfxsdl/SdlSupport.h"

namespace platform::gfx {

namespace {

// Turns SDL's "Left Shift" into "left shift". A key SDL has no name for gives an empty string. The
// lambda takes unsigned char because tolower is undefined for negative values, which bytes of
// non-ASCII names could otherwise be.
std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

}  // namespace

// Holds what the window owns. Fields are filled in as the constructor advances, and the destructor
// tests them, so a half-built Impl is also released properly.
struct SdlWindow::Impl {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<detail::SdlPainter> painter;
    // The desktop clipboard put in while the window is open, and the back end it replaced.
    std::shared_ptr<device::IClipboard> clipboard;
    std::shared_ptr<device::IClipboard> previousClipboard;

    ~Impl() {
        // The old back end returns only if ours is still installed; one set by other code in the
        // meantime stays in place.
        if (clipboard && device::Clipboard::GetBackend() == clipboard) device::Clipboard::SetBackend(previousClipboard);
        // The painter holds textures that belong to the renderer, so it must go while the renderer
        // still exists.
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// An empty name means SDL reports no current driver, which counts as having no display.
bool IsHeadlessDriver(const std::string& name) { return name.empty() || name == "dummy" || name == "offscreen"; }

std::string CurrentDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

// Starts SDL's video. Its automatic driver choice now and then passes over X11 although an X display
// is named (seen on Xvfb: one start in about twenty ends on the offscreen driver), so when it lands on a
// driver without a display while DISPLAY is set and no driver was asked for by name, it starts once
// more on x11.
int StartVideo() {
    // SDL counts the starts of a subsystem, so a successful return must be matched by one
    // SDL_QuitSubSystem from the caller.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return -1;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const char* display = SDL_getenv("DISPLAY");
    if (IsHeadlessDriver(CurrentDriver()) && !(requested && *requested) && display && *display) {
        // Gives back the first start, so the retry really chooses a driver again and the caller
        // still owes just one quit.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        const int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
        // The hint serves this one attempt; clearing it leaves later starts to the automatic
        // choice.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
        // With x11 refused, the automatic choice gets another go. It may end on a driver without a
        // display again, so success here doesn't prove there is one; callers check the driver name
        // themselves.
        if (rc != 0) return SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    return 0;
}

}  // namespace

bool SdlWindow::HasDisplay() {
    if (StartVideo() != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    const bool real = !name.empty() && name != "dummy" && name != "offscreen" && SDL_GetNumVideoDisplays() > 0;
    // Takes back only the start made above. Because starts are counted, a window that is already
    // open keeps its video system.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

SdlWindow::SdlWindow(const WindowOptions& options, FontCache& fonts) : impl_(std::make_unique<Impl>()) {
    if (options.width < 1 || options.height < 1 || options.width > Image::MaxDimension ||
        options.height > Image::MaxDimension)
        throw ArgumentException(Format("Window size must be within 1..{0} per side, got {1}x{2}", Image::MaxDimension,
                                       options.width, options.height));
    if (StartVideo() != 0) throw Exception(detail::SdlError("Cannot start the video system"));
    // Recorded at once: impl_ is a finished member by now, so an exception from any later step
    // runs ~Impl, which then stops video and frees whatever was created.
    impl_->videoStarted = true;
    // Without a display SDL falls back to drivers that show nothing; a window there is only
    // opened when asked for by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER unset, landing on "dummy" throws; with it set to exactly "dummy", the
    // window opens.
    if ((driver == "dummy" || driver == "offscreen") && !(requested && driver == requested))
        throw Exception(Format("No display to open a window on (video driver: {0})", driver));
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (!impl_->window) throw Exception(detail::SdlError("Cannot open a window"));
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | vsync);
    // Reached with a null renderer in two cases: software drawing was asked for, or the
    // accelerated attempt failed.
    if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer) throw Exception(detail::SdlError("Cannot create a renderer for the window"));
    impl_->painter = std::make_unique<detail::SdlPainter>(impl_->renderer, fonts);
    // The clipboard is swapped last, so a constructor that throws earlier leaves the program's
    // back end untouched. The old one is saved before the swap for ~Impl to restore.
    impl_->previousClipboard = device::Clipboard::GetBackend();
    impl_->clipboard = std::make_shared<SdlClipboard>();
    device::Clipboard::SetBackend(impl_->clipboard);
}

// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
SdlWindow::~SdlWindow() = default;

int SdlWindow::Width() const {
    int w = 0, h = 0;
    // Both values start at 0, so a failed query yields 0 rather than garbage.
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return w;
}

int SdlWindow::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return h;
}

int SdlWindow::WindowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return w;
}

int SdlWindow::WindowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return h;
}

void SdlWindow::Render(const DrawList& list, const TextureRegistry& textures) {
    // The size is asked for on each frame, so a resized window is painted at its new size without
    // any notification.
    impl_->painter->Paint(list, textures, Width(), Height());
    SDL_RenderPresent(impl_->renderer);
}

Image SdlWindow::CaptureFrame(const DrawList& list, const TextureRegistry& textures) {
    const int w = Width(), h = Height();
    impl_->painter->Paint(list, textures, w, h);
    Image image(w, h);
    // The read comes straight after painting, with no present between, because the back buffer's
    // contents are undefined once presented. Rows are packed: at 540 pixels wide, the pitch is
    // 2160 bytes.
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(), w * 4) != 0)
        throw Exception(detail::SdlError("Cannot read back the window's frame"));
    return image;
}

std::vector<WindowEvent> SdlWindow::PollEvents() {
    std::vector<WindowEvent> events;
    bool closeReported = false;
    // Read once, so the events of one call all carry the same height, even if a resize is among
    // them.
    const int height = WindowHeight();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent out;
        out.windowHeight = height;
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseDown : WindowEventType::MouseUp;
                out.x = float(e.button.x);
                out.y = float(e.button.y);
                out.button = e.button.button;
                break;
            case SDL_MOUSEMOTION:
                out.type = WindowEventType::MouseMove;
                out.x = float(e.motion.x);
                out.y = float(e.motion.y);
                // Motion carries a mask instead of a button number: left and right held together
                // give 1 + 4 = 5.
                out.button = int(e.motion.state);
                break;
            case SDL_MOUSEWHEEL: {
                out.type = WindowEventType::MouseWheel;
                // With flipped ("natural") scrolling SDL reports the opposite sign, so -1 becomes
                // 1 and the direction means the same on every desktop.
                const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                out.wheelX = e.wheel.preciseX * sign;
                out.wheelY = e.wheel.preciseY * sign;
                int mx = 0, my = 0;
                // The position comes from SDL's current mouse state rather than from the wheel
                // event.
                SDL_GetMouseState(&mx, &my);
                out.x = float(mx);
                out.y = float(my);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                out.type = e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
                out.key = KeyName(e.key.keysym.sym);
                out.repeat = e.key.repeat != 0;
                break;
            case SDL_TEXTINPUT:
                out.type = WindowEventType::TextInput;
                out.text = e.text.text;
                break;
            case SDL_QUIT:
                out.type = WindowEventType::Close;
                break;
            case SDL_WINDOWEVENT:
                // Inside these switches, continue goes on with the polling loop, so the event is
                // dropped without being stored.
                if (e.window.windowID != SDL_GetWindowID(impl_->window)) continue;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = WindowEventType::FocusGained; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: out.type = WindowEventType::FocusLost; break;
                    case SDL_WINDOWEVENT_MINIMIZED: out.type = WindowEventType::Minimized; break;
                    case SDL_WINDOWEVENT_RESTORED: out.type = WindowEventType::Restored; break;
                    // SDL sends this for changes made by the program as well as by the user. The
                    // separate RESIZED event that can accompany it falls to the default below, so
                    // one change isn't reported twice.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        out.type = WindowEventType::Resized;
                        out.width = e.window.data1;
                        out.height = e.window.data2;
                        break;
                    case SDL_WINDOWEVENT_CLOSE: out.type = WindowEventType::Close; break;
                    default: continue;
                }
                break;
            default:
                continue;
        }
        if (out.type == WindowEventType::Close) {
            // The flag lives for one call: a window close and a quit polled together give one
            // Close, while a quit arriving by the next call gives another.
            if (closeReported) continue;
            closeReported = true;
        }
        events.push_back(std::move(out));
    }
    return events;
}

void SdlWindow::StartTextInput() { SDL_StartTextInput(); }
void SdlWindow::StopTextInput() { SDL_StopTextInput(); }
void SdlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

bool SdlWindow::IsSoftwareRenderer() const {
    SDL_RendererInfo info{};
    // Asks the actual renderer, not the options, so it is also true after the constructor fell
    // back to software. A failed query leaves the flags zero and gives false.
    SDL_GetRendererInfo(impl_->renderer, &info);
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace platform::gfx
