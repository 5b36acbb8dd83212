// The example screen started as the executable starts it: in a window (on the virtual display of
// the window tests), drawn and closed after a number of frames.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app/lib/AppRunner.h"
#include "platform/gfxsdl/ImageCodec.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

TEST(AppWindow, ExampleScreenOpensInAWindowAndShowsItsButtons) {
    if (!tessary::app::DisplayAvailable()) {
        if (std::getenv("TESSARY_REQUIRE_DISPLAY")) FAIL() << "no display, but one was required";
        GTEST_SKIP() << "no display";
    }
    const testsupport::TempFolder dir("tessary-example-window");
    const fs::path shot = dir / "window.png";
    const std::string cmd = std::string("'") + TESSARY_BINARY +
                            "' --scene Scenes/Example --frames 120 --dt 0.05 --data-dir '" + (dir / "data").string() +
                            "' --screenshot '" + shot.string() + "' >/dev/null 2>'" + (dir / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir / "err");
    const std::string err((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    EXPECT_EQ(err.find("running headless"), std::string::npos) << err;
    EXPECT_NE(err.find("OMBRIX: Initialized successfully!"), std::string::npos) << err;
    EXPECT_NE(err.find("Closing after 120 frames"), std::string::npos) << err;

    // The main screen's buttons (their blue) are on the last frame.
    const gfx::Image image = gfx::ImageCodec::LoadFile(shot.string());
    ASSERT_EQ(image.Width(), 540);
    ASSERT_EQ(image.Height(), 960);
    int blue = 0;
    for (int y = 0; y < image.Height(); y += 4)
        for (int x = 0; x < image.Width(); x += 4) {
            const Color32 c = image.GetPixel(x, y);
            if (c.r < 90 && c.g > 120 && c.b > 220) ++blue;
        }
    EXPECT_GT(blue, 2000) << "the button colour covers too little of the frame";
}

}  // namespace
