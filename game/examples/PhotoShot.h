#pragma once
// The screenshot tool: a component on a camera's object that draws the camera into an off-screen
// picture of a fixed size (3840 x 2160 by default, whatever the window's size) and writes it to a
// file, on a thread of its own so that the frame does not wait for the disk.
//
// A shot is taken at the end of a frame in which CaptureScreenshot() was called or the key "k"
// went down; while "v" is held, one shot is taken every frame. Files are named
// "<folder>/screen_<width>x<height>_<n>.<format>", where the folder is, at first use, the default
// folder (SetDefaultFolder, from the command line) or else "screenshots" in the data folder, made
// when missing.
//
// A shot never replaces a file: the first number is one above the largest number already used by
// a file of the same size and format in the folder (0 when there is none), a name that exists is
// skipped, and the writer creates its file exclusively (a file that appeared meanwhile makes it
// give up with an error rather than write over it).
//
// PPM is the header "P6\n<width> <height>\n255\n" and the RGB bytes; RAW the bytes alone; PNG and
// JPG are encoded by the image codec. The rows are written top row first. Each writer logs
// "Wrote screenshot <name> of size <bytes>" (the length of the picture's data, without a header)
// when its file is closed. The component waits for its writers when it is destroyed.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Rect.h"

namespace platform {
class GameObject;
class RenderTexture;
}  // namespace platform

namespace qorvane::examples {

class PhotoShot : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::LateUpdate; }
    static constexpr std::string_view kTypeName = "PhotoShot";
    static constexpr std::string_view kModuleName = "Qorvane.Examples";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<PhotoShot>& record);

    enum class Format { RAW = 0, JPG = 1, PNG = 2, PPM = 3 };

    PhotoShot();
    ~PhotoShot() override;

    int captureWidth = 3840;
    int captureHeight = 2160;
    // Hidden while a shot is drawn.
    platform::Ref<platform::GameObject> hideSceneObject;
    // Keeps the off-screen picture and the pixel buffer between shots.
    bool optimizeForManyScreenshots = true;
    Format format = Format::PPM;
    // The output folder; chosen at first use when empty.
    std::string folder;
    // The part read back: (0, 0, captureWidth, captureHeight), set when the picture is made.
    platform::Rect rect;
    std::unique_ptr<platform::RenderTexture> renderTexture;
    // The read-back pixels, 8-bit RGB.
    std::vector<uint8_t> screenShot;
    // The number of the next file.
    int counter = 0;
    bool captureScreenshot = false;
    bool captureVideo = false;

    // One shot at the end of this frame.
    void CaptureScreenshot() { captureScreenshot = true; }

    // The next file name for a shot of width x height (chooses the folder and the first number
    // on first use, and skips names that exist).
    std::string UniqueFilename(int width, int height);

    // "raw", "jpg", "png" or "ppm".
    static std::string_view Extension(Format format);
    // The folder used when `folder` is empty at first use ("" again: the data folder's
    // "screenshots").
    static void SetDefaultFolder(const std::filesystem::path& path);
    static std::filesystem::path DefaultFolder();

    // Writers started and not yet finished.
    size_t RunningWriters() const;
    // Waits until every writer started so far has closed its file.
    void WaitForWriters();

    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Writer {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void TakeShot();
    void ReapWriters();

    std::vector<Writer> writers_;
};

}  // namespace qorvane::examples
