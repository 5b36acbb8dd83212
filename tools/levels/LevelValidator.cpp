/*
 * Judges a level in stages, gathering faults as sentences in a report. The grid's own data is
 * checked first; only if that is faultless is a move graph built, to find stops without a tile and
 * flat tiles no swipe colours. The solver runs last, on a grid with no structural errors, and its
 * answer is compared with the recorded length. After an earlier fault the report's solution
 * therefore keeps its default Invalid status.
 */
#include "tools/levels/LevelValidator.h"

#include <cmath>
#include <set>
#include <utility>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "tools/levels/MoveGraph.h"

namespace tessary::tools {

bool LevelValidator::OnCoordinateGrid(float value) {
    if (!std::isfinite(value) || std::fabs(value) > MAX_COORDINATE) return false;
    // The step is a power of two, so the division adds no rounding within the accepted range: 0.75
    // gives 3 and passes, 0.3 gives about 1.2 and fails.
    const float steps = value / COORDINATE_STEP;
    return std::floor(steps) == steps;
}

ValidationReport LevelValidator::CheckStructure(const LevelGrid& grid) {
    ValidationReport report;
    auto error = [&](std::string text) { report.errors.push_back(std::move(text)); };
    auto at = [](platform::Vector3 p) { return platform::Format("({0}, {1})", p.x, p.z); };

    if (grid.spacing != REQUIRED_SPACING)
        error(platform::Format("The grid spacing is {0}; levels use a spacing of 0.5", grid.spacing));
    if (grid.tiles.empty()) error("The level has no tiles");

    bool coordinatesOk = true;
    for (const GridTile& tile : grid.tiles) {
        if (!OnCoordinateGrid(tile.position.x) || !OnCoordinateGrid(tile.position.z)) {
            error("The tile at " + at(tile.position) + " is off the 0.25 grid");
            coordinatesOk = false;
        }
    }
    if (!OnCoordinateGrid(grid.start.x) || !OnCoordinateGrid(grid.start.z)) {
        error("The start " + at(grid.start) + " is off the 0.25 grid");
        coordinatesOk = false;
    }

    // Filled while looking for duplicates, then used again below to test whether each stop of the
    // piece has a tile.
    std::set<std::pair<float, float>> seen;
    for (const GridTile& tile : grid.tiles)
        if (!seen.emplace(tile.position.x, tile.position.z).second)
            error("More than one tile at " + at(tile.position));

    const GridTile* startTile = grid.TileAt(grid.start.x, grid.start.z);
    if (!startTile) {
        error("The start " + at(grid.start) + " is not on a tile");
    } else if (startTile->isUntouchable) {
        error("The start " + at(grid.start) + " is on a raised tile");
    }
    if (grid.TouchableCount() == 0) error("The level has no flat tile");
    if (grid.TouchableCount() > LevelSolver::MAX_TOUCHABLE)
        error(platform::Format("The level has {0} flat tiles, the solver handles at most {1}", grid.TouchableCount(),
                               LevelSolver::MAX_TOUCHABLE));
    // The slide rules compare coordinates for exact equality, so the graph is worth building only
    // once positions, start and tile count have passed.
    if (!report.errors.empty() || !coordinatesOk) return report;

    MoveGraph graph;
    try {
        graph = MoveGraph::Build(grid);
    } catch (const platform::Exception& failure) {
        error(failure.Message());
        return report;
    }

    // Indexed by flat-tile number, not by place in grid.tiles; touchableTiles translates back for
    // the message. Since the graph holds every position reachable from the start, the start's
    // tiles plus those coloured by each node's moves are all that can ever be coloured.
    std::vector<bool> reachable(graph.touchableTiles.size(), false);
    for (int n : graph.startColoured) reachable[static_cast<size_t>(n)] = true;
    for (const MoveGraph::Node& node : graph.nodes) {
        if (!seen.count({node.position.x, node.position.z}))  // the set of every tile's place
            error("The piece can stop at " + at(node.position) + ", where there is no tile");
        for (const MoveGraph::Move& move : node.moves)
            for (int n : move.coloured) reachable[static_cast<size_t>(n)] = true;
    }
    for (size_t n = 0; n < reachable.size(); ++n)
        if (!reachable[n])
            error("The tile at " + at(grid.tiles[graph.touchableTiles[n]].position) + " can never be coloured");
    return report;
}

ValidationReport LevelValidator::Validate(const LevelGrid& grid, const SolverOptions& options) {
    ValidationReport report = CheckStructure(grid);
    auto error = [&](std::string text) { report.errors.push_back(std::move(text)); };
    if (!report.errors.empty()) return report;

    report.solution = LevelSolver::Solve(grid, options);
    if (report.solution.status == SolveResult::Status::TooManyStates) {
        error("The level could not be proven completable: " + report.solution.message);
    } else if (!report.solution.Solved()) {
        // Covers both an exhausted search and a grid the solver rejects; running out of states is
        // reported separately above, because it proves nothing either way.
        error("The level cannot be completed: " + report.solution.message);
    } else if (grid.shortestSolution && *grid.shortestSolution != static_cast<int>(report.solution.swipes.size())) {
        error(platform::Format("The recorded shortest solution has {0} swipes, the solver found {1}",
                               *grid.shortestSolution, report.solution.swipes.size()));
    }
    return report;
}

}  // namespace tessary::tools
