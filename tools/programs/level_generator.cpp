// level_generator <folder> [--seed N] [--first K] [--count N]: authors the shipped levels. For each
// level of the plan below it draws candidate grids (raised tiles, notches or holes), keeps those that
// pass every check, and writes the one whose shortest solution comes closest to the level's target
// length (rising from 3 swipes on level 1 to 27 on level 40) as level_NN.json. The same seed gives
// the same files.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelValidator.h"
#include "tools/levels/MoveGraph.h"

using namespace tessary::tools;

namespace {

enum class Gaps { None, Notches, Holes };

struct Recipe {
    int columns, rows;
    float raised;    // chance of a cell being a raised tile
    Gaps gaps;
};

// Rising size and difficulty, 3x3 up to 9x13.
const std::vector<Recipe> PLAN = {
    {3, 3, 0.15f, Gaps::None},     {3, 4, 0.15f, Gaps::None},     {4, 4, 0.15f, Gaps::None},
    {4, 4, 0.20f, Gaps::Notches},  {4, 5, 0.20f, Gaps::None},     {5, 5, 0.20f, Gaps::None},
    {5, 5, 0.20f, Gaps::Notches},  {5, 6, 0.20f, Gaps::None},     {5, 6, 0.22f, Gaps::Holes},
    {5, 7, 0.22f, Gaps::None},     {6, 6, 0.22f, Gaps::Notches},  {6, 7, 0.22f, Gaps::None},
    {6, 7, 0.22f, Gaps::Holes},    {6, 8, 0.22f, Gaps::None},     {6, 8, 0.24f, Gaps::Notches},
    {7, 7, 0.24f, Gaps::None},     {7, 8, 0.24f, Gaps::Holes},    {7, 8, 0.24f, Gaps::None},
    {7, 9, 0.24f, Gaps::Notches}, {7, 9, 0.25f, Gaps::None},    {7, 10, 0.25f, Gaps::Holes},
    {7, 10, 0.25f, Gaps::None},   {8, 9, 0.25f, Gaps::Notches}, {8, 10, 0.25f, Gaps::None},
    {8, 10, 0.26f, Gaps::Holes},  {8, 11, 0.26f, Gaps::None},   {8, 11, 0.26f, Gaps::Notches},
    {8, 12, 0.26f, Gaps::None},   {8, 12, 0.27f, Gaps::Holes},  {9, 11, 0.27f, Gaps::None},
    {9, 11, 0.27f, Gaps::Notches},{9, 11, 0.27f, Gaps::None},   {9, 12, 0.28f, Gaps::Notches},
    {9, 12, 0.30f, Gaps::Notches},{9, 12, 0.32f, Gaps::Notches},{9, 13, 0.30f, Gaps::Notches},
    {9, 13, 0.34f, Gaps::Notches},{9, 13, 0.31f, Gaps::Notches},{9, 13, 0.33f, Gaps::Notches},
    {9, 13, 0.32f, Gaps::Notches},
};

// No level is solved by fewer swipes.
constexpr int MIN_SWIPES = 3;

// Keeps the checks fast: a shipped level needs at most this many search states.
constexpr size_t MAX_STATES = 150000;
// Search states worth one swipe of distance from the target length when choosing a candidate.
constexpr double STATES_PER_SWIPE = 20000.0;

int Draw(std::mt19937& random, int lo, int hi) {  // [lo, hi]
    return std::uniform_int_distribution<int>(lo, hi)(random);
}

// Flat tiles the piece can never colour, plus places where it can stop over a gap.
int Faults(const std::vector<std::string>& rows) {
    const LevelGrid grid = LevelFile::FromRows(rows);
    const MoveGraph graph = MoveGraph::Build(grid);
    std::vector<bool> reached(graph.touchableTiles.size(), false);
    for (int n : graph.startColoured) reached[static_cast<size_t>(n)] = true;
    int faults = 0;
    for (const MoveGraph::Node& node : graph.nodes) {
        if (!grid.TileAt(node.position.x, node.position.z)) ++faults;
        for (const MoveGraph::Move& move : node.moves)
            for (int n : move.coloured) reached[static_cast<size_t>(n)] = true;
    }
    for (bool r : reached) faults += r ? 0 : 1;
    return faults;
}

std::optional<LevelGrid> Candidate(const Recipe& recipe, std::mt19937& random) {
    std::vector<std::string> rows(static_cast<size_t>(recipe.rows), std::string(static_cast<size_t>(recipe.columns), '.'));
    auto cell = [&](int c, int r) -> char& { return rows[static_cast<size_t>(r)][static_cast<size_t>(c)]; };
    if (recipe.gaps == Gaps::Notches) {
        const int corners = Draw(random, 1, 2);
        for (int i = 0; i < corners; ++i) {
            const int w = Draw(random, 1, std::max(1, recipe.columns / 3));
            const int h = Draw(random, 1, std::max(1, recipe.rows / 3));
            const bool right = Draw(random, 0, 1) == 1, top = Draw(random, 0, 1) == 1;
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c)
                    cell(right ? recipe.columns - 1 - c : c, top ? r : recipe.rows - 1 - r) = ' ';
        }
    } else if (recipe.gaps == Gaps::Holes) {
        const int holes = Draw(random, 1, 1 + recipe.columns * recipe.rows / 40);
        for (int i = 0; i < holes; ++i) {
            const int c = Draw(random, 1, recipe.columns - 2), r = Draw(random, 1, recipe.rows - 2);
            cell(c, r) = ' ';
            if (Draw(random, 0, 1) == 1 && c + 1 < recipe.columns - 1) cell(c + 1, r) = ' ';
        }
    }
    std::bernoulli_distribution raise(recipe.raised);
    std::vector<std::pair<int, int>> flat;
    // A raised tile next to a gap would let the piece stop over the gap.
    auto nextToGap = [&](int c, int r) {
        const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nc = c + dc[k], nr = r + dr[k];
            if (nc >= 0 && nr >= 0 && nc < recipe.columns && nr < recipe.rows && cell(nc, nr) == ' ') return true;
        }
        return false;
    };
    for (int r = 0; r < recipe.rows; ++r)
        for (int c = 0; c < recipe.columns; ++c) {
            if (cell(c, r) == ' ') continue;
            if (raise(random) && !nextToGap(c, r)) cell(c, r) = '#';
            else flat.emplace_back(c, r);
        }
    if (flat.size() < 3) return std::nullopt;
    const auto [sc, sr] = flat[static_cast<size_t>(Draw(random, 0, static_cast<int>(flat.size()) - 1))];
    cell(sc, sr) = 'S';

    // Repair: flip single tiles between flat and raised while that does not make more tiles
    // unreachable, until every flat tile can be coloured.
    int faults = Faults(rows);
    for (int step = 0; step < 300 && faults > 0; ++step) {
        const int c = Draw(random, 0, recipe.columns - 1), r = Draw(random, 0, recipe.rows - 1);
        const char was = cell(c, r);
        if (was == ' ' || was == 'S') continue;
        if (was == '.' && nextToGap(c, r)) continue;
        cell(c, r) = was == '.' ? '#' : '.';
        const int now = Faults(rows);
        if (now <= faults) faults = now;
        else cell(c, r) = was;
    }
    if (faults > 0) return std::nullopt;
    // The repair must not wall the grid up: a bounded share of raised tiles, and no row or column
    // without a flat tile.
    int raisedCount = 0, cells = 0;
    for (int r = 0; r < recipe.rows; ++r)
        for (int c = 0; c < recipe.columns; ++c) {
            if (cell(c, r) == ' ') continue;
            ++cells;
            raisedCount += cell(c, r) == '#' ? 1 : 0;
        }
    if (static_cast<float>(raisedCount) > (recipe.raised + 0.08f) * static_cast<float>(cells)) return std::nullopt;
    for (int r = 0; r < recipe.rows; ++r) {
        bool flatInRow = false;
        for (int c = 0; c < recipe.columns; ++c) flatInRow = flatInRow || cell(c, r) == '.' || cell(c, r) == 'S';
        if (!flatInRow) return std::nullopt;
    }
    for (int c = 0; c < recipe.columns; ++c) {
        bool flatInColumn = false;
        for (int r = 0; r < recipe.rows; ++r) flatInColumn = flatInColumn || cell(c, r) == '.' || cell(c, r) == 'S';
        if (!flatInColumn) return std::nullopt;
    }
    try {
        return LevelFile::FromRows(rows);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: level_generator <folder> [--seed N] [--first K] [--count N]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    unsigned seed = 20261226;
    size_t first = 1, count = PLAN.size();
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const unsigned long value = std::strtoul(argv[i + 1], nullptr, 10);
        if (option == "--seed") seed = static_cast<unsigned>(value);
        else if (option == "--first") first = value;
        else if (option == "--count") count = value;
        else {
            std::cerr << "unknown option " << option << '\n';
            return 2;
        }
    }
    std::filesystem::create_directories(folder);
    SolverOptions options;
    options.maxStates = MAX_STATES;
    for (size_t level = first; level < first + count && level <= PLAN.size(); ++level) {
        const Recipe& recipe = PLAN[level - 1];
        const int target = 3 + static_cast<int>((level - 1) * 24 / (PLAN.size() - 1));
        std::mt19937 random(seed + static_cast<unsigned>(level) * 7919u);
        std::optional<LevelGrid> best;
        size_t bestStates = 0;
        const int tries = recipe.columns * recipe.rows <= 42 ? 400 : 80;
        for (int attempt = 0; attempt < tries; ++attempt) {
            std::optional<LevelGrid> grid = Candidate(recipe, random);
            if (!grid) continue;
            const ValidationReport report = LevelValidator::Validate(*grid, options);
            if (!report.Ok()) {
                if (std::getenv("LEVEL_GENERATOR_VERBOSE")) std::cerr << report.errors.front() << '\n';
                continue;
            }
            const int swipes = static_cast<int>(report.solution.swipes.size());
            if (swipes < MIN_SWIPES) continue;
            // Close to the target length, and cheap to search so that the checks stay fast.
            auto score = [&](int length, size_t states) {
                return std::abs(length - target) + static_cast<double>(states) / STATES_PER_SWIPE;
            };
            if (!best || score(swipes, report.solution.statesVisited) < score(*best->shortestSolution, bestStates)) {
                best = std::move(grid);
                best->shortestSolution = swipes;
                bestStates = report.solution.statesVisited;
            }
        }
        char file[32];
        std::snprintf(file, sizeof file, "level_%02zu.json", level);
        if (!best) {
            std::cerr << file << ": no candidate passed the checks\n";
            return 1;
        }
        best->name = "Level " + std::to_string(level);
        best->generateRandomItems = level >= 3;
        std::ofstream out(folder / file, std::ios::binary);
        out << LevelFile::Write(*best);
        if (!out) {
            std::cerr << "Cannot write " << (folder / file).string() << '\n';
            return 1;
        }
        std::cout << file << "  " << recipe.columns << 'x' << recipe.rows << "  target " << target << "  solution " << *best->shortestSolution
                  << "  states " << bestStates << std::endl;
    }
    return 0;
}
