#pragma once
// The checks every shipped level passes: grid spacing 0.5, tile coordinates on the 0.25 grid, one
// tile per position, the start on a flat tile, at most the solver's number of flat tiles, every flat
// tile reachable, the piece never stopping where no tile is, and the level completable (with the
// recorded shortest length, when one is given).
#include <string>
#include <vector>

#include "tools/levels/LevelGrid.h"
#include "tools/levels/LevelSolver.h"

namespace tessary::tools {

struct ValidationReport {
    std::vector<std::string> errors;  // one sentence per fault found; empty when the level is sound
    SolveResult solution;             // the solver's answer, when the level got that far
    bool Ok() const { return errors.empty(); }
};

class LevelValidator {
public:
    // The only grid spacing whose stops in front of raised tiles land on tile centres.
    static constexpr float REQUIRED_SPACING = 0.5f;
    // Coordinates must be multiples of this, so that sums of them stay exact in single precision.
    static constexpr float COORDINATE_STEP = 0.25f;
    // Largest coordinate magnitude accepted; far below where 0.25 steps stop being exact floats.
    static constexpr float MAX_COORDINATE = 4096.0f;
    // Raised whenever CheckStructure's rules change: the game keeps the level files that passed
    // (by their bytes) under this number, and checks them all again under a new one.
    static constexpr int STRUCTURE_CHECKS_VERSION = 1;

    static ValidationReport Validate(const LevelGrid& grid, const SolverOptions& options = {});
    // Every check of Validate except the search for a solution (cheap enough for the game's
    // loader): spacing, coordinates, tiles, the start, the solver's flat-tile limit, reachability
    // and stops. A level that passes can be played by the slide rules; whether it can be completed
    // is the solver's question.
    static ValidationReport CheckStructure(const LevelGrid& grid);

    // Whether a coordinate is an exact multiple of COORDINATE_STEP within MAX_COORDINATE.
    static bool OnCoordinateGrid(float value);
};

}  // namespace tessary::tools
