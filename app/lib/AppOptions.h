#pragma once
// The command line of the `tessary` executable.
//
//   --headless            run without a window
//   --data-dir DIR        the persistent data folder (made when missing)
//   --content DIR         the content folder (must exist)
//   --frames N            run N frames, then close as the window does (focus lost, pause, quit)
//   --dt SECONDS          fixed frame time (default 1/60 when headless)
//   --seed N              seeds both random generators
//   --log-level LEVEL     info, warning, error or exception
//   --window WxH          the window's size in points (540x960); also the size of a headless frame
//   --screenshot FILE     writes the last frame as PNG at exit (also headless)
//   --screenshot-dir DIR  the folder of the screenshot tool's shots (keys "k" and "v" in the
//                         example screen; default: "screenshots" in the data folder)
//   --scene ADDRESS       the scene to start in (the catalog's first scene, the game, by default)
//   --autoplay            plays the levels by itself: the solver's swipes as pointer drags, Next on
//                         the completed window
//   --levels N            closes as --frames does once N levels are completed and the next one
//                         stands ready (with --autoplay: unpaced when headless)
//   --dummy-ads           the ads module's networks are the stand-by DummyAds instead of the
//                         simulated network of the game's config
//   --opened-from-notification ID
//                         starts as if opened from that notification of notifications.db
//   --list-notifications  prints the scheduled notifications of the data folder, then exits
//   --help                prints the usage
// Values can also be given as --option=value.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Log.h"

namespace tessary::app {

struct AppOptions {
    bool headless = false;
    std::string dataDir;
    std::string contentDir;
    std::optional<int64_t> frames;
    std::optional<float> dt;
    std::optional<uint64_t> seed;
    platform::LogLevel logLevel = platform::LogLevel::Info;
    bool help = false;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string screenshot;  // empty: none
    std::string screenshotDir;  // empty: the data folder's "screenshots"
    std::string scene;       // empty: the catalog's first scene
    bool autoplay = false;
    std::optional<int> levels;
    bool dummyAds = false;
    std::optional<int> openedFromNotification;
    bool listNotifications = false;
};

struct ParseResult {
    bool ok = false;
    AppOptions options;
    std::string error;  // one line, for the usage error
};

ParseResult ParseAppOptions(const std::vector<std::string>& args);
std::string AppUsage();

}  // namespace tessary::app
