// The demo scene drawn headless, the window event translation, and the screenshot options.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <fstream>
#include <iterator>
#include <string>

#include "app/lib/AppOptions.h"
#include "platform/base/Log.h"
#include "app/lib/DemoScene.h"
#include "app/lib/Presentation.h"
#include "app/lib/WindowInput.h"
#include "platform/core/GameObject.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfxsdl/FontCache.h"
#include "platform/gfxsdl/ImageCodec.h"
#include "platform/gfxsdl/OffscreenRenderer.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TempFolder.h"

using namespace tessary::app;
using namespace platform;
namespace fs = std::filesystem;

namespace {

// The same size as the app's default window, which lets a drawing made here be compared pixel for
// pixel with a screenshot from the binary.
constexpr int W = 540, H = 960;

// One headless drawing of the demo scene in a runtime of its own.
struct DemoDrawing {
    // The screen size, canvas size and text measurer are static settings, not part of this object.
    // They are set before BuildDemoScene so that the scene is laid out for W x H with real font
    // measurements. An empty contentFolder gives the scene made in code.
    explicit DemoDrawing(const std::string& contentFolder = "") : offscreen(W, H, fonts), renderer(&offscreen, textures) {
        Screen::SetResolution(W, H);
        ui::Canvas::SetScreenSize(W, H);
        ui::Text::SetMeasurer(&fonts);
        BuildDemoScene(demo, contentFolder);
    }
    // The static measurer points at this object's fonts. A destructor's body runs before the
    // members are destroyed, so the pointer is cleared while the fonts still exist and no later
    // text can measure through a dangling one.
    ~DemoDrawing() { ui::Text::SetMeasurer(nullptr); }
    gfx::Image Draw() {
        renderer.Render();
        return offscreen.ReadPixels();
    }
    // Screen points count y from the bottom, image rows from the top. With H = 960, screen y 0 is
    // row 959 and y 760 is row 199. Fractions are cut off, and the point has to lie inside the
    // image.
    static Color32 At(const gfx::Image& image, Vector2 screen) {
        return image.GetPixel(int(screen.x), H - 1 - int(screen.y));
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. Fonts and textures exist before the offscreen target and renderer that are given
    // them, and the demo goes before the runtime it was built in.
    Runtime runtime;
    gfx::FontCache fonts;
    gfx::TextureRegistry textures;
    gfx::OffscreenRenderer offscreen;
    SceneRenderer renderer;
    DemoScene demo;
};

// One step of difference per channel is allowed, since the expected colour is computed in floats
// here and may round differently from the renderer. Alpha is not compared.
void ExpectColor(Color32 actual, Color32 expected, const std::string& what) {
    EXPECT_LE(std::abs(actual.r - expected.r), 1) << what;
    EXPECT_LE(std::abs(actual.g - expected.g), 1) << what;
    EXPECT_LE(std::abs(actual.b - expected.b), 1) << what;
}

// Looks at every third pixel both ways, which is 180 x 320 = 57600 samples for a 540 x 960 frame.
// The result can therefore be lower than the true number of colours but never higher. Alpha is
// left out of the key.
size_t DistinctColours(const gfx::Image& image) {
    std::set<uint32_t> colours;
    for (int y = 0; y < image.Height(); y += 3)
        for (int x = 0; x < image.Width(); x += 3) {
            Color32 c = image.GetPixel(x, y);
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    return colours.size();
}

TEST(DemoScene, HeadlessDrawingShowsLitCubesAndTheButton) {
    DemoDrawing d;
    const gfx::Image image = d.Draw();
    ASSERT_EQ(d.demo.cubes.size(), size_t(DemoGridSize * DemoGridSize));

    // The top face of every cube: base x (ambient + light colour x intensity x max(0, up . -dir)).
    const Vector3 toLight = d.demo.light->transform().forward() * -1.0f;
    // The light's forward is the way its rays travel, so it is negated to point at the light. The
    // max keeps a light from below at 0; a negative factor would darken the ambient part too.
    const float diffuse = std::max(0.0f, Vector3::Dot(Vector3::up(), toLight)) * d.demo.light->intensity();
    const Color ambient = RenderSettings::ambientLight(), lightColour = d.demo.light->color();
    for (MeshRenderer* cube : d.demo.cubes) {
        const Color base = cube->sharedMaterial()->color();
        const Color expected{base.r * (ambient.r + lightColour.r * diffuse), base.g * (ambient.g + lightColour.g * diffuse),
                             base.b * (ambient.b + lightColour.b * diffuse), 1};
        // Half a unit above the centre is the middle of the top face of a cube one unit high. The
        // projected point counts from the bottom of the screen, as At expects.
        const Vector3 top = d.demo.camera->WorldToScreenPoint(cube->transform().position() + Vector3(0, 0.5f, 0));
        ExpectColor(DemoDrawing::At(image, {top.x, top.y}), Color32::From(expected),
                    "top of the cube at " + std::to_string(cube->transform().position().x) + "," +
                        std::to_string(cube->transform().position().z));
    }

    // The button: its colour at its centre line (left of the caption).
    const Rect button = static_cast<ui::RectTransform&>(d.demo.button->transform()).screenRect();
    // 12% in from the left edge and half way up, for example 24 pixels into a button 200 wide.
    const Vector2 inside{button.x + button.width * 0.12f, button.y + button.height * 0.5f};
    ExpectColor(DemoDrawing::At(image, inside), Color32::From(d.demo.buttonImage->color()), "button");
    // The caption is drawn over it, so the middle has other colours too.
    bool captionSeen = false;
    // Walks the middle row pixel by pixel and compares exactly, without ExpectColor's tolerance,
    // so one differing pixel is enough.
    for (float x = button.x; x < button.xMax(); x += 1)
        if (DemoDrawing::At(image, {x, button.y + button.height * 0.5f}) != Color32::From(d.demo.buttonImage->color()))
            captionSeen = true;
    EXPECT_TRUE(captionSeen);
    // A blank frame or one of a few flat fills stays below this; shading over many cubes and
    // smooth text edges go above it.
    EXPECT_GT(DistinctColours(image), 20u);

    // Without its caption the very centre shows the button's colour.
    d.demo.button->transform().Find("Caption")->gameObject()->SetActive(false);
    // Draw renders again, so the hidden caption is gone from this second image while the first one
    // stays as it was.
    ExpectColor(DemoDrawing::At(d.Draw(), button.center()), Color32::From(d.demo.buttonImage->color()), "button centre");
}

TEST(DemoScene, DrawnTwiceFromScratchGivesIdenticalPng) {
    std::vector<uint8_t> first, second;
    {
        // The braces destroy the first drawing before the second is made. Both set the same static
        // screen size and text measurer, so two alive at once would interfere: the first
        // destructor to run would clear the measurer for the other.
        DemoDrawing d;
        first = gfx::ImageCodec::EncodePng(d.Draw());
    }
    {
        DemoDrawing d;
        // An extra frame is drawn and dropped, so the second PNG comes from a second frame.
        // Equality then also shows that a frame leaves nothing behind that changes the next one.
        d.Draw();
        second = gfx::ImageCodec::EncodePng(d.Draw());
    }
    // Without this, two failed encodings that both came out empty would compare as equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST(DemoScene, ContentSceneDrawsAsTheSceneMadeInCode) {
    std::vector<uint8_t> fromCode, fromContent;
    {
        DemoDrawing d;
        EXPECT_FALSE(d.demo.fromContent);
        fromCode = gfx::ImageCodec::EncodePng(d.Draw());
    }
    {
        DemoDrawing d(TESSARY_SOURCE_DIR "/content");
        // This has to stop the test: after a fallback to code, both images would come from the
        // same builder and the comparison below would prove nothing.
        ASSERT_TRUE(d.demo.fromContent);
        EXPECT_EQ(d.demo.cubes.size(), size_t(DemoGridSize * DemoGridSize));
        EXPECT_EQ(d.demo.light->intensity(), 0.9f);
        fromContent = gfx::ImageCodec::EncodePng(d.Draw());
    }
    // The comparison covers the encoded bytes, so a single pixel that differs between the content
    // scene and the code scene fails it. A change to one of the two has to be made in the other as
    // well.
    EXPECT_EQ(fromCode, fromContent);
}

TEST(DemoScene, ABrokenContentSceneFallsBackToCodeWithAWarning) {
    const testsupport::TempFolder dir("tessary-demo-test-content");
    fs::create_directories(dir / "scenes");
    // The catalog is sound and stays the same for all the cases, so what goes wrong comes from the
    // scene file that the loop rewrites.
    std::ofstream(dir / "catalog.json")
        << R"({"assets": [{"address": "Scenes/Demo3D", "kind": "scene", "file": "scenes/demo3d.json"}]})";
    struct Case {
        const char* what;
        const char* scene;
        const char* message;
    };
    const Case cases[] = {
        {"unknown component", R"({"objects": [{"name": "Cam", "components": [{"type": "Platform.Nope"}]}]})",
         "is not registered"},
        {"not json", "{objects", "cannot be loaded"},
        {"no camera", R"({"objects": [{"name": "Empty"}]})", "lacks a main camera"},
    };
    for (const Case& c : cases) {
        // Opening for output truncates the file, so nothing of the previous case's text remains.
        // The temporary closes it before the scene is loaded.
        std::ofstream(dir / "scenes" / "demo3d.json") << c.scene;
        // The capture has to exist before the DemoDrawing, because the scene is loaded, and the
        // warning logged, inside its constructor.
        ScopedLogCapture log;
        DemoDrawing d(dir.string());
        EXPECT_FALSE(d.demo.fromContent) << c.what;
        EXPECT_TRUE(log->Contains(LogLevel::Warning, c.message)) << c.what;
        // Nothing of the broken scene is left beside the one made in code.
        EXPECT_EQ(d.runtime.world().FindObjectsOfType<MeshRenderer>().size(), size_t(DemoGridSize * DemoGridSize))
            << c.what;
        // One camera is the one made in code. The list is static, so a camera left over from the
        // failed load would show up here as a second one.
        EXPECT_EQ(Camera::allCameras().size(), 1u) << c.what;
    }
    ScopedLogCapture log;
    // A folder that does not exist also falls back to code, with exactly one warning. The fresh
    // capture above keeps the warnings of the loop's cases out of that count.
    DemoDrawing missing((dir / "nowhere").string());
    EXPECT_FALSE(missing.demo.fromContent);
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
}

TEST(DemoScene, ClicksOnTheButtonAndTheLinkArriveThroughTheInput) {
    const testsupport::TempFolder dir("tessary-demo-test-click");
    AppOptions options;
    options.headless = true;
    options.frames = 8;
    options.screenshot = (dir / "shot.png").string();
    options.scene = tessary::app::DemoSceneAddress;
    Presentation presentation;
    AppHooks hooks = presentation.Hooks();
    // The presentation's own hook is kept and called first, and the frame callback is added after
    // it. The lambdas capture by reference, so setup and presentation have to outlive RunApp,
    // which they do as locals of the test.
    auto setup = hooks.afterBoot;
    hooks.afterBoot = [&](Runtime& runtime, const AppOptions& o) {
        setup(runtime, o);
        runtime.AddFrameCallback([&] {
            DemoScene& demo = presentation.demo();
            InputSystem& input = InputSystem::Main();
            // The two clicks are made in separate frames, 1 and 4, so the button's press and
            // release are over before the link's begin. With 8 frames in total there are still
            // some left after the second click to deliver it.
            if (Time::frameCount() == 1) {
                const Rect r = static_cast<ui::RectTransform&>(demo.button->transform()).screenRect();
                input.PushPointerDown(r.center().x, r.center().y);
                input.PushPointerUp(r.center().x, r.center().y);
            }
            if (Time::frameCount() == 4) {
                // Find a point on the link's glyphs.
                const Rect r = static_cast<ui::RectTransform&>(demo.label->transform()).screenRect();
                // The link covers just part of the label, and where depends on the font, so the
                // label is searched on a grid of 2 pixels. The return ends the callback at the
                // first hit; otherwise several clicks would be sent and linkClicks would exceed 1.
                for (float y = r.y; y < r.yMax(); y += 2)
                    for (float x = r.x; x < r.xMax(); x += 2)
                        if (demo.label->LinkIdAt({x, y}) == std::optional<std::string>("about")) {
                            input.PushPointerDown(x, y);
                            input.PushPointerUp(x, y);
                            return;
                        }
                ADD_FAILURE() << "no point of the label is on its link";
            }
        });
    };
    EXPECT_EQ(RunApp(options, hooks), 0);
    EXPECT_EQ(presentation.demo().clicks, 1);
    EXPECT_EQ(presentation.demo().linkClicks, 1);
    EXPECT_TRUE(fs::exists(options.screenshot));
}

TEST(WindowInput, EventsBecomeInputAndApplicationEvents) {
    Runtime runtime;
    runtime.Boot();
    InputSystem input;
    WindowInputState state;
    // The result says whether the app should go on: it is true for the events checked below,
    // except for Close at the end, which gives false.
    auto apply = [&](gfx::WindowEvent e) { return ApplyWindowEvent(e, runtime, input, state); };
    // Builds a mouse event as the window sends it: y counts from the top, windowHeight is there to
    // flip it, and button 1 is the left one, which the input calls button 0.
    auto mouse = [](gfx::WindowEventType type, float x, float y, int button = 1) {
        gfx::WindowEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.windowHeight = 960;
        e.button = button;
        return e;
    };

    // A press at the top-left y 200 of a 960 high window is y 760 from the bottom.
    EXPECT_TRUE(apply(mouse(gfx::WindowEventType::MouseDown, 100, 200)));
    // Events are queued as they arrive and become visible to the getters when a frame begins, so
    // each check below comes after a BeginFrame.
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), Vector2(100, 760));
    ASSERT_EQ(input.touchCount(), 1);  // mouse drag = touch
    apply(mouse(gfx::WindowEventType::MouseMove, 140, 260));
    input.BeginFrame();
    // 960 - 260 = 700: the touch follows the mouse while the button is held.
    EXPECT_EQ(input.GetTouch(0).position, Vector2(140, 700));
    // A desktop that scales the window: points become pixels.
    state.pixelsPerPointX = state.pixelsPerPointY = 2;
    apply(mouse(gfx::WindowEventType::MouseUp, 140, 260));
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), Vector2(280, 1400));
    // The right button is button 1; an unknown one is ignored.
    apply(mouse(gfx::WindowEventType::MouseDown, 1, 1, 3));
    // If the unknown button 9 were taken for the left one, the check of button 0 below would fail.
    apply(mouse(gfx::WindowEventType::MouseDown, 1, 1, 9));
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_FALSE(input.GetMouseButton(0));

    gfx::WindowEvent key;
    key.type = gfx::WindowEventType::KeyDown;
    key.key = "escape";
    apply(key);
    input.BeginFrame();
    EXPECT_TRUE(input.backKeyDown());

    struct Case {
        gfx::WindowEventType type;
        bool focused, paused, minimized;
    };
    // The order counts, as all four events go to the same runtime and state. Minimized pauses,
    // Restored ends the pause but does not bring the focus back, and FocusGained then does.
    const Case cases[] = {
        {gfx::WindowEventType::FocusLost, false, false, false},
        {gfx::WindowEventType::Minimized, false, true, true},
        {gfx::WindowEventType::Restored, false, false, false},
        {gfx::WindowEventType::FocusGained, true, false, false},
    };
    for (const Case& c : cases) {
        gfx::WindowEvent e;
        e.type = c.type;
        EXPECT_TRUE(apply(e));
        EXPECT_EQ(runtime.application().isFocused(), c.focused) << int(c.type);
        EXPECT_EQ(runtime.application().isPaused(), c.paused) << int(c.type);
        EXPECT_EQ(state.minimized, c.minimized) << int(c.type);
    }
    // Losing focus let go of the held right button without a click.
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButton(1));

    gfx::WindowEvent resize;
    resize.type = gfx::WindowEventType::Resized;
    EXPECT_TRUE(apply(resize));
    // The event just raises a flag in the state; the size itself is not part of what is checked
    // here.
    EXPECT_TRUE(state.resized);
    gfx::WindowEvent close;
    close.type = gfx::WindowEventType::Close;
    EXPECT_FALSE(apply(close));
}

