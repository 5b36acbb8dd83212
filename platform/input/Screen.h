#pragma once
// The screen (the window's drawable area) in pixels. Process-wide; the window loop sets it when
// the window opens and on every resize. 540x960 (portrait) until then.
namespace platform {

class Screen {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    static int width();
    static int height();
    // Both sizes must be at least 1 (ArgumentException otherwise; the size is kept).
    static void SetResolution(int width, int height);
    static float dpi();
    static void SetDpi(float dpi);
};

}  // namespace platform
