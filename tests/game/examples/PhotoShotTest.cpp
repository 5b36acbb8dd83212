// The screenshot tool in a runtime of its own, drawn off-screen: file names, contents, the keys,
// and that no earlier shot is ever replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/examples/PhotoShot.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/device/DataFolder.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfxsdl/FontCache.h"
#include "platform/gfxsdl/ImageCodec.h"
#include "platform/gfxsdl/OffscreenRenderer.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace platform;
using qorvane::examples::PhotoShot;
namespace fs = std::filesystem;

// The three channels differ, so neither a blank buffer nor swapped channels could pass for this
// colour in the pixel checks.
const Color kBackground{0.2f, 0.4f, 0.6f, 1};

// Binary mode keeps line-end translation from changing the byte counts that the tests compare. A
// missing file reads as an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the file is complete on return. An
// existing file would be truncated. Tests read the default content back to prove that a shot left
// the file alone.
void Touch(const fs::path& path, const std::string& content = "keep") {
    std::ofstream(path, std::ios::binary) << content;
}

class PhotoShotRun : public ::testing::Test {
protected:
    PhotoShotRun() : renderer(nullptr, textures) {
        Screen::SetResolution(540, 960);
        // The drawer builds a target of the requested size for each call, draws the list and hands
        // the pixels back, so no window is needed. It uses the fixture's font cache through this,
        // which works because fonts is declared before renderer and so is destroyed after it.
        renderer.SetOffscreenDrawer([this](const gfx::DrawList& list, const gfx::TextureRegistry& t, int w, int h) {
            gfx::OffscreenRenderer target(w, h, fonts);
            target.Render(list, t);
            return target.ReadPixels();
        });
        // The default folder is static state shared by all PhotoShot objects, so it points into
        // this test's own temporary folder.
        PhotoShot::SetDefaultFolder(dir.path());
        GameObject* go = GameObject::Create("Main Camera");
        // MakeCube sets no position, so moving the camera back to z = -5 is what puts the cube in
        // front of it, at the centre of the picture.
        go->transform().SetPosition({0, 0, -5});
        camera = go->AddComponent<Camera>();
        camera->SetBackgroundColor(kBackground);
        shot = go->AddComponent<PhotoShot>();
    }
    // Both settings outlive the fixture. They are cleared here, before the members go, so that the
    // next test does not inherit a path into a deleted folder.
    ~PhotoShotRun() override {
        PhotoShot::SetDefaultFolder({});
        device::DataFolder::ClearOverride();
    }

    // A key change or a capture request takes effect in a step, so each test runs a frame after
    // making one and before looking for files.
    void Frame() { runtime.Step(1.0f / 60); }
    void Key(const char* key, bool down) { InputSystem::Main().PushKey(key, down); }
    // Builds the name a shot is expected to get: Shot(64, 48, 0, "png") is screen_64x48_0.png in
    // the temporary folder.
    fs::path Shot(int width, int height, int n, const char* ext) const {
        return dir /
               ("screen_" + std::to_string(width) + "x" + std::to_string(height) + "_" + std::to_string(n) + "." + ext);
    }
    // A red cube in front of the camera.
    GameObject* MakeCube() {
        GameObject* cube = GameObject::Create("Cube");
        cube->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Cube());
        auto material = std::make_shared<Material>();
        material->SetColor(Color(1, 0, 0, 1));
        // Unlit, so the cube's pixels are exactly 255, 0, 0 and can be compared without a
        // tolerance.
        material->SetLit(false);
        cube->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        return cube;
    }

    // The declaration order matters. The log capture comes first, so it is active while the rest
    // is built and torn down, and the runtime exists before the constructor body creates objects.
    ScopedLogCapture log;
    testsupport::TempFolder dir{"tessary-photoshot"};
    Runtime runtime;
    gfx::FontCache fonts;
    gfx::TextureRegistry textures;
    SceneRenderer renderer;
    Camera* camera = nullptr;
    PhotoShot* shot = nullptr;
};

