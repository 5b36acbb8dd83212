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

template <size_t W>
uint32_t HashOf(const State<W>& s) {
    uint64_t h = Mix(s.node);
    for (uint64_t word : s.bits) h = Mix(h ^ word);
    return static_cast<uint32_t>(h ^ (h >> 32));
}

// The breadth-first search keeps of every state found only how it was reached (the state before it
// and the swipe, in 4 bytes) and its hash (4 bytes); the piece's place and the coloured tiles are kept
// only for the states still to expand and the last few thousand expanded, and made again from the
// swipes that lead to a state when an older one must be compared. The visited states are indices in an open-addressed table of 4 bytes
// a slot. (Keeping every state whole took about 45 bytes a state, megabytes for the largest levels.)
template <size_t W>
class Search {
public:
    using Bits = std::array<uint64_t, W>;

    Search(const MoveGraph& graph, const SolverOptions& options)
        : graph_(graph), options_(options), moveBits_(graph.nodes.size()), slots_(1024, kEmpty) {
        for (int n = 0; n < graph.TouchableCount(); ++n) SetBit(full_, n);
        for (size_t node = 0; node < graph.nodes.size(); ++node)
            for (size_t d = 0; d < 4; ++d)
                for (int n : graph.nodes[node].moves[d].coloured) SetBit(moveBits_[node][d], n);
        for (int n : graph.startColoured) SetBit(start_.bits, n);
    }

    SolveResult Run() {
        Add(start_, HashOf(start_), 0, 0);
        if (start_.bits == full_) return Finish(0);
        for (uint32_t head = 0; head < count_; ++head) {
            const State<W> current = kept_[head - keptBase_];
            // The newest expanded states stay whole too: most repeats are of states found lately.
            while (head - keptBase_ > kKeptExpanded) {
                kept_.pop_front();
                ++keptBase_;
            }
            for (size_t d = 0; d < 4; ++d) {
                const MoveGraph::Move& move = graph_.nodes[current.node].moves[d];
                if (!move.canMove) continue;
                State<W> next;
                next.node = static_cast<uint32_t>(move.target);
                for (size_t w = 0; w < W; ++w) next.bits[w] = current.bits[w] | moveBits_[current.node][d][w];
                if (count_ >= std::min(options_.maxStates, kMaxStates)) {
                    result_.status = SolveResult::Status::TooManyStates;
                    result_.statesVisited = count_;
                    result_.message =
                        platform::Format("The search stopped after {0} states without a solution", count_);
                    return std::move(result_);
                }
                const uint32_t hash = HashOf(next);
                if (!Add(next, hash, head, static_cast<uint8_t>(d))) continue;
                if (next.bits == full_) return Finish(static_cast<uint32_t>(count_ - 1));
            }
        }
        result_.status = SolveResult::Status::Unsolvable;
        result_.statesVisited = count_;
        result_.message = platform::Format("No swipe list colours every tile ({0} states searched)", count_);
        return std::move(result_);
    }

private:
    static constexpr uint32_t kEmpty = std::numeric_limits<uint32_t>::max();
    // A link holds 30 bits of state index.
    static constexpr size_t kMaxStates = size_t{1} << 30;
    static constexpr size_t kKeptExpanded = 4096;

    static void SetBit(Bits& bits, int n) { bits[static_cast<size_t>(n) / 64] |= uint64_t{1} << (n % 64); }

    // Adds the state unless an equal one was found before; true when added.
    bool Add(const State<W>& state, uint32_t hash, uint32_t from, uint8_t swipe) {
        if ((count_ + 1) * 10 > slots_.size() * 7) Grow();
        const size_t mask = slots_.size() - 1;
        size_t at = hash & mask;
        for (; slots_[at] != kEmpty; at = (at + 1) & mask) {
            const uint32_t other = slots_[at];
            if (hashes_[other] == hash && Equal(other, state)) return false;
        }
        const uint32_t index = static_cast<uint32_t>(count_);
        slots_[at] = index;
        link_.push_back(from << 2 | swipe);
        hashes_.push_back(hash);
        kept_.push_back(state);
        ++count_;
        return true;
    }

    bool Equal(uint32_t index, const State<W>& state) {
        if (index >= keptBase_) {
            const State<W>& kept = kept_[index - keptBase_];
            return kept.node == state.node && kept.bits == state.bits;
        }
        const State<W> made = Rebuild(index);
        return made.node == state.node && made.bits == state.bits;
    }

    // The state at `index`, played again from the start along the swipes that reached it.
    State<W> Rebuild(uint32_t index) {
        path_.clear();
        for (uint32_t at = index; at != 0; at = link_[at] >> 2) path_.push_back(static_cast<uint8_t>(link_[at] & 3));
        State<W> s = start_;
        for (auto it = path_.rbegin(); it != path_.rend(); ++it) {
            const Bits& coloured = moveBits_[s.node][*it];
            for (size_t w = 0; w < W; ++w) s.bits[w] |= coloured[w];
            s.node = static_cast<uint32_t>(graph_.nodes[s.node].moves[*it].target);
        }
        return s;
    }

    void Grow() {
        std::vector<uint32_t> larger(slots_.size() * 2, kEmpty);
        const size_t mask = larger.size() - 1;
        for (uint32_t index : slots_) {
            if (index == kEmpty) continue;
            size_t at = hashes_[index] & mask;
            while (larger[at] != kEmpty) at = (at + 1) & mask;
            larger[at] = index;
        }
        slots_.swap(larger);
    }

    SolveResult Finish(uint32_t index) {
        for (uint32_t at = index; at != 0; at = link_[at] >> 2)
            result_.swipes.push_back(static_cast<SwipeDirection>(link_[at] & 3));
        std::reverse(result_.swipes.begin(), result_.swipes.end());
        result_.status = SolveResult::Status::Solved;
        result_.statesVisited = count_;
        return std::move(result_);
    }

    const MoveGraph& graph_;
    const SolverOptions& options_;
    Bits full_{};
    State<W> start_;
    // The coloured tiles of every move, as bit sets.
    std::vector<std::array<Bits, 4>> moveBits_;
    // Deques grow without copying what they hold (no moment with the old and the new list both held).
    std::deque<uint32_t> link_;  // the state before (times 4) plus the swipe from it
    std::deque<uint32_t> hashes_;
    // The states from keptBase_ on, whole: the ones still to expand and the last expanded ones.
    std::deque<State<W>> kept_;
    size_t keptBase_ = 0;
    size_t count_ = 0;
    std::vector<uint32_t> slots_;
    std::vector<uint8_t> path_;
    SolveResult result_;
};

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
    if (touchable <= 64) return Search<1>(graph, options).Run();
    if (touchable <= 128) return Search<2>(graph, options).Run();
    return Search<4>(graph, options).Run();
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
