/*
 * Tests the program at three levels: the option parser by itself, RunApp inside the test process,
 * and the built binary started through the shell. The parser tests compare exact error messages.
 * The in-process test uses hooks to place a recording component in the running game, while the
 * binary tests see only exit codes, the captured output and the data folder.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/AppOptions.h"
#include "app/lib/AppRunner.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/TempFolder.h"

using namespace tessary::app;
namespace fs = std::filesystem;

namespace {

// One row of the parser table: the arguments, whether they are accepted and, if not, the exact
// message.
struct Parsed {
    std::vector<std::string> args;
    bool ok;
    std::string error;  // for the failing cases
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct RunResult {
    int exitCode;
    std::string out, err;
};

// Waits for the binary to finish, then reads back what it printed. Both files lie in `scratch`
// under fixed names, so a later run in the same folder replaces them; the returned strings are
// copies and stay valid.
RunResult RunBinary(const std::string& args, const fs::path& scratch) {
    fs::create_directories(scratch);
    std::string cmd = std::string("'") + TESSARY_BINARY + "' " + args + " >'" + (scratch / "out").string() +
                      "' 2>'" + (scratch / "err").string() + "'";
    int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(scratch / "out"), Slurp(scratch / "err")};
}

}  // namespace

TEST(AppOptions, ParsesEveryOptionAndRefusesBadInput) {
    // Mixes the "--name value" and "--name=value" forms, since both have to work in one command
    // line.
    ParseResult r = ParseAppOptions({"--headless", "--data-dir", "/tmp/d", "--content=/c", "--frames", "120", "--dt",
                                     "0.02", "--seed", "42", "--log-level", "warning"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.contentDir, "/c");
    EXPECT_EQ(r.options.frames, 120);
    // Compared exactly: the parsed text has to give the same float as the literal.
    EXPECT_EQ(r.options.dt, 0.02f);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.logLevel, platform::LogLevel::Warning);
    // Options that were not given keep their off or empty defaults.
    EXPECT_FALSE(r.options.help);
    EXPECT_FALSE(r.options.autoplay);
    EXPECT_FALSE(r.options.levels);
    EXPECT_EQ(r.options.scene, "");
    ParseResult play = ParseAppOptions({"--autoplay", "--levels=3", "--scene", "Scenes/Demo3D"});
    ASSERT_TRUE(play.ok) << play.error;
    EXPECT_TRUE(play.options.autoplay);
    EXPECT_EQ(play.options.levels, 3);
    EXPECT_EQ(play.options.scene, "Scenes/Demo3D");
    EXPECT_EQ(ParseAppOptions({"--screenshot-dir", "shots"}).options.screenshotDir, "shots");

    // Many rows sit on a limit: 0 frames is accepted and -1 is not, while a frame time of 0 and a
    // level count of 0 are both refused. "12x" catches a parser that stops at the first non-digit.
    // "nan" catches a range check that only looks for values too small or too large, because both
    // comparisons are false for it.
    const Parsed cases[] = {
        {{}, true, ""},
        {{"--help"}, true, ""},
        {{"--frames", "0"}, true, ""},
        {{"--bogus"}, false, "unknown option '--bogus'"},
        {{"extra"}, false, "unknown option 'extra'"},
        {{"--frames"}, false, "--frames needs a value"},
        {{"--frames", "-1"}, false, "--frames needs a whole number of frames (0 or more), not '-1'"},
        {{"--frames", "12x"}, false, "--frames needs a whole number of frames (0 or more), not '12x'"},
        {{"--dt", "0"}, false, "--dt needs a frame time in seconds above 0 and at most 10, not '0'"},
        {{"--dt", "nan"}, false, "--dt needs a frame time in seconds above 0 and at most 10, not 'nan'"},
        {{"--seed", "-3"}, false, "--seed needs a whole number from 0 up, not '-3'"},
        {{"--log-level", "loud"}, false, "--log-level needs info, warning, error or exception, not 'loud'"},
        {{"--data-dir="}, false, "--data-dir needs a folder"},
        {{"--autoplay", "--levels", "3", "--scene", "Scenes/Demo3D"}, true, ""},
        {{"--levels", "0"}, false, "--levels needs a whole number of levels from 1 to 1000000, not '0'"},
        {{"--levels", "two"}, false, "--levels needs a whole number of levels from 1 to 1000000, not 'two'"},
        {{"--scene="}, false, "--scene needs a scene address"},
        {{"--screenshot-dir="}, false, "--screenshot-dir needs a folder"},
    };
    for (const Parsed& c : cases) {
        ParseResult p = ParseAppOptions(c.args);
        // The first row has no arguments, so args[0] may be read only after the empty check.
        EXPECT_EQ(p.ok, c.ok) << (c.args.empty() ? "" : c.args[0]);
        // An accepted row makes no demand on the error text.
        if (!c.ok) {
            EXPECT_EQ(p.error, c.error);
        }
    }
}

namespace {
// Writes down the order in which the closing callbacks arrive. The destroy entry also carries the
// number of updates seen, so one comparison checks both the order and the frame count. `journal`
// has no default target and must be set before any of the callbacks that write to it.
struct CloseRecorder : platform::Component {
    std::vector<std::string>* journal = nullptr;
    int updates = 0;
    void Update() override { ++updates; }
    void OnApplicationFocus(bool f) override { journal->push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { journal->push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { journal->push_back("quit"); }
    void OnDestroy() override { journal->push_back("destroy:" + std::to_string(updates)); }
};
}  // namespace

TEST(AppRun, FramesThenClosesAsTheWindowDoes) {
    AppOptions options;
    options.headless = true;
    options.frames = 30;
    options.seed = 7;
    const testsupport::TempFolder scratch("tessary-app-test-inproc");
    options.dataDir = (scratch / "data").string();  // made by the app
    std::vector<std::string> journal;
    double gameTime = 0;
    AppHooks hooks;
    // The recorder is added after boot, when there is a runtime to hold it, and before the frames
    // are counted. The game time is read in the quit event because the runtime is still at hand
    // there; after RunApp only the captured variables are left.
    hooks.afterBoot = [&](platform::Runtime& runtime, const AppOptions&) {
        auto* rec = platform::GameObject::Create("recorder")->AddComponent<CloseRecorder>();
        rec->journal = &journal;
        runtime.application().onQuit.Subscribe([&] { gameTime = runtime.time().timeAsDouble(); });
    };
    EXPECT_EQ(RunApp(options, hooks), 0);
    // 30 updates for 30 requested frames means that no frame was skipped and that closing did not
    // add one.
    EXPECT_EQ(journal, (std::vector<std::string>{"blur", "pause", "quit", "destroy:30"}));
    // No frame time is set, so the default of 1/60 s applies: 30 frames make 0.5 s. The tolerance
    // allows for rounding in the sum.
    EXPECT_NEAR(gameTime, 30.0 / 60.0, 1e-5);
    EXPECT_TRUE(fs::is_directory(options.dataDir));

    // The seed makes runs repeatable.
    int first = platform::EngineRandom().Range(0, 1000000);
    // The generator is shared by the whole process. This run seeds it with 7 again and plays the
    // same 30 frames, so the next draw has to equal `first`; without the new seed it would simply
    // continue the sequence.
    RunApp(options);
    EXPECT_EQ(platform::EngineRandom().Range(0, 1000000), first);
}

TEST(AppBinary, HeadlessFramesOnAFreshDataFolderExitsZero) {
    const testsupport::TempFolder scratch("tessary-app-test-bin");
    // Neither "fresh" nor "data" is made here, so the program has to create the parent folder as
    // well.
    fs::path data = scratch / "fresh" / "data";
    RunResult r = RunBinary("--headless --frames 120 --data-dir '" + data.string() + "'", scratch);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_NE(r.err.find("Closing after 120 frames"), std::string::npos) << r.err;

    // A usage error has its own exit code, 2, and prints both the reason and the usage text to the
    // error output.
    RunResult bad = RunBinary("--frames 10 --nonsense", scratch);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("unknown option '--nonsense'"), std::string::npos);
    EXPECT_NE(bad.err.find("Usage: tessary"), std::string::npos);

    // Help that was asked for is a success, so it exits with 0 and is looked for in the standard
    // output.
    RunResult help = RunBinary("--help", scratch);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--frames N"), std::string::npos);

    // A content folder that is not there is a clear error, not a silent run.
    RunResult missing = RunBinary("--headless --frames 1 --content '" + (scratch / "nowhere").string() + "'", scratch);
    // Code 1 tells a failed start apart from the 2 of a wrong command line.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("content folder"), std::string::npos);
}
