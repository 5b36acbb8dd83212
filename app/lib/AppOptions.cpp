/*
 * Turns the command-line arguments into an AppOptions value, or into one line of error text.
 * ParseAppOptions walks the list once: plain flags are set in the loop itself, while an option
 * with a value is looked up in a table of setters that check the text and store it. The first
 * error ends the walk, and ok becomes true only after the last argument has passed, so a caller
 * must test it before using the options, which may be half filled. AppUsage holds the help text.
 */
#include "app/lib/AppOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace tessary::app {

namespace {

// std::from_chars skips no spaces and takes no leading plus sign, and the test of end demands that
// the whole text was read: "12x" stops at the x and fails, as do empty text and a number too large
// for int64_t.
bool ParseInt(const std::string& text, int64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Covers the whole uint64_t range, so a seed above 9223372036854775807, the most ParseInt can
// hold, is still accepted. A sign is turned away before parsing.
bool ParseUnsigned(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The whole text must be a number here too, so "1/60" stops at the slash and fails where "0.0166"
// passes. The words "inf" and "nan" do parse, so the caller has to test for them.
bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

ParseResult ParseAppOptions(const std::vector<std::string>& args) {
    ParseResult r;
    AppOptions& o = r.options;
    using Setter = std::function<std::string(const std::string&)>;  // returns an error or ""
    // The setters capture o by reference and write straight into the result, so the table must not
    // outlive this call. Each one stores its value only once the checks have passed.
    const std::map<std::string, Setter> valued = {
        {"--data-dir",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--data-dir needs a folder";
             o.dataDir = v;
             return "";
         }},
        {"--content",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--content needs a folder";
             o.contentDir = v;
             return "";
         }},
        {"--frames",
         [&](const std::string& v) -> std::string {
             int64_t n = 0;
             if (!ParseInt(v, n) || n < 0)
                 return "--frames needs a whole number of frames (0 or more), not '" + v + "'";
             // 0 is stored as a real budget, with which RunFrames steps no frame; an option left
             // out keeps the optional empty and sets no such limit.
             o.frames = n;
             return "";
         }},
        {"--dt",
         [&](const std::string& v) -> std::string {
             float dt = 0;
             // NaN needs the isfinite test: both range comparisons are false for it and would let
             // it through.
             if (!ParseFloat(v, dt) || !std::isfinite(dt) || dt <= 0 || dt > 10)
                 return "--dt needs a frame time in seconds above 0 and at most 10, not '" + v + "'";
             o.dt = dt;
             return "";
         }},
        {"--seed",
         [&](const std::string& v) -> std::string {
             uint64_t seed = 0;
             if (!ParseUnsigned(v, seed)) return "--seed needs a whole number from 0 up, not '" + v + "'";
             o.seed = seed;
             return "";
         }},
        {"--window",
         [&](const std::string& v) -> std::string {
             // "540x960" gives x = 3, so w = 540 and h = 960. "1x2x3" is split at its first x, and
             // the rest, "2x3", fails in ParseInt.
             const size_t x = v.find('x');
             int64_t w = 0, h = 0;
             if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 1 ||
                 h < 1 || w > 16384 || h > 16384)
                 return "--window needs a size WIDTHxHEIGHT from 1x1 to 16384x16384, not '" + v + "'";
             o.windowWidth = int(w);
             o.windowHeight = int(h);
             return "";
         }},
        {"--screenshot",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--screenshot needs a file";
             o.screenshot = v;
             return "";
         }},
        {"--screenshot-dir",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--screenshot-dir needs a folder";
             o.screenshotDir = v;
             return "";
         }},
        {"--scene",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--scene needs a scene address";
             o.scene = v;
             return "";
         }},
        {"--levels",
         [&](const std::string& v) -> std::string {
             int64_t n = 0;
             if (!ParseInt(v, n) || n < 1 || n > 1000000)
                 return "--levels needs a whole number of levels from 1 to 1000000, not '" + v + "'";
             o.levels = int(n);
             return "";
         }},
        {"--opened-from-notification",
         [&](const std::string& v) -> std::string {
             int64_t n = 0;
             // 2147483647 is the largest 32-bit int, so the cast below keeps the id as given;
             // 2147483648 is refused here.
             if (!ParseInt(v, n) || n < 1 || n > 2147483647)
                 return "--opened-from-notification needs a notification id (a whole number from 1), not '" + v + "'";
             o.openedFromNotification = int(n);
             return "";
         }},
        {"--log-level",
         [&](const std::string& v) -> std::string {
             if (!platform::ParseLogLevel(v, o.logLevel))
                 return "--log-level needs info, warning, error or exception, not '" + v + "'";
             return "";
         }},
    };

    // Options apply in the order given, so a repeated one overwrites the earlier: "--seed 1 --seed
    // 2" leaves 2.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Flags are compared with the whole argument. "--headless=1" therefore matches none of
        // them, is split further down, and ends as an unknown option because the table has no
        // "--headless".
        if (arg == "--headless") {
            o.headless = true;
            continue;
        }
        if (arg == "--autoplay") {
            o.autoplay = true;
            continue;
        }
        if (arg == "--dummy-ads") {
            o.dummyAds = true;
            continue;
        }
        if (arg == "--list-notifications") {
            o.listNotifications = true;
            continue;
        }
        // The walk goes on after this, so a bad option behind --help still makes the parse fail.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        std::string value;
        bool inlineValue = false;
        // The cut is at the first '=', so a value may hold more of them: "--scene=a=b" gives
        // "a=b". inlineValue keeps "--data-dir=" apart from "--data-dir": the first hands an empty
        // value to the setter, the second takes the next argument.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            inlineValue = true;
        }
        auto it = valued.find(arg);
        if (it == valued.end()) {
            // Quotes args[i] rather than arg, which may have lost its "=value" part by now.
            r.error = "unknown option '" + args[i] + "'";
            return r;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                r.error = arg + " needs a value";
                return r;
            }
            // Moving i on keeps the loop from reading the value as an option of its own. The value
            // is taken as it stands, so "--frames -5" reaches the setter, which words the error.
            value = args[++i];
        }
        if (std::string error = it->second(value); !error.empty()) {
            r.error = error;
            return r;
        }
    }
    r.ok = true;
    return r;
}

