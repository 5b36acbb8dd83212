// The progress tracker with 100 quests and 100 achievements (two steps each):
//   BM_Checksum:        the local checksum (ordered compact JSON, MD5, Base64), per computation
//   BM_ChecksumText:    of it, the compact JSON alone
//   BM_Md5Floor:        floor: MD5 and Base64 of the same bytes (the text made once)
//   BM_TotalProgress:   the 32-bit total over the same data with the configs, per computation
//   BM_SyncUpload:      one sync against the embedded server that uploads (summary, upload)
//   BM_SyncDownload:    one sync that downloads and adopts the cloud copy (summary, download)
//   BM_SyncUnchanged:   one sync whose checksums agree (the summary alone)
// A sync runs through the modules as the game has them (login, cloud functions, the in-process
// client answering on a later frame); its time includes the frames it waits for (answers come one
// frame after their call), each frame a step of the test timer.
//   build/release/bench/bench_progress --benchmark_min_time=0.2
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>
#include <string>

#include "bench/BenchCheck.h"
#include "meta/progress/ProgressTracker.h"
#include "platform/base/Log.h"
#include "tests/meta/wallet/MetaBackendFixture.h"

namespace bench {

namespace {

using namespace qorvane::progresstracker;
using platform::sdk::backend::Json;

constexpr int kItems = 100;

std::string TitleData() {
    Json quests = Json::array();
    Json achievements = Json::array();
    for (int i = 0; i < kItems; ++i) {
        quests.push_back({{"id", "quest_" + std::to_string(i)},
                          {"targetAmount", 5 + i % 7},
                          {"autoStart", true},
                          {"repeatable", i % 3 == 0},
                          {"cooldownHours", 24},
                          {"reward", 10}});
        achievements.push_back({{"id", "achievement_" + std::to_string(i)},
                                {"allowOvershoot", i % 2 == 0},
                                {"steps",
                                 {{{"reward", 5}, {"startAmount", 0}, {"targetAmount", 10}},
                                  {{"reward", 7}, {"startAmount", 10}, {"targetAmount", 50}}}}});
    }
    return Json{{"configSyncFrequencySeconds", 0}, {"quests", quests}, {"achievements", achievements}}.dump();
}

// The tracker started, logged in, over the embedded server, its data filled with progress.
struct TrackerBench : metatest::MetaBackendFixture {
    std::shared_ptr<ProgressTracker> tracker;

    TrackerBench() {
        // Quiet: the modules' start logs errors here (no advertising id, no privacy provider).
        platform::Log::SetMinimumLevel(platform::LogLevel::Exception);
        Server().SetTitleData("T1", "ProgressTrackerConfig", TitleData());
        Server().SetClock([this] { return clock->Now().Value(); });
        StartLoggedIn();
        StartWallet();
        Frames(10);
        tracker = std::make_shared<ProgressTracker>();
        tracker->configAsset = std::make_shared<ProgressTrackerConfig>();
        tracker->configAsset->configSyncFrequencySeconds = 0;
        tracker->realtime = [this] { return 100 + timer->unscaled; };
        tracker->SetUp(&app);
        auto init = tracker->Init();
        app.AddReady(tracker);
        Frames(30);
        Check(init->CurrentState() == vantor::core::PromiseState::Resolved, "tracker started");
        ProgressData& data = tracker->MutableLocalData();
        Check(data.quests.size() == kItems && data.achievements.size() == kItems, "every item created");
        for (int i = 0; i < kItems; ++i) {
            data.quests[static_cast<size_t>(i)].progress = i % 5;
            data.quests[static_cast<size_t>(i)].completedTimesAmount = i % 4;
            data.achievements[static_cast<size_t>(i)].steps[0].progress = i % 10;
        }
    }
    ~TrackerBench() { tracker.reset(); }

    // One sync, past the throttle, waited for frame by frame.
    void Sync() {
        tracker->SetLastSyncTime(-1e9);
        auto done = tracker->SyncData();
        for (int i = 0; i < 20 && done->CurrentState() == vantor::core::PromiseState::Pending; ++i) Frames(1);
        Check(done->CurrentState() == vantor::core::PromiseState::Resolved, "sync ended");
    }
};

}  // namespace

static void BM_Checksum(benchmark::State& state) {
    TrackerBench f;
    const ProgressData& data = f.tracker->LocalData();
    Check(data.CalculateChecksum().size() == 24, "checksum is 24 characters");
    for (auto _ : state) {
        std::string checksum = data.CalculateChecksum();
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["text_bytes"] = static_cast<double>(data.ChecksumText().size());
}
BENCHMARK(BM_Checksum);

static void BM_ChecksumText(benchmark::State& state) {
    TrackerBench f;
    const ProgressData& data = f.tracker->LocalData();
    for (auto _ : state) {
        std::string text = data.ChecksumText();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ChecksumText);

static void BM_Md5Floor(benchmark::State& state) {
    TrackerBench f;
    const std::string text = f.tracker->LocalData().ChecksumText();
    Check(Md5Base64(text) == f.tracker->LocalData().CalculateChecksum(), "the floor digests the same bytes");
    for (auto _ : state) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
        std::string encoded = Base64(digest, length);
        benchmark::DoNotOptimize(encoded);
    }
    state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_Md5Floor);

static void BM_TotalProgress(benchmark::State& state) {
    TrackerBench f;
    const ProgressData& data = f.tracker->LocalData();
    Check(f.tracker->CalculateTotalProgress(data) > 0, "a total");
    for (auto _ : state) {
        int32_t total = f.tracker->CalculateTotalProgress(data);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_TotalProgress);

static void BM_SyncUpload(benchmark::State& state) {
    TrackerBench f;
    f.Sync();
    const size_t before = f.Calls("UploadProgress");
    int64_t syncs = 0;
    for (auto _ : state) {
        // Two ahead of the stored copy: the sync uploads.
        f.tracker->MutableLocalData().achievements[0].steps[0].progress += 2;
        f.Sync();
        ++syncs;
    }
    Check(f.Calls("UploadProgress") - before == static_cast<size_t>(syncs), "every sync uploaded");
    Check(f.Calls("GetProgress") == 0, "no download");
}
BENCHMARK(BM_SyncUpload)->Unit(benchmark::kMicrosecond);

static void BM_SyncDownload(benchmark::State& state) {
    TrackerBench f;
    f.Sync();
    const size_t before = f.Calls("GetProgress");
    const Json stored = f.Server().PlayerState(f.PlayerId(), "progress");
    Check(stored.value("totalProgress", 0) == f.tracker->CalculateTotalProgress(f.tracker->LocalData()),
          "the stored copy holds the local total");
    int64_t syncs = 0;
    for (auto _ : state) {
        // The same total with another checksum: the sync downloads and adopts the stored copy.
        f.tracker->MutableLocalData().quests[0].unlockTimestamp = syncs + 1;
        f.Sync();
        ++syncs;
    }
    Check(f.Calls("GetProgress") - before == static_cast<size_t>(syncs), "every sync downloaded");
    Check(f.tracker->LocalData().quests[0].unlockTimestamp == 0, "the stored copy adopted");
}
BENCHMARK(BM_SyncDownload)->Unit(benchmark::kMicrosecond);

static void BM_SyncUnchanged(benchmark::State& state) {
    TrackerBench f;
    f.Sync();
    const size_t uploads = f.Calls("UploadProgress");
    for (auto _ : state) f.Sync();
    Check(f.Calls("UploadProgress") == uploads && f.Calls("GetProgress") == 0, "nothing but the summary");
}
BENCHMARK(BM_SyncUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();