TEST(AppOptions, WindowSizeAndScreenshot) {
    // Covers both ways to write an option: the value as the next argument and the value after an
    // equals sign.
    ParseResult r = ParseAppOptions({"--window", "320x480", "--screenshot=shot.png"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.windowWidth, 320);
    EXPECT_EQ(r.options.windowHeight, 480);
    EXPECT_EQ(r.options.screenshot, "shot.png");
    EXPECT_EQ(ParseAppOptions({}).options.windowWidth, 540);
    EXPECT_EQ(ParseAppOptions({}).options.windowHeight, 960);
    // One bad form per entry: a missing part, a zero, a negative, a side above 16384, a fraction
    // and plain letters. "3.5x4" must be refused whole, not read as a 3 with something after it.
    for (const char* bad : {"320", "x480", "320x", "0x10", "10x-1", "20000x10", "3.5x4", "axb"}) {
        ParseResult p = ParseAppOptions({"--window", bad});
        EXPECT_FALSE(p.ok) << bad;
        EXPECT_EQ(p.error, std::string("--window needs a size WIDTHxHEIGHT from 1x1 to 16384x16384, not '") + bad + "'");
    }
    EXPECT_EQ(ParseAppOptions({"--screenshot="}).error, "--screenshot needs a file");
}

// Runs the binary through the shell, so callers have to quote paths inside args. Standard error
// goes to the file "err" in dir, which must exist; each run overwrites it, so err holds the latest
// run's text alone. Returns the exit code, or -1 if the process did not end by exiting.
int RunTessary(const std::string& args, const fs::path& dir, std::string& err) {
    const std::string cmd = std::string("'") + TESSARY_BINARY + "' " + args + " >/dev/null 2>'" + (dir / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir / "err");
    err.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AppBinary, HeadlessScreenshotWritesAPngOfTheDemoScene) {
    const testsupport::TempFolder dir("tessary-demo-test-bin");
    std::string err;
    const fs::path shot = dir / "out.png";
    ASSERT_EQ(RunTessary("--headless --scene Scenes/Demo3D --frames 60 --screenshot '" + shot.string() + "' --data-dir '" +
                             (dir / "data").string() + "'",
                         dir, err),
              0)
        << err;
    const gfx::Image image = gfx::ImageCodec::LoadFile(shot.string());
    EXPECT_EQ(image.Width(), 540);
    EXPECT_EQ(image.Height(), 960);
    EXPECT_GT(DistinctColours(image), 20u);
    // The same picture as drawing the scene here.
    {
        // Equality holds although the binary ran 60 frames and this draws one, so the demo scene
        // must not change with time. The braces end the drawing once it has been compared.
        DemoDrawing d;
        EXPECT_EQ(d.Draw(), image);
    }

    // --window sets the size of a headless frame too.
    ASSERT_EQ(RunTessary("--headless --frames 2 --window 200x300 --screenshot '" + shot.string() + "'", dir, err), 0)
        << err;
    // The same file was written 540 wide by the first run, so a width of 200 also shows that the
    // screenshot was replaced.
    EXPECT_EQ(gfx::ImageCodec::LoadFile(shot.string()).Width(), 200);

    // A folder that is not there fails at the start, clearly, and writes nothing.
    const fs::path nowhere = dir / "missing" / "out.png";
    // The folder "missing" is never made. Zero frames in the closing line shows that the target is
    // checked before the first frame, not after the whole run.
    EXPECT_EQ(RunTessary("--headless --frames 5 --screenshot '" + nowhere.string() + "'", dir, err), 1);
    EXPECT_NE(err.find("does not exist"), std::string::npos) << err;
    EXPECT_NE(err.find("Closing after 0 frames"), std::string::npos) << err;
    // A target that cannot be written at the end (a folder in its place) is an error too, after the close.
    fs::create_directories(dir / "taken.png");
    // Here the parent folder exists, so the early check has nothing to object to and the failure
    // appears when the picture is written. The exit code still has to be 1.
    EXPECT_EQ(RunTessary("--headless --frames 1 --screenshot '" + (dir / "taken.png").string() + "'", dir, err), 1);
    EXPECT_NE(err.find("could not be written"), std::string::npos) << err;
}

}  // namespace