TEST_F(PhotoShotRun, KeyKWritesThePpmAfterTheNumbersInUse) {
    // Numbers 0 and 1 are taken, so the shot has to be number 2.
    Touch(Shot(3840, 2160, 0, "ppm"));
    Touch(Shot(3840, 2160, 1, "ppm"));
    Key("k", true);
    Frame();
    Key("k", false);
    Frame();  // "k" is still held: no second shot
    // Files are finished by writers that may still be busy after the frame, so the tests wait for
    // them before they look at the folder.
    shot->WaitForWriters();

    const fs::path written = Shot(3840, 2160, 2, "ppm");
    ASSERT_TRUE(fs::exists(written));
    EXPECT_FALSE(fs::exists(Shot(3840, 2160, 3, "ppm")));
    const std::string bytes = Slurp(written);
    const std::string header = "P6\n3840 2160\n255\n";
    // The header is 3 + 10 + 4 = 17 bytes and the pixels are 3840 * 2160 * 3 = 24883200 bytes. A
    // shorter file stops the test here, because the checks below index into it.
    ASSERT_EQ(bytes.size(), header.size() + size_t(3840) * 2160 * 3);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    // What the camera drew (its clear colour), not a blank buffer.
    const Color32 bg = Color32::From(kBackground);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 17, bytes.begin() + 20), (std::vector<uint8_t>{bg.r, bg.g, bg.b}));
    // The last pixel is checked as well as the first, so a picture filled only at its start fails.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 3, bytes.end()), (std::vector<uint8_t>{bg.r, bg.g, bg.b}));
    // The logged size counts the pixels alone, without the 17 header bytes.
    EXPECT_TRUE(log->Contains(LogLevel::Info,
                              "Wrote screenshot " + dir.path().string() + "/screen_3840x2160_2.ppm of size 24883200"));
    EXPECT_EQ(Slurp(Shot(3840, 2160, 1, "ppm")), "keep");
    // The camera draws to the screen again.
    EXPECT_EQ(camera->targetTexture(), nullptr);
}

TEST_F(PhotoShotRun, AShotNeverReplacesAFile) {
    Touch(Shot(3840, 2160, 0, "ppm"));
    // With 0 and 5 present the shot becomes 6: the gap from 1 to 4 is not filled.
    Touch(Shot(3840, 2160, 5, "ppm"));
    shot->CaptureScreenshot();
    Frame();
    shot->WaitForWriters();
    EXPECT_TRUE(fs::exists(Shot(3840, 2160, 6, "ppm")));
    EXPECT_FALSE(fs::exists(Shot(3840, 2160, 2, "ppm")));
    EXPECT_EQ(Slurp(Shot(3840, 2160, 5, "ppm")), "keep");
}

TEST_F(PhotoShotRun, FirstNumberComesFromTheFilesOfTheSameSizeAndFormat) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        PhotoShot::Format format;
        std::string first;
    };
    // In the last case screen_3840x2160_3.raw alone counts, giving 4. The others have a number
    // that is not plain digits, another size, or an ending other than .raw.
    const std::vector<Case> cases = {
        {"empty folder", {}, PhotoShot::Format::PPM, "screen_3840x2160_0.ppm"},
        {"PNG counted apart from PPM",
         {"screen_3840x2160_0.ppm", "screen_3840x2160_1.ppm"},
         PhotoShot::Format::PNG,
         "screen_3840x2160_0.png"},
        {"after the largest number, not the count",
         {"screen_3840x2160_0.ppm", "screen_3840x2160_5.ppm"},
         PhotoShot::Format::PPM,
         "screen_3840x2160_6.ppm"},
        {"other sizes, formats and names do not count",
         {"screen_3840x2160_3.raw", "screen_3840x2160_x.raw", "screen_1920x1080_9.raw", "screen_3840x2160_7.jpg",
          "screen_3840x2160_-4.raw", "screen_3840x2160_8.raw.bak"},
         PhotoShot::Format::RAW,
         "screen_3840x2160_4.raw"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the files of one row from raising the number expected
        // in the next.
        testsupport::TempFolder folder("tessary-photoshot-names");
        for (const std::string& f : c.files) Touch(folder / f);
        PhotoShot::SetDefaultFolder(folder.path());
        PhotoShot namer;
        namer.format = c.format;
        EXPECT_EQ(namer.UniqueFilename(3840, 2160), (folder / c.first).string()) << c.what;
    }

    // A name that exists by the time it is chosen is skipped.
    PhotoShot::SetDefaultFolder(dir.path());
    PhotoShot namer;
    EXPECT_EQ(namer.UniqueFilename(10, 10), Shot(10, 10, 0, "ppm").string());
    // Number 0 has been handed out and files now hold 1 and 2, so the next free name is 3.
    Touch(Shot(10, 10, 1, "ppm"));
    Touch(Shot(10, 10, 2, "ppm"));
    EXPECT_EQ(namer.UniqueFilename(10, 10), Shot(10, 10, 3, "ppm").string());

    // Without a folder from the command line: "screenshots" in the data folder, made at first use.
    PhotoShot::SetDefaultFolder({});
    // The override keeps the test out of the real data folder. The fixture's destructor removes
    // it.
    device::DataFolder::SetOverride(dir / "data");
    PhotoShot inData;
    EXPECT_EQ(inData.UniqueFilename(8, 8), (dir / "data" / "screenshots" / "screen_8x8_0.ppm").string());
    EXPECT_TRUE(fs::is_directory(dir / "data" / "screenshots"));
}

