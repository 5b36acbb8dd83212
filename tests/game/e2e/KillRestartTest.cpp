// A real `tessary` process, killed while it plays: a kill right after a completed level keeps that
// level (the next start goes on after it), and a hang-up keeps the progress as a terminate does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/assets/boot/StoredSave.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

constexpr auto kBootAndPlay = std::chrono::seconds(90);  // generous: the debug build on a busy machine
constexpr auto kExit = std::chrono::seconds(30);

std::string ReadOrEmpty(const fs::path& path) {
    try {
        return savefile::ReadText(path);
    } catch (const std::exception&) {
        return "";
    }
}

// One run of the game with its output in files of `dir`.
class GameProcess {
public:
    GameProcess(const fs::path& dir, const fs::path& data, const std::vector<std::string>& extra)
        : err_(dir / ("err-" + std::to_string(counter_++))) {
        std::vector<std::string> args = {TESSARY_BINARY, "--headless", "--autoplay", "--seed", "7",
                                         "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, TESSARY_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    bool Started() const { return pid_ > 0; }
    std::string Log() const { return ReadOrEmpty(err_); }

    // Waits (bounded) until the log holds `text`; false when the time ran out or the run ended.
    bool WaitForLog(const std::string& text, clock_type::duration limit) {
        const auto deadline = clock_type::now() + limit;
        while (clock_type::now() < deadline) {
            if (Log().find(text) != std::string::npos) return true;
            if (Exited()) return Log().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    void Signal(int signal) { ::kill(pid_, signal); }
    // The wait status once the process ended within `limit`.
    std::optional<int> WaitForExit(clock_type::duration limit) {
        const auto deadline = clock_type::now() + limit;
        while (!Exited() && clock_type::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return status_;
    }

private:
    bool Exited() {
        if (status_) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        return status_.has_value();
    }

    static inline int counter_ = 0;
    fs::path err_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The level numbers of the completion lines of a log, in order.
std::vector<int> Completions(const std::string& log) {
    static const std::regex line(R"(Autoplay: level (\d+) completed)");
    std::vector<int> numbers;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        numbers.push_back(std::stoi((*it)[1].str()));
    return numbers;
}

// The levels the save on disk counts as done: completed and gone on from, plus one completed and
// not yet gone on from.
int SavedLevelsDone(const fs::path& data) {
    const nlohmann::json save = savefile::Read(data);
    const nlohmann::json shell = savefile::FindItem(save, "Qorvane.HyperCasual.Model.HyperCasualState");
    if (!shell.is_object()) return -1;
    return shell.value("completedLevelsCount", 0) + (shell.value("completionPending", false) ? 1 : 0);
}

TEST(KilledGame, AKillRightAfterACompletedLevelKeepsItAndTheNextStartGoesOnAfterIt) {
    const testsupport::TempFolder dir("tessary-kill-sigkill");
    const fs::path data = dir / "D";
    int done = 0;
    {
        GameProcess game(dir, data, {});
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(game.WaitForLog("Autoplay: level 3 completed", kBootAndPlay))
            << "no third completed level within the wait; the log:\n" << game.Log();
        game.Signal(SIGKILL);
        const std::optional<int> status = game.WaitForExit(kExit);
        ASSERT_TRUE(status.has_value()) << "the killed game did not end within the wait";
        ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
        const std::vector<int> seen = Completions(game.Log());
        ASSERT_FALSE(seen.empty());
        // Every completion the run reported is on disk (the kill came after the line at the earliest).
        done = SavedLevelsDone(data);
        EXPECT_GE(done, seen.back()) << game.Log();
        EXPECT_LE(done, seen.back() + 1) << game.Log();
    }

    GameProcess again(dir, data, {"--levels", "1"});
    ASSERT_TRUE(again.Started());
    const std::optional<int> status = again.WaitForExit(kBootAndPlay);
    ASSERT_TRUE(status.has_value()) << "the second start did not end within the wait; the log:\n" << again.Log();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << again.Log();
    const std::vector<int> played = Completions(again.Log());
    ASSERT_EQ(played.size(), 1u) << again.Log();
    // The first level played is the one after the last completed one: nothing was lost or replayed.
    EXPECT_EQ(played[0], done + 1) << again.Log();
    EXPECT_EQ(SavedLevelsDone(data), done + 1);
}

TEST(KilledGame, HangUpKeepsTheProgressAsTerminateAndInterruptDo) {
    for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
        const std::string name = strsignal(signal);
        const testsupport::TempFolder dir("tessary-kill-signal-" + std::to_string(signal));
        const fs::path data = dir / "D";
        GameProcess game(dir, data, {});
        ASSERT_TRUE(game.Started()) << name;
        ASSERT_TRUE(game.WaitForLog("Autoplay: level 2 completed", kBootAndPlay))
            << name << ": no second completed level within the wait; the log:\n" << game.Log();
        game.Signal(signal);
        const std::optional<int> status = game.WaitForExit(kExit);
        ASSERT_TRUE(status.has_value()) << name << ": the game did not end within the wait after the signal";
        // A stop request, not a death by the signal: the run closes as a quit does.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << name << "\n" << game.Log();
        EXPECT_NE(game.Log().find("Closing after"), std::string::npos) << name << "\n" << game.Log();
        const std::vector<int> seen = Completions(game.Log());
        ASSERT_FALSE(seen.empty()) << name;
        // Every reported completion is kept (a level completed in the very frame of the stop may be
        // kept before its line was written).
        const int done = SavedLevelsDone(data);
        EXPECT_GE(done, seen.back()) << name << "\n" << game.Log();
        EXPECT_LE(done, seen.back() + 1) << name << "\n" << game.Log();
    }
}

}  // namespace
