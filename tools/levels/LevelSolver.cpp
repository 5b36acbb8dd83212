#include "tools/levels/LevelSolver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "tools/levels/MoveGraph.h"
#include "tools/levels/SlideRules.h"

namespace tessary::tools {
namespace {

template <size_t W>
struct State {
    uint32_t node = 0;
    std::array<uint64_t, W> bits{};
};

inline uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The visited states as indices into the state list, in an open-addressed table of 4 bytes a slot
// (a node-based set costs about 40 bytes a state, which made the largest searches take megabytes).
template <size_t W>
class VisitedSet {
public:
    explicit VisitedSet(const std::deque<State<W>>& states) : states_(states), slots_(1024, kEmpty) {}

    // Adds the state at `index`; false when an equal state is in the set already.
    bool Insert(uint32_t index) {
        if ((count_ + 1) * 10 > slots_.size() * 7) Grow();
        if (!Place(slots_, index)) return false;
        ++count_;
        return true;
    }

private:
    static constexpr uint32_t kEmpty = std::numeric_limits<uint32_t>::max();

    size_t HashOf(uint32_t index) const {
        const State<W>& s = states_[index];
        uint64_t h = Mix(s.node);
        for (uint64_t word : s.bits) h = Mix(h ^ word);
        return static_cast<size_t>(h);
    }
    bool Place(std::vector<uint32_t>& slots, uint32_t index) const {
        const size_t mask = slots.size() - 1;
        const State<W>& s = states_[index];
        for (size_t at = HashOf(index) & mask;; at = (at + 1) & mask) {
            uint32_t& slot = slots[at];
            if (slot == kEmpty) {
                slot = index;
                return true;
            }
            const State<W>& other = states_[slot];
            if (other.node == s.node && other.bits == s.bits) return false;
        }
    }
    void Grow() {
        std::vector<uint32_t> larger(slots_.size() * 2, kEmpty);
        for (uint32_t index : slots_)
            if (index != kEmpty) Place(larger, index);
        slots_.swap(larger);
    }

    const std::deque<State<W>>& states_;
    std::vector<uint32_t> slots_;
    size_t count_ = 0;
};

template <size_t W>
SolveResult Search(const MoveGraph& graph, const SolverOptions& options) {
    SolveResult result;
    using Bits = std::array<uint64_t, W>;
    auto setBit = [](Bits& bits, int n) { bits[static_cast<size_t>(n) / 64] |= uint64_t{1} << (n % 64); };

    Bits full{};
    for (int n = 0; n < graph.TouchableCount(); ++n) setBit(full, n);

    // The coloured tiles of every move, as bit sets.
    std::vector<std::array<Bits, 4>> moveBits(graph.nodes.size());
    for (size_t node = 0; node < graph.nodes.size(); ++node)
        for (size_t d = 0; d < 4; ++d)
            for (int n : graph.nodes[node].moves[d].coloured) setBit(moveBits[node][d], n);

    // A deque grows without copying what it holds (no moment with the old and the new list both held).
    std::deque<State<W>> states;
    std::vector<uint32_t> parent;
    std::vector<uint8_t> via;
    VisitedSet<W> visited(states);

    auto finish = [&](uint32_t index) {
        for (uint32_t at = index; at != 0; at = parent[at]) result.swipes.push_back(static_cast<SwipeDirection>(via[at]));
        std::reverse(result.swipes.begin(), result.swipes.end());
        result.status = SolveResult::Status::Solved;
        result.statesVisited = states.size();
        return result;
    };

    State<W> start;
    for (int n : graph.startColoured) setBit(start.bits, n);
    states.push_back(start);
    parent.push_back(0);
    via.push_back(0);
    visited.Insert(0);
    if (start.bits == full) return finish(0);

    for (size_t head = 0; head < states.size(); ++head) {
        for (size_t d = 0; d < 4; ++d) {
            const MoveGraph::Move& move = graph.nodes[states[head].node].moves[d];
            if (!move.canMove) continue;
            State<W> next;
            next.node = static_cast<uint32_t>(move.target);
            for (size_t w = 0; w < W; ++w) next.bits[w] = states[head].bits[w] | moveBits[states[head].node][d][w];
            if (states.size() >= options.maxStates) {
                result.status = SolveResult::Status::TooManyStates;
                result.statesVisited = states.size();
                result.message = platform::Format("The search stopped after {0} states without a solution", states.size());
                return result;
            }
            states.push_back(next);
            const uint32_t index = static_cast<uint32_t>(states.size() - 1);
            if (!visited.Insert(index)) {
                states.pop_back();
                continue;
            }
            parent.push_back(static_cast<uint32_t>(head));
            via.push_back(static_cast<uint8_t>(d));
            if (next.bits == full) return finish(index);
        }
    }
    result.status = SolveResult::Status::Unsolvable;
    result.statesVisited = states.size();
    result.message = platform::Format("No swipe list colours every tile ({0} states searched)", states.size());
    return result;
}

SolveResult Invalid(std::string message) {
    SolveResult result;
    result.status = SolveResult::Status::Invalid;
    result.message = std::move(message);
    return result;
}

}  // namespace

SolveResult LevelSolver::Solve(const LevelGrid& grid, const SolverOptions& options) {
    if (SlideRules::TilesUnder(grid.tiles, grid.start).empty())
        return Invalid(platform::Format("The start ({0}, {1}) is not on a flat tile", grid.start.x, grid.start.z));
    const int touchable = grid.TouchableCount();
    if (touchable > MAX_TOUCHABLE)
        return Invalid(platform::Format("The level has {0} flat tiles, the solver handles at most {1}", touchable,
                                        MAX_TOUCHABLE));
    MoveGraph graph;
    try {
        graph = MoveGraph::Build(grid);
    } catch (const platform::Exception& error) {
        return Invalid(error.Message());
    }
    if (touchable <= 64) return Search<1>(graph, options);
    if (touchable <= 128) return Search<2>(graph, options);
    return Search<4>(graph, options);
}

bool LevelSolver::Replay(const LevelGrid& grid, const std::vector<SwipeDirection>& swipes, size_t* completedAfter) {
    std::vector<bool> coloured(grid.tiles.size(), false);
    for (size_t index : SlideRules::TilesUnder(grid.tiles, grid.start)) coloured[index] = true;
    auto complete = [&] {
        for (size_t i = 0; i < grid.tiles.size(); ++i)
            if (!grid.tiles[i].isUntouchable && !coloured[i]) return false;
        return true;
    };
    platform::Vector3 piece = grid.start;
    size_t taken = 0;
    bool done = complete();
    for (SwipeDirection swipe : swipes) {
        if (done) break;
        ++taken;
        const SlideResult slide = SlideRules::Slide(grid.tiles, piece, swipe);
        if (!slide.canMove) continue;
        for (size_t index : slide.touched) coloured[index] = true;
        piece = slide.destination;
        done = complete();
    }
    if (completedAfter) *completedAfter = taken;
    return done;
}

}  // namespace tessary::tools
