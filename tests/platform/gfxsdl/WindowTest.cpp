/*
 * Opens real SDL windows to check drawing, clipboard sharing and event translation, and skips
 * those tests where there is no display. The one test for machines without a display does the
 * reverse and checks that opening is refused. A window draws the same DrawList type as the
 * offscreen renderer and can hand the frame back as an image. Events are pushed into SDL's queue
 * by the test itself and read back through PollEvents as plain values.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/base/Errors.h"
#include "platform/device/Clipboard.h"
#include "platform/gfxsdl/SdlWindow.h"

using namespace platform;
using namespace platform::gfx;

namespace {

// A variable that is set but empty counts as no display.
bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

// Has to be a macro: FAIL and GTEST_SKIP return from the enclosing function, and from a helper
// they would not end the test. With TESSARY_REQUIRE_DISPLAY set, a missing display fails instead
// of skipping, so a machine meant to run these tests can't pass without running them.
#define REQUIRE_DISPLAY()                                                                  \
    do {                                                                                   \
        if (!HaveDisplay()) {                                                              \
            if (std::getenv("TESSARY_REQUIRE_DISPLAY")) FAIL() << "no display to open on"; \
            GTEST_SKIP() << "no display";                                                  \
        }                                                                                  \
    } while (0)

}  // namespace

TEST(SdlWindowWithoutDisplay, SaysSoAndRefusesToOpen) {
    // A video driver chosen through the environment may open windows without a display, so the
    // refusal below can't be expected then.
    if (HaveDisplay() || std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "a display or a video driver is set";
    FontCache fonts;
    EXPECT_FALSE(SdlWindow::HasDisplay());
    EXPECT_THROW(SdlWindow(WindowOptions{}, fonts), Exception);
}

TEST(SdlWindow, ShowsADrawListAndReadsItBack) {
    REQUIRE_DISPLAY();
    EXPECT_TRUE(SdlWindow::HasDisplay());
    FontCache fonts;
    WindowOptions opt;
    EXPECT_EQ(opt.width, 540);
    EXPECT_THROW(SdlWindow(WindowOptions{"x", 0, 10}, fonts), ArgumentException);
    EXPECT_EQ(opt.height, 960);
    opt.width = 200;
    opt.height = 300;
    opt.vsync = false;
    SdlWindow window(opt, fonts);
    EXPECT_EQ(window.WindowWidth(), 200);
    EXPECT_EQ(window.WindowHeight(), 300);
    // Width and Height are the drawable's pixels, which can differ from the window size on a
    // high-density screen, so no exact value is expected.
    ASSERT_GT(window.Width(), 0);

    DrawList list;
    list.Clear(Color::red());
    list.AddQuad(Rect(50, 100, 40, 40), Color::green());
    TextureRegistry textures;
    const Image frame = window.CaptureFrame(list, textures);
    ASSERT_EQ(frame.Width(), window.Width());
    // The list uses window units but the frame is in pixels. At a scale of 2 the quad's centre
    // (70, 120) is read at (140, 240).
    const float sx = float(window.Width()) / 200.0f, sy = float(window.Height()) / 300.0f;
    EXPECT_EQ(frame.GetPixel(int(70 * sx), int(120 * sy)), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(frame.GetPixel(int(10 * sx), int(10 * sy)), (Color32{255, 0, 0, 255}));
    window.Render(list, textures);
}

// While a window is open the device clipboard is the desktop's: a copy is seen by SDL's own
// clipboard calls and the other way round; closing the window puts the in-process one back.
TEST(SdlWindow, CopiesToTheDesktopClipboardWhileOpen) {
    REQUIRE_DISPLAY();
    // A null backend selects the in-process clipboard, so an earlier test can't influence what is
    // restored at the end.
    device::Clipboard::SetBackend(nullptr);
    device::Clipboard::SetText("kept in the process");
    const auto before = device::Clipboard::GetBackend();
    FontCache fonts;
    {
        SdlWindow window(WindowOptions{"clipboard", 100, 100, false, false}, fonts);
        device::Clipboard::SetText("copied \xE2\x9C\x93");
        // SDL allocates the returned text, and it has to be released with SDL_free. The tick mark
        // in it shows that UTF-8 passes through unchanged.
        char* desktop = SDL_GetClipboardText();
        ASSERT_NE(desktop, nullptr);
        EXPECT_STREQ(desktop, "copied \xE2\x9C\x93");
        SDL_free(desktop);
        ASSERT_EQ(SDL_SetClipboardText("from the desktop"), 0) << SDL_GetError();
        EXPECT_EQ(device::Clipboard::GetText(), "from the desktop");
    }
    EXPECT_EQ(device::Clipboard::GetBackend(), before);
    // Neither text copied while the window was open reaches the in-process clipboard.
    EXPECT_EQ(device::Clipboard::GetText(), "kept in the process");
}

TEST(SdlWindow, PumpsEventsAsPlainValues) {
    REQUIRE_DISPLAY();
    FontCache fonts;
    WindowOptions opt;
    opt.width = 120;
    opt.height = 240;
    opt.vsync = false;
    SdlWindow window(opt, fonts);
    // Empties the queue first, so opening events don't mix with the ones pushed below.
    window.PollEvents();  // what the window system sent on opening

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 200;
    SDL_PushEvent(&e);
    // SDL_Event is a union, so it is cleared between uses to keep fields of the last event out of
    // the next. SDL_PushEvent copies the event, which allows the one variable to be reused.
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // The second quit is deliberate: both must come out as a single Close.
    SDL_PushEvent(&e);

    std::vector<WindowEvent> down, keys, closes;
    // Picks out the three kinds of interest and passes over the rest, since the window system may
    // add events of its own, such as focus changes.
    for (const WindowEvent& ev : window.PollEvents()) {
        if (ev.type == WindowEventType::MouseDown) down.push_back(ev);
        if (ev.type == WindowEventType::KeyDown) keys.push_back(ev);
        if (ev.type == WindowEventType::Close) closes.push_back(ev);
    }
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].x, 30);
    EXPECT_EQ(down[0].y, 200);
    // The event carries the window height so that y, which counts from the top here, can be turned
    // over later without asking the window.
    EXPECT_EQ(down[0].windowHeight, 240);
    EXPECT_EQ(down[0].button, 1);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key, "escape");
    EXPECT_EQ(closes.size(), 1u);
}
