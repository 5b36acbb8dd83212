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
};

struct ParseResult {
    bool ok = false;
    AppOptions options;
    std::string error;  // one line, for the usage error
};

ParseResult ParseAppOptions(const std::vector<std::string>& args);
std::string AppUsage();

}  // namespace tessary::app
