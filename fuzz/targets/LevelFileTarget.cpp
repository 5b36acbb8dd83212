// A level file as the game and level_check read it, then the level checks with a bounded solver.
// A solution the solver finds must complete the level when replayed by the slide rules. The grid is
// written as a level file and read again: the same grid, the same text, the same check results.
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/targets/FuzzTargets.h"
#include "platform/base/Errors.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelSolver.h"
#include "tools/levels/LevelValidator.h"

namespace tessary::fuzz {

namespace {

using tessary::tools::LevelGrid;

// Few enough states that one input stays within milliseconds.
constexpr size_t kMaxStates = 20'000;

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const platform::Vector3& a, const platform::Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

std::string Difference(const LevelGrid& a, const LevelGrid& b) {
    if (a.name != b.name) return "the name";
    if (!SameBits(a.spacing, b.spacing)) return "the spacing";
    if (!SameBits(a.origin, b.origin)) return "the origin";
    if (a.columns != b.columns || a.rows != b.rows) return "the size";
    if (a.generateRandomItems != b.generateRandomItems || a.fitCameraHorizontally != b.fitCameraHorizontally)
        return "a flag";
    if (a.shortestSolution != b.shortestSolution) return "the shortest solution";
    if (!SameBits(a.start, b.start)) return "the start";
    if (a.tiles.size() != b.tiles.size()) return "the tile count";
    for (size_t i = 0; i < a.tiles.size(); ++i) {
        const auto& x = a.tiles[i];
        const auto& y = b.tiles[i];
        if (!SameBits(x.position, y.position) || x.isUntouchable != y.isUntouchable || x.isEdgeBlock != y.isEdgeBlock ||
            x.column != y.column || x.row != y.row)
            return "tile " + std::to_string(i);
    }
    return {};
}

}  // namespace

void LevelFile(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelGrid grid;
    try {
        grid = tessary::tools::LevelFile::Parse(text, "fuzz.json");
    } catch (const platform::Exception&) {
        return;  // refused with a message naming the file: what a bad level file should get
    }

    tessary::tools::SolverOptions options;
    options.maxStates = kMaxStates;
    const tessary::tools::ValidationReport report = tessary::tools::LevelValidator::Validate(grid, options);
    if (report.solution.Solved()) {
        size_t completedAfter = 0;
        if (!tessary::tools::LevelSolver::Replay(grid, report.solution.swipes, &completedAfter) ||
            completedAfter != report.solution.swipes.size())
            Mismatch("level_file", "the solver's solution does not complete the level when replayed");
    }

    // Every grid the reader accepts can be written.
    std::string written;
    try {
        written = tessary::tools::LevelFile::Write(grid);
    } catch (const platform::Exception& e) {
        Mismatch("level_file", std::string("a level that was read cannot be written: ") + e.what());
    }
    LevelGrid reread;
    try {
        reread = tessary::tools::LevelFile::Parse(written, "fuzz.json");
    } catch (const platform::Exception& e) {
        Mismatch("level_file", std::string("the written level cannot be read: ") + e.what() + "\n" + written);
    }
    if (std::string what = Difference(grid, reread); !what.empty())
        Mismatch("level_file", what + " changed; written as\n" + written);
    if (tessary::tools::LevelFile::Write(reread) != written) Mismatch("level_file", "the level is written differently");
    if (tessary::tools::LevelValidator::Validate(reread, options).errors != report.errors)
        Mismatch("level_file", "the checks judge the written level differently");
}

}  // namespace tessary::fuzz
