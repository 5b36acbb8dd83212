// The screenshot tool on a 540x960 frame of lit cubes: one shot per iteration, drawn into the
// off-screen picture, read back as RGB, encoded and written by its writer thread (the iteration
// waits for the file to be closed), as PPM, PNG and RAW. The floor writes the same bytes as the
// PPM shot to a new file with plain write calls. Each written file is removed outside the timing.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "game/examples/PhotoShot.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfxsdl/FontCache.h"
#include "platform/gfxsdl/OffscreenRenderer.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/runtime/Runtime.h"

using namespace platform;
using qorvane::examples::PhotoShot;
namespace fs = std::filesystem;

namespace {

// The PPM header in the floor benchmark spells this size out as text, so both must change
// together.
constexpr int kWidth = 540, kHeight = 960;

// mkdtemp overwrites the six X characters in place, so after the call the pattern itself holds the
// real folder name.
fs::path MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "tessary-bench-shots-XXXXXX").string();
    bench::Check(mkdtemp(pattern.data()) != nullptr, "a temporary folder");
    return pattern;
}

// Removes the files but keeps the folder, because the next shot is written into it.
void EmptyFolder(const fs::path& folder) {
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) fs::remove(e.path());
}

// The drawer stored in the renderer captures this and uses fonts, so a scene must stay at the
// address where it was built.
struct ShotScene {
    // The renderer gets no back end here; pictures come from the off-screen drawer set below.
    ShotScene() : renderer(nullptr, textures), folder(MakeFolder()) {
        Log::SetMinimumLevel(LogLevel::Warning);
        Screen::SetResolution(kWidth, kHeight);
        // Each call makes a new target of the requested size, so its set-up is part of a shot's
        // cost, while the font cache is shared between calls.
        renderer.SetOffscreenDrawer([this](const gfx::DrawList& list, const gfx::TextureRegistry& t, int w, int h) {
            gfx::OffscreenRenderer target(w, h, fonts);
            target.Render(list, t);
            return target.ReadPixels();
        });
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform().SetPosition({0, 12, -12});
        cam->transform().SetEulerAngles({45, 0, 0});
        cam->AddComponent<Camera>()->SetBackgroundColor({0.11f, 0.13f, 0.2f, 1});
        GameObject::Create("Light")->AddComponent<Light>()->transform().SetEulerAngles({50, -30, 0});
        auto material = std::make_shared<Material>();
        material->SetColor({0.9f, 0.5f, 0.2f, 1});
        for (int i = 0; i < 100; ++i) {
            GameObject* cube = GameObject::Create("Cube");
            // A 10 x 10 grid from -6 to 5.7 on both axes. Cube 37 is in column 7, row 3, at x =
            // 9.1 - 6 = 3.1 and z = 3.9 - 6 = -2.1.
            cube->transform().SetPosition({float(i % 10) * 1.3f - 6, 0, float(i / 10) * 1.3f - 6});
            cube->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Cube());
            cube->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        }
        shot = cam->AddComponent<PhotoShot>();
        shot->captureWidth = kWidth;
        shot->captureHeight = kHeight;
        shot->folder = folder.string();
    }
    // The writers must finish before the folder goes, or one could still be creating a file in it.
    // This body runs before the members are destroyed, so the runtime is still there.
    ~ShotScene() {
        shot->WaitForWriters();
        fs::remove_all(folder);
    }

    Runtime runtime;
    gfx::FontCache fonts;
    gfx::TextureRegistry textures;
    SceneRenderer renderer;
    fs::path folder;
    PhotoShot* shot = nullptr;
};

void BM_Shot(benchmark::State& state) {
    ShotScene scene;
    // The argument is the enum value registered below, cast back to the format.
    scene.shot->format = PhotoShot::Format(state.range(0));
    for (auto _ : state) {
        // The timed span covers the request, one stepped frame and the wait for the writers.
        scene.shot->CaptureScreenshot();
        scene.runtime.Step(1.0f / 60);
        scene.shot->WaitForWriters();
        state.PauseTiming();
        // The folder was emptied after the previous iteration, so any file found here comes from
        // this one.
        bench::Check(!fs::is_empty(scene.folder), "the shot was written");
        EmptyFolder(scene.folder);
        // Starts every iteration from the same counter value.
        scene.shot->counter = 0;
        state.ResumeTiming();
    }
    state.SetLabel(std::string(PhotoShot::Extension(scene.shot->format)));
}
BENCHMARK(BM_Shot)
    ->Arg(int(PhotoShot::Format::PPM))
    ->Arg(int(PhotoShot::Format::PNG))
    ->Arg(int(PhotoShot::Format::RAW))
    ->Unit(benchmark::kMillisecond);

// Floor: the PPM shot's bytes written to a new file, nothing drawn or read back.
void BM_WriteSameBytesRaw(benchmark::State& state) {
    const fs::path folder = MakeFolder();
    const std::string header = "P6\n540 960\n255\n";
    // Widening the first factor makes the whole product a size_t. It comes to 540 * 960 * 3 =
    // 1,555,200 bytes, after a header of 15.
    const std::vector<uint8_t> data(size_t(kWidth) * kHeight * 3, 0x5A);
    const std::string name = (folder / "raw.ppm").string();
    for (auto _ : state) {
        // O_EXCL makes the open fail if the file exists, so each iteration has to create it anew
        // and the removal below is required.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        bench::Check(fd >= 0, "the file opens");
        bench::Check(::write(fd, header.data(), header.size()) == ssize_t(header.size()), "the header is written");
        // A short write counts as a failure, since the result must equal the full size. Nothing is
        // synced, so the time covers handing the bytes to the system, not their arrival on the
        // disk.
        bench::Check(::write(fd, data.data(), data.size()) == ssize_t(data.size()), "the data is written");
        ::close(fd);
        state.PauseTiming();
        fs::remove(name);
        state.ResumeTiming();
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_WriteSameBytesRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