TEST_F(PhotoShotRun, HoldingVWritesOneShotPerFrameWithTheHiddenObjectLeftOut) {
    shot->captureWidth = 64;
    shot->captureHeight = 48;
    shot->format = PhotoShot::Format::PNG;
    GameObject* cube = MakeCube();
    Frame();  // the cube is there: a shot without hiding it would show red
    shot->hideSceneObject.Reset(cube);
    Key("v", true);
    // Three frames with the key down give numbers 0, 1 and 2. The two frames after the release
    // must add nothing, which the check for number 3 confirms.
    Frame();
    Frame();
    Frame();
    Key("v", false);
    Frame();
    Frame();
    shot->WaitForWriters();
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(fs::exists(Shot(64, 48, n, "png"))) << n;
        const gfx::Image image = gfx::ImageCodec::LoadFile(Shot(64, 48, n, "png").string());
        EXPECT_EQ(image.Width(), 64);
        EXPECT_EQ(image.Height(), 48);
        // Pixel (32, 24) is the middle of the 64x48 picture, where the cube would be if it had not
        // been hidden.
        const Color32 centre = image.GetPixel(32, 24), bg = Color32::From(kBackground);
        EXPECT_EQ((std::vector<int>{centre.r, centre.g, centre.b}), (std::vector<int>{bg.r, bg.g, bg.b})) << n;
    }
    EXPECT_FALSE(fs::exists(Shot(64, 48, 3, "png")));
    // Hiding lasts for the shot only: the object is active again afterwards.
    EXPECT_TRUE(cube->activeSelf());

    // Shown, the cube is in the picture; without keeping buffers, the next shot makes them anew.
    shot->hideSceneObject.Reset();
    shot->optimizeForManyScreenshots = false;
    shot->CaptureScreenshot();
    Frame();
    shot->WaitForWriters();
    EXPECT_EQ(shot->renderTexture, nullptr);
    EXPECT_TRUE(shot->screenShot.empty());
    const gfx::Image withCube = gfx::ImageCodec::LoadFile(Shot(64, 48, 3, "png").string());
    EXPECT_EQ(withCube.GetPixel(32, 24), (Color32{255, 0, 0, 255}));
}

TEST_F(PhotoShotRun, RawIsThePixelsAloneAndAShotWithoutACameraIsRefused) {
    shot->captureWidth = 4;
    shot->captureHeight = 2;
    shot->format = PhotoShot::Format::RAW;
    shot->CaptureScreenshot();
    Frame();
    shot->WaitForWriters();
    const Color32 bg = Color32::From(kBackground);
    std::string expected;
    // 4 x 2 pixels of three bytes make the 24 bytes named in the log, with no header. The char
    // casts are needed because a braced list does not accept a narrowing conversion.
    for (int i = 0; i < 8; ++i) expected += {char(bg.r), char(bg.g), char(bg.b)};
    EXPECT_EQ(Slurp(Shot(4, 2, 0, "raw")), expected);
    EXPECT_TRUE(log->Contains(LogLevel::Info, "screen_4x2_0.raw of size 24"));

    GameObject* bare = GameObject::Create("No camera");
    PhotoShot* orphan = bare->AddComponent<PhotoShot>();
    orphan->captureWidth = 4;
    orphan->captureHeight = 2;
    orphan->CaptureScreenshot();
    Frame();
    // Waiting here gives a file written by mistake the time to appear before the check that there
    // is none.
    orphan->WaitForWriters();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Screenshot not taken: the object 'No camera' has no camera"));
    // The orphan keeps the default PPM format, so its file could not be confused with the RAW shot
    // of the same size above.
    EXPECT_FALSE(fs::exists(Shot(4, 2, 0, "ppm")));
}

}  // namespace
