/*
 * Each LateUpdate joins finished writers, reads the keys and, when a shot is due, draws the camera
 * into an off-screen texture, reads the pixels back, encodes them and hands name, header and bytes
 * to a new thread. That thread owns its data, so the component can reuse or free its own buffers
 * at once. One atomic flag per thread tells finished writers from running ones without blocking.
 */
#include "game/examples/PhotoShot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <system_error>

#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/device/DataFolder.h"
#include "platform/gfxsdl/ImageCodec.h"
#include "platform/input/InputSystem.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"

namespace qorvane::examples {

namespace fs = std::filesystem;

namespace {

// Guards defaultFolder, which all PhotoShot objects share. The accessors copy the path under the
// lock, so no caller holds a reference into it.
std::mutex defaultFolderMutex;
fs::path defaultFolder;

// The number n of "screen_<w>x<h>_<n>.<ext>", or -1 for any other name.
long long ShotNumber(const std::string& name, const std::string& prefix, const std::string& suffix) {
    // The length check leaves at least one character for the number and keeps the prefix and
    // suffix from overlapping in a short name.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size() - suffix.size();
    long long n = -1;
    // The number must fill the whole gap: with prefix "screen_3840x2160_" and suffix ".ppm", a
    // middle part of "12" gives 12, while "12b" stops at the b and gives -1. A number too large
    // for long long sets ec and also gives -1.
    auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last || n < 0) return -1;
    return n;
}

// Writes one shot on its own thread: the file is created exclusively, so nothing is overwritten;
// a failed write leaves no partial file.
void WriteShot(const std::string& name, const std::string& header, const std::vector<uint8_t>& data) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        platform::Log::Error(platform::Format("Cannot write screenshot {0}: {1}", name, std::strerror(errno)));
        return;
    }
    auto writeAll = [fd](const uint8_t* bytes, size_t size) {
        // write may take fewer bytes than asked for, so the loop advances by what was taken. EINTR
        // means that a signal came before any byte was written, and the call is repeated.
        while (size > 0) {
            const ssize_t n = ::write(fd, bytes, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            bytes += n;
            size -= size_t(n);
        }
        return true;
    };
    bool ok =
        writeAll(reinterpret_cast<const uint8_t*>(header.data()), header.size()) && writeAll(data.data(), data.size());
    // Saved at once, because close and unlink may change errno before the message is built.
    const int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        // close reports a late write error (a full disk on some file systems).
    }
    if (!ok) {
        ::unlink(name.c_str());
        // When only close failed, error is still 0 and the message uses EIO.
        platform::Log::Error(
            platform::Format("Cannot write screenshot {0}: {1}", name, std::strerror(error ? error : EIO)));
        return;
    }
    platform::Log::Info(platform::Format("Wrote screenshot {0} of size {1}", name, data.size()));
}

}  // namespace

PhotoShot::PhotoShot() = default;

// Destroying a std::thread that is still joinable ends the process, so every writer is joined
// before writers_ goes.
PhotoShot::~PhotoShot() { WaitForWriters(); }

std::string_view PhotoShot::Extension(Format format) {
    switch (format) {
        case Format::RAW: return "raw";
        case Format::JPG: return "jpg";
        case Format::PNG: return "png";
        case Format::PPM: return "ppm";
    }
    // Reached only with a value outside the enumerators, which a cast can produce.
    return "raw";
}

void PhotoShot::SetDefaultFolder(const fs::path& path) {
    std::lock_guard lock(defaultFolderMutex);
    defaultFolder = path;
}

fs::path PhotoShot::DefaultFolder() {
    std::lock_guard lock(defaultFolderMutex);
    return defaultFolder;
}

