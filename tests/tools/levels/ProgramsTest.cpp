/*
 * Runs the level solver and level check programs as child processes and compares their exit codes
 * and printed text with the expected ones. Each test writes small level files into the fixture's
 * temporary folder, then passes one file or the whole folder as the only argument. Files are
 * removed between runs, so one test can take a folder from failing to passing to empty.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Both words are put in single quotes for the shell, so spaces survive but neither may contain a
// single quote itself.
ProgramRun RunProgram(const std::string& program, const std::filesystem::path& argument) {
    ProgramRun run;
    const std::string command = "'" + program + "' '" + argument.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status, from which the exit code has to be unpacked. A child that did
    // not exit normally reads as -1, like a pipe that could not be opened.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class Programs : public ::testing::Test {
protected:
    // The unnamed stream closes at the end of the statement, so the text is on disk before a
    // program reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    testsupport::TempFolder folder{"tessary_level_programs"};
};

}  // namespace

TEST_F(Programs, SolverPrintsTheSwipesOrFailsClearly) {
    Write("ring.json", R"({"rows": ["...", ".#.", "S.."]})");
    Write("stuck.json", R"({"rows": ["S.#."]})");
    Write("broken.json", R"({"rows": ["S..", ".."]})");

    ProgramRun run = RunProgram(LEVEL_SOLVER_PATH, folder / "ring.json");
    EXPECT_EQ(run.exitCode, 0);
    // Three swipes colour the bottom row, right column and top row, which makes 7 of 8 tiles; the
    // left middle one needs the fourth.
    EXPECT_EQ(run.output, "right up left down\n");

    run = RunProgram(LEVEL_SOLVER_PATH, folder / "stuck.json");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("The tile at (1.5, 0) can never be coloured"), std::string::npos) << run.output;

    run = RunProgram(LEVEL_SOLVER_PATH, folder / "broken.json");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("broken.json: row 2 has 2 cells, the first row has 3"), std::string::npos) << run.output;
}

TEST_F(Programs, CheckReportsEveryLevelAndFailsOnAnyFault) {
    Write("level_01.json", R"({"rows": ["...", ".#.", "S.."]})");
    Write("level_02.json", R"({"rows": ["S.#."]})");
    ProgramRun run = RunProgram(LEVEL_CHECK_PATH, folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("level_01.json  3x3  tiles 8  solution 4"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("level_02.json  4x1  tiles 3  FAILED"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("2 levels, 1 failed"), std::string::npos) << run.output;

    std::filesystem::remove(folder / "level_02.json");
    EXPECT_EQ(RunProgram(LEVEL_CHECK_PATH, folder).exitCode, 0);

    std::filesystem::remove(folder / "level_01.json");
    run = RunProgram(LEVEL_CHECK_PATH, folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("No level files"), std::string::npos) << run.output;
}