// Written by hand: a new or changed option has to be entered here as well as in the parser, and
// the window size quoted must match the defaults in AppOptions.
std::string AppUsage() {
    return "Usage: tessary [options]\n"
           "  --headless            run without a window\n"
           "  --data-dir DIR        persistent data folder (made when missing)\n"
           "  --content DIR         content folder\n"
           "  --frames N            run N frames, then close (focus lost, pause, quit) and exit 0\n"
           "  --dt SECONDS          fixed frame time (1/60 by default when headless)\n"
           "  --seed N              seed the random generators\n"
           "  --log-level LEVEL     info, warning, error or exception\n"
           "  --window WxH          window size in points (540x960 by default)\n"
           "  --screenshot FILE     write the last frame as PNG at exit (also headless)\n"
           "  --screenshot-dir DIR  where the screenshot tool writes (default: screenshots in the data folder)\n"
           "  --scene ADDRESS       start in this scene (default: the game; Scenes/Demo3D: the demo;\n"
           "                        Scenes/Example: the example screen)\n"
           "  --autoplay            play the levels by itself (swipes through the pointer, Next)\n"
           "  --levels N            close once N levels are completed and the next one is ready\n"
           "  --dummy-ads           use the stand-by DummyAds network instead of the simulated one\n"
           "  --opened-from-notification ID\n"
           "                        start as if opened from that scheduled notification\n"
           "  --list-notifications  print the scheduled notifications of the data folder and exit\n"
           "  --help                show this text\n";
}

}  // namespace tessary::app
