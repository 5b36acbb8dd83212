// The analytics sink: events per second written to the JSON-lines file, one line per event and
// flushed after each, beside a bare write of the same line (flushed the same way) and the line's
// formatting alone.
//   BM_SinkWrite      JsonlAnalyticsSink::Write of an "af_ad_view" event (format, write, flush)
//   BM_BareWrite      the floor: the already formatted line through an ofstream, flushed per line
//   BM_LineOnly       the formatting of the line alone (no file)
//
//   build/<preset>/bench/bench_analytics --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchCheck.h"
#include "platform/sdk/analytics/JsonlAnalyticsSink.h"

namespace {

namespace fs = std::filesystem;
using platform::sdk::AnalyticsEvent;
using platform::sdk::JsonlAnalyticsSink;

AnalyticsEvent AdView() {
    return AnalyticsEvent{1767000000,
                          "attribution",
                          "af_ad_view",
                          {{"af_adrev_ad_type", "multiply_funds"}, {"af_currency", "USD"}, {"af_revenue", "0.01"}}};
}

fs::path Scratch(const char* name) {
    fs::path folder = fs::temp_directory_path() / ("tessary-bench-analytics-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::path file = folder / name;
    fs::remove(file);
    return file;
}

size_t LinesOf(const fs::path& file) {
    std::ifstream in(file);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

void BM_SinkWrite(benchmark::State& state) {
    const fs::path file = Scratch("sink.jsonl");
    const AnalyticsEvent event = AdView();
    size_t written = 0;
    {
        JsonlAnalyticsSink sink(file);
        bench::Check(sink.IsOpen(), "the sink opened its file");
        for (auto _ : state) {
            sink.Write(event);
            ++written;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(written));
    bench::Check(LinesOf(file) == written, "one line per event");
    fs::remove_all(file.parent_path());
}
BENCHMARK(BM_SinkWrite);

void BM_BareWrite(benchmark::State& state) {
    const fs::path file = Scratch("bare.jsonl");
    const std::string line = JsonlAnalyticsSink::LineOf(AdView());
    size_t written = 0;
    {
        std::ofstream out(file, std::ios::out | std::ios::app | std::ios::binary);
        for (auto _ : state) {
            out << line << '\n';
            out.flush();
            ++written;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(written));
    bench::Check(LinesOf(file) == written, "one line per write");
    fs::remove_all(file.parent_path());
}
BENCHMARK(BM_BareWrite);

void BM_LineOnly(benchmark::State& state) {
    const AnalyticsEvent event = AdView();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string line = JsonlAnalyticsSink::LineOf(event);
        bytes += line.size();
        benchmark::DoNotOptimize(line.data());
    }
    state.SetItemsProcessed(state.iterations());
    bench::Check(state.iterations() == 0 || bytes / state.iterations() > 50, "a whole line per event");
}
BENCHMARK(BM_LineOnly);

}  // namespace

BENCHMARK_MAIN();
