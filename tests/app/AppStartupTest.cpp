// tessary starts the framework's App on the content catalog and keeps the save across runs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/lib/AppRunner.h"
#include "app/lib/AppStartup.h"
#include "assets/localization/ILocalizationManager.h"
#include "kernel/app/App.h"
#include "platform/runtime/Runtime.h"
#include "tests/assets/boot/StoredSave.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, which the comparison with a written file below relies
// on. A file that cannot be opened reads as an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The version of the save container written under "default_save" in DIR/prefs.json.
int StoredSaveVersion(const fs::path& dataDir) { return savefile::Read(dataDir).at("version").get<int>(); }

// Runs the binary through the shell with both outputs sent to files in `scratch`, which each run
// overwrites, so `err` holds the latest run only. `args` goes into the command as it is, so
// callers quote their own paths.
int RunBinary(const std::string& args, const fs::path& scratch, std::string* err) {
    fs::create_directories(scratch);
    std::string cmd = std::string("'") + TESSARY_BINARY + "' " + args + " >'" + (scratch / "out").string() + "' 2>'" +
                      (scratch / "err").string() + "'";
    int status = std::system(cmd.c_str());
    *err = Slurp(scratch / "err");
    // A shell that did not exit normally gives -1, which cannot be mistaken for the expected 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Runs the App inside the test process, so its state can be read through hooks while it is up and
// again after the close.
TEST(AppStartup, TheAppIsReadyWithinTheFramesAndUnloadsAtTheClose) {
    tessary::app::AppOptions options;
    options.headless = true;
    options.frames = 60;
    const testsupport::TempFolder scratch("tessary-startup-test-inproc");
    options.dataDir = (scratch / "data").string();  // made by the app
    std::string days;
    // This and `appAfterClose` start with values the checks below reject, so a hook that is never
    // called fails the test.
    vantor::core::AppState stateAfterFrames = vantor::core::AppState::Asleep;
    bool appAfterClose = true;
    tessary::app::AppHooks inner;
    inner.afterFrames = [&](platform::Runtime&, const tessary::app::AppOptions&) {
        stateAfterFrames = vantor::core::App::State();
        // Without an App, `days` stays empty and the text check below fails instead of this line
        // crashing.
        if (auto* app = vantor::core::App::Core()) days = app->Local()->GetText("#days");
        return true;
    };
    {
        tessary::app::AppStartup startup;
        tessary::app::AppHooks hooks = startup.Wrap(inner);
        // `close` copies the wrapped hook before the assignment replaces it. It has to run first,
        // since the App is expected to be gone only afterwards.
        hooks.afterClose = [&, close = hooks.afterClose](platform::Runtime& runtime, const tessary::app::AppOptions& o) {
            close(runtime, o);
            appAfterClose = vantor::core::App::Core() != nullptr;
        };
        EXPECT_EQ(tessary::app::RunApp(options, hooks), 0);
    }
    EXPECT_EQ(stateAfterFrames, vantor::core::AppState::ModulesInitialized);
    // The text comes back with its {0} placeholder unfilled because no argument is passed.
    EXPECT_EQ(days, "{0} d");
    EXPECT_FALSE(appAfterClose);
    // The close (focus lost, pause, quit) reached the App: its save storage wrote the save.
    EXPECT_GE(StoredSaveVersion(options.dataDir), 1);
}

// Both runs share one data folder, so the second can only pass by continuing from the first one's
// save.
TEST(AppStartup, EachRunOfTheBinaryWritesTheSaveItReadBackOneVersionUp) {
    const testsupport::TempFolder scratch("tessary-startup-test-bin");
    fs::path data = scratch / "data";
    std::string err;
    ASSERT_EQ(RunBinary("--headless --frames 120 --data-dir '" + data.string() + "'", scratch, &err), 0) << err;
    ASSERT_TRUE(fs::exists(data / "prefs.json")) << err;
    const int first = StoredSaveVersion(data);
    EXPECT_GE(first, 1);

    // A run that did not read the save back would write the same version again.
    ASSERT_EQ(RunBinary("--headless --frames 120 --data-dir '" + data.string() + "'", scratch, &err), 0) << err;
    EXPECT_GT(StoredSaveVersion(data), first);
}

// Starts twice on the same folder: the first start meets the bad file, and the second shows that
// the folder was left usable.
TEST(AppStartup, ADeeplyNestedPreferenceFileIsSetAsideAndEveryStartRuns) {
    const testsupport::TempFolder scratch("tessary-startup-test-deep-prefs");
    fs::path data = scratch / "data";
    fs::create_directories(data);
    // About 100,000 levels in one entry, then a sibling entry: this crashed every start.
    std::string deep = R"({"deep":{"s":)";
    // The brackets balance and the text stays well-formed JSON, so depth is the only reason to
    // refuse it.
    deep.append(100000, '[');
    deep.append(100000, ']');
    deep += R"(},"level":{"i":3}})";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // binary starts.
    std::ofstream(data / "prefs.json") << deep;
    std::string err;
    ASSERT_EQ(RunBinary("--headless --frames 30 --data-dir '" + data.string() + "'", scratch, &err), 0) << err;
    EXPECT_NE(err.find("nests deeper than 256 levels"), std::string::npos) << err;
    ASSERT_EQ(RunBinary("--headless --frames 30 --data-dir '" + data.string() + "'", scratch, &err), 0) << err;
    size_t damaged = 0;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().starts_with("prefs.json.damaged-")) {
            ++damaged;
            EXPECT_EQ(Slurp(entry.path()), deep);
        }
    // Counted after both starts: exactly one file shows that the second start set nothing more
    // aside, and the comparison above shows that the first kept the whole content.
    EXPECT_EQ(damaged, 1u);
    EXPECT_GE(StoredSaveVersion(data), 1);
}