namespace {

TEST(AppWindow, OpensAWindowDrawsTheDemoAndWritesItsLastFrame) {
    if (!DisplayAvailable()) {
        // With this variable set, a missing display is a failure. A run that is meant to have a
        // display then cannot pass by skipping the window tests.
        if (std::getenv("TESSARY_REQUIRE_DISPLAY")) FAIL() << "no display, but one was required";
        GTEST_SKIP() << "no display";
    }
    const testsupport::TempFolder dir("tessary-demo-test-window");
    const fs::path shot = dir / "window.png";
    std::string err;
    // The size differs from the 540 x 960 default, so the picture's size below shows that --window
    // reached the real window.
    ASSERT_EQ(RunTessary("--scene Scenes/Demo3D --frames 20 --window 300x500 --screenshot '" + shot.string() + "'", dir, err), 0) << err;
    // The app may go on without a window and say so in its log; such a run would write a picture
    // too, but would not have tested the window.
    EXPECT_EQ(err.find("running headless"), std::string::npos) << err;
    EXPECT_NE(err.find("Closing after 20 frames"), std::string::npos) << err;
    const gfx::Image image = gfx::ImageCodec::LoadFile(shot.string());
    EXPECT_EQ(image.Width(), 300);
    EXPECT_EQ(image.Height(), 500);
    EXPECT_GT(DistinctColours(image), 20u);
}

}  // namespace
