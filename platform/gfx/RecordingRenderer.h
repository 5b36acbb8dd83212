#pragma once
// A renderer that draws nothing and keeps what it was given: for tests of frame loops and of
// whatever fills draw lists, without SDL.
#include "platform/gfx/IRenderer.h"

namespace platform::gfx {

class RecordingRenderer : public IRenderer {
public:
    RecordingRenderer(int width = 540, int height = 960) : width_(width), height_(height) {}

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Render(const DrawList& list, const TextureRegistry&) override {
        last_ = list;
        ++frames_;
    }

    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    int FrameCount() const { return frames_; }
    // A copy of the list of the last frame (empty before the first).
    const DrawList& LastFrame() const { return last_; }

private:
    int width_, height_;
    int frames_ = 0;
    DrawList last_;
};

}  // namespace platform::gfx