// The folder choice and the scan run only while folder is empty. With a folder already set,
// counter goes on from its current value and the loop at the end steps over the names in use.
std::string PhotoShot::UniqueFilename(int width, int height) {
    const std::string prefix = platform::Format("screen_{0}x{1}_", width, height);
    const std::string suffix = "." + std::string(Extension(format));
    if (folder.empty()) {
        fs::path chosen = DefaultFolder();
        if (chosen.empty()) chosen = platform::device::DataFolder::Path() / "screenshots";
        folder = chosen.string();
        std::error_code ec;
        fs::create_directories(chosen, ec);
        if (ec)
            platform::Log::Error(platform::Format("Cannot make the screenshot folder {0}: {1}", folder, ec.message()));
        // Go on after the largest number in use, so that no shot replaces an earlier one.
        long long largest = -1;
        // A folder that cannot be opened sets ec, so the loop is not entered and largest stays -1.
        for (fs::directory_iterator it(chosen, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            largest = std::max(largest, ShotNumber(it->path().filename().string(), prefix, suffix));
        }
        // With numbers 3 and 7 in use the next is 8; the gap is not filled. With none in use, or a
        // largest number that leaves no room in an int, counting starts at 0.
        counter = largest >= 0 && largest < INT32_MAX ? int(largest + 1) : 0;
    }
    std::string name;
    std::error_code ec;
    // counter moves on for the returned name too, so two shots in quick succession get different
    // names even if the first writer has not created its file yet.
    do {
        name = platform::Format("{0}/{1}{2}{3}", folder, prefix, counter, suffix);
        ++counter;
    } while (fs::exists(name, ec));
    return name;
}

// Counts unset flags rather than threads, so a writer that has finished but is not yet joined is
// left out.
size_t PhotoShot::RunningWriters() const {
    size_t running = 0;
    for (const Writer& w : writers_)
        if (!w.done->load()) ++running;
    return running;
}

void PhotoShot::WaitForWriters() {
    for (Writer& w : writers_)
        if (w.thread.joinable()) w.thread.join();
    writers_.clear();
}

// The flag is the last thing a writer sets, so joining here waits only for the thread to exit, not
// for the disk.
void PhotoShot::ReapWriters() {
    std::erase_if(writers_, [](Writer& w) {
        if (!w.done->load()) return false;
        if (w.thread.joinable()) w.thread.join();
        return true;
    });
}

// The destructor waits again; it finds an empty list unless another shot was taken in between.
void PhotoShot::OnDestroy() { WaitForWriters(); }

void PhotoShot::LateUpdate() {
    ReapWriters();
    platform::InputSystem& input = platform::InputSystem::Main();
    if (input.GetKeyDown("k")) captureScreenshot = true;
    captureVideo = input.GetKey("v");
    if (!captureScreenshot && !captureVideo) return;
    // Cleared before the attempt, so a shot that fails is reported once and not tried again every
    // frame.
    captureScreenshot = false;
    TakeShot();
}

void PhotoShot::TakeShot() {
    platform::Camera* camera = GetComponent<platform::Camera>();
    if (!camera) {
        platform::Log::Error("Screenshot not taken: the object '" + gameObject()->name() + "' has no camera");
        return;
    }
    if (!platform::SceneRenderer::Current()) {
        platform::Log::Error("Screenshot not taken: nothing is drawn in this run");
        return;
    }
    platform::GameObject* hidden = hideSceneObject.Get();
    if (hidden) hidden->SetActive(false);
    // Remembered so that both the normal path and the catch block can give the camera its own
    // target back.
    platform::RenderTexture* previousTarget = camera->targetTexture();
    try {
        // The size is taken only when the texture is made. While the texture is kept between
        // shots, a change to captureWidth or captureHeight has no effect.
        if (!renderTexture) {
            rect = platform::Rect(0, 0, float(captureWidth), float(captureHeight));
            renderTexture = std::make_unique<platform::RenderTexture>(captureWidth, captureHeight, 24);
            // Three bytes per pixel: 3840 x 2160 x 3 = 24,883,200 bytes at the default size.
            screenShot.assign(size_t(captureWidth) * size_t(captureHeight) * 3, 0);
        }
        camera->SetTargetTexture(renderTexture.get());
        camera->Render();
        platform::RenderTexture::SetActive(renderTexture.get());
        renderTexture->ReadPixelsRgb24(rect, screenShot);
        camera->SetTargetTexture(previousTarget);
        platform::RenderTexture::SetActive(nullptr);

        // Taken from rect and not from the capture fields, so the name and header match the pixels
        // that were read.
        const int width = int(rect.width), height = int(rect.height);
        std::string name = UniqueFilename(width, height);
        std::string header;
        std::vector<uint8_t> data;
        switch (format) {
            case Format::PNG: data = platform::gfx::ImageCodec::EncodePngRgb24(width, height, screenShot); break;
            case Format::JPG: data = platform::gfx::ImageCodec::EncodeJpgRgb24(width, height, screenShot); break;
            case Format::PPM:
                header = platform::Format("P6\n{0} {1}\n255\n", width, height);
                // Copied, not moved, because screenShot may be kept as the read buffer for the
                // next shot.
                data = screenShot;
                break;
            case Format::RAW: data = screenShot; break;
        }
        // Shared by the thread and its Writer entry: the entry may move inside writers_ while the
        // thread runs, but the flag stays where it is.
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([name = std::move(name), header = std::move(header), data = std::move(data), done] {
            WriteShot(name, header, data);
            done->store(true);
        });
        writers_.push_back({std::move(thread), std::move(done)});
    } catch (const std::exception& e) {
        camera->SetTargetTexture(previousTarget);
        platform::RenderTexture::SetActive(nullptr);
        platform::Log::Error(std::string("Screenshot not taken: ") + e.what());
    }
    if (hidden) hidden->SetActive(true);
    // The writer has its own bytes, so these buffers can go while it is still writing.
    if (!optimizeForManyScreenshots) {
        renderTexture.reset();
        screenShot = {};
    }
}

// Only settings are saved; the texture, pixels, counter and request flags are run-time state.
void PhotoShot::Describe(platform::json::RecordBuilder<PhotoShot>& record) {
    record.Base<platform::Component>()
        .Field("captureWidth", &PhotoShot::captureWidth)
        .Field("captureHeight", &PhotoShot::captureHeight)
        .Field("hideSceneObject", &PhotoShot::hideSceneObject)
        .Field("optimizeForManyScreenshots", &PhotoShot::optimizeForManyScreenshots)
        .Field("format", &PhotoShot::format)
        .Field("folder", &PhotoShot::folder);
}

}  // namespace qorvane::examples
