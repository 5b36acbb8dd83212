// A leaderboard of 100,000 players in the embedded server's SQLite store (in memory): one score
// post, the top 100 and the rows around a player, each a full call through the server (its lock,
// transaction and JSON answer). The board is built once per run.
//   BM_PostScore:        UpdatePlayerStatistics of one player (a new value each time)
//   BM_Top100:           GetLeaderboard {StartPosition 0, MaxResultsCount 100}
//   BM_AroundPlayer:     GetLeaderboardAroundPlayer {MaxResultsCount 10} of a mid-board player
//   BM_AroundPlayerOne:  the same with MaxResultsCount 1 (the own-row fetch after every post)
//   build/debug/bench/bench_leaderboard --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "platform/sdk/backend/EmbeddedBackendServer.h"

namespace bench {

using namespace platform::sdk::backend;

namespace {

constexpr int kPlayers = 100000;

struct Board {
    EmbeddedBackendServer server;
    std::string session;

    Board() {
        std::vector<std::pair<std::string, int32_t>> players;
        players.reserve(kPlayers);
        for (int i = 0; i < kPlayers; ++i) players.push_back({"P" + std::to_string(i), (i * 7919) % 1000003});
        server.AddRankedPlayers("T1", "score", players);
        Json login = LoginWithCustomIdRequest{"bench-player", "T1", true, {false, false}};
        session = server.Handle("", calls::kLoginWithCustomId, login).data.value("SessionTicket", "");
        Check(!session.empty(), "login");
        Json post = UpdatePlayerStatisticsRequest{{{"score", 500000}}};
        Check(!server.Handle(session, calls::kUpdatePlayerStatistics, post).error, "first post");
    }
};

Board& Shared() {
    static Board board;
    return board;
}

void BM_PostScore(benchmark::State& state) {
    Board& b = Shared();
    int32_t value = 400000;
    for (auto _ : state) {
        Json post = UpdatePlayerStatisticsRequest{{{"score", ++value}}};
        auto outcome = b.server.Handle(b.session, calls::kUpdatePlayerStatistics, post);
        benchmark::DoNotOptimize(outcome);
    }
    Check(true, "post");
}

void BM_Top100(benchmark::State& state) {
    Board& b = Shared();
    Json ask = GetLeaderboardRequest{"score", 0, 100, 0};
    size_t rows = 0;
    for (auto _ : state) {
        auto outcome = b.server.Handle(b.session, calls::kGetLeaderboard, ask);
        rows = outcome.data["Leaderboard"].size();
        benchmark::DoNotOptimize(outcome);
    }
    Check(rows == 100, "top 100 rows");
}

void BM_AroundPlayer(benchmark::State& state) {
    Board& b = Shared();
    Json ask = GetLeaderboardAroundPlayerRequest{"score", static_cast<int32_t>(state.range(0)), 0, ""};
    size_t rows = 0;
    for (auto _ : state) {
        auto outcome = b.server.Handle(b.session, calls::kGetLeaderboardAroundPlayer, ask);
        rows = outcome.data["Leaderboard"].size();
        benchmark::DoNotOptimize(outcome);
    }
    Check(rows == static_cast<size_t>(state.range(0)), "rows around the player");
}

}  // namespace

BENCHMARK(BM_PostScore);
BENCHMARK(BM_Top100);
BENCHMARK(BM_AroundPlayer)->Arg(10)->Name("BM_AroundPlayer");
BENCHMARK(BM_AroundPlayer)->Arg(1)->Name("BM_AroundPlayerOne");

}  // namespace bench

BENCHMARK_MAIN();
