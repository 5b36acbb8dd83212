#pragma once
// Shortest swipe lists: a breadth-first search over (the piece's position, the set of coloured tiles).
#include <cstddef>
#include <string>
#include <vector>

#include "tools/levels/LevelGrid.h"
#include "tools/levels/SwipeDirection.h"

namespace tessary::tools {

struct SolverOptions {
    // The search gives up (TooManyStates) after visiting this many states.
    size_t maxStates = 2'000'000;
};

struct SolveResult {
    enum class Status { Solved, Unsolvable, TooManyStates, Invalid };
    Status status = Status::Invalid;
    std::vector<SwipeDirection> swipes;  // a shortest list when solved
    size_t statesVisited = 0;
    std::string message;                 // why it is not solved; empty when solved

    bool Solved() const { return status == Status::Solved; }
};

class LevelSolver {
public:
    // Largest number of flat tiles the search handles.
    static constexpr int MAX_TOUCHABLE = 256;

    static SolveResult Solve(const LevelGrid& grid, const SolverOptions& options = {});

    // Plays a swipe list by the slide rules from the start; true when every flat tile ends coloured.
    // `completedAfter` receives how many swipes it took (the rest would be ignored by the game).
    static bool Replay(const LevelGrid& grid, const std::vector<SwipeDirection>& swipes, size_t* completedAfter = nullptr);
};

}  // namespace tessary::tools
