/*
 * Holds the screen size and dpi in file-level variables that every caller shares, and checks new
 * values before storing them.
 */
#include "platform/input/Screen.h"

#include <cmath>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"

namespace platform {

namespace {
int gWidth = Screen::DefaultWidth;
int gHeight = Screen::DefaultHeight;
float gDpi = 160.0f;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1)
        throw ArgumentException(Format("Screen size must be positive, got {0}x{1}", width, height));
    gWidth = width;
    gHeight = height;
}

float Screen::dpi() { return gDpi; }

// Unlike SetResolution this does not throw: a zero, negative, infinite or NaN value is ignored.
void Screen::SetDpi(float dpi) {
    if (std::isfinite(dpi) && dpi > 0) gDpi = dpi;
}

}  // namespace platform
