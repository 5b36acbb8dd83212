// The local save: one write and one read of a save holding 10, 1,000 or 10,000 records of a
// realistic mix, against the floor of compressing (or decompressing) the same bytes alone.
//   BM_SaveText:        GetRawCompressedSave (collect, JSON, UTF-16LE, GZip, Base64)
//   BM_SaveWrite:       WriteSaveToDisk (the above, plus the preference store's atomic file write)
//   BM_CompressFloor:   Json::Compress of the same JSON text (UTF-16LE, GZip, Base64)
//   BM_SaveRead:        LoadRawSave of the stored text (Base64, GUnzip, UTF-16LE, JSON, records)
//   BM_SaveReadFresh:   the same read into a storage that holds no records yet (as at start-up):
//                       without freeing the records the read replaces
//   BM_DecompressFloor: Json::Decompress of the same text
// Counters: stored_bytes (the Base64 text kept in the preference store), json_bytes.
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARY_BUILD_TESTS=OFF
//   cmake --build build/rel --target bench_save && build/rel/bench/bench_save --benchmark_min_time=0.2
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/localization/LocalizationManager.h"
#include "assets/localization/LocalizationTypes.h"
#include "assets/save/Json.h"
#include "assets/save/SaveStorageManager.h"
#include "assets/sound/SoundManagerState.h"
#include "assets/sound/SoundTypes.h"
#include "assets/values/BigNumber.h"
#include "assets/values/BigNumberCodec.h"
#include "bench/BenchCheck.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "platform/prefs/Prefs.h"

namespace bench {

// A funds balance: a big number and when it last changed.
struct FundsState {
    static constexpr std::string_view kTypeName = "Game.Bench.FundsState";
    static constexpr std::string_view kModuleName = "Game.Bench";
    vantor::core::BigNumber amount;
    int64_t lastChange = 0;
};

// The progress of one level: numbers, a name, flags and a short list.
struct LevelState {
    static constexpr std::string_view kTypeName = "Game.Bench.LevelState";
    static constexpr std::string_view kModuleName = "Game.Bench";
    int32_t level = 0;
    float bestTime = 0.0f;
    std::string name;
    bool completed = false;
    std::vector<int32_t> stars;
};

struct Bucket {
    std::string path;
    std::string GetPath() const { return path; }
};

// One data folder, preference store and save storage holding `count` records: levels, balances and
// sound states in turn, each in a bucket of its own; the unlinked bucket holds the language.
class SaveFixture {
public:
    explicit SaveFixture(int count) {
        platform::Log::ClearSinks();  // nothing of the log in the figures
        auto& registry = platform::reflect::TypeRegistry::Default();
        if (!registry.IsRegistered<FundsState>()) {
            platform::json::RegisterRecord<FundsState>(registry)
                .Field("amount", &FundsState::amount)
                .Field("lastChange", &FundsState::lastChange);
            platform::json::RegisterRecord<LevelState>(registry)
                .Field("level", &LevelState::level)
                .Field("bestTime", &LevelState::bestTime)
                .Field("name", &LevelState::name)
                .Field("completed", &LevelState::completed)
                .Field("stars", &LevelState::stars);
            vantor::core::RegisterLocalizationTypes(registry);
            vantor::sound::RegisterSoundTypes(registry);
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-save-XXXXXX").string();
        Check(mkdtemp(pattern.data()) != nullptr, "temporary folder");
        folder = pattern;
        platform::prefs::Prefs::Open(folder);
        storage = std::make_unique<vantor::core::SaveStorageManager>();
        storage->SetClock([] { return int64_t{1766700000}; });

        vantor::core::LocalizationManager::SelectedLanguage language;
        language.language = platform::device::DeviceLanguage::German;
        storage->Save<vantor::core::LocalizationManager::SelectedLanguage>(language);
        for (int i = 0; i < count; ++i) {
            const Bucket bucket{"Levels/Level_" + std::to_string(i)};
            switch (i % 3) {
                case 0: {
                    auto level = std::make_shared<LevelState>();
                    level->level = i;
                    level->bestTime = 12.5f + float(i % 97) * 0.1f;
                    level->name = "Level " + std::to_string(i);
                    level->completed = i % 2 == 0;
                    level->stars = {1, 2, i % 4};
                    storage->Save<LevelState>(level, bucket);
                    break;
                }
                case 1: {
                    auto funds = std::make_shared<FundsState>();
                    funds->amount = vantor::core::BigNumber("123456789012345678901234567890") + int64_t(i);
                    funds->lastChange = 1766700000 + i;
                    storage->Save<FundsState>(funds, bucket);
                    break;
                }
                default: {
                    auto sound = std::make_shared<vantor::sound::SoundManagerState>();
                    sound->statesByType = {{vantor::sound::SoundType::Music, i % 2 == 0},
                                           {vantor::sound::SoundType::SFX, false}};
                    storage->Save<vantor::sound::SoundManagerState>(sound, bucket);
                    break;
                }
            }
        }
        storage->WriteSaveToDisk();
        stored = platform::prefs::Prefs::GetString("default_save");
        json = vantor::core::Json::Decompress(stored);
    }
    ~SaveFixture() {
        storage.reset();
        platform::prefs::Prefs::Close();
        std::filesystem::remove_all(folder);
    }

    void Report(benchmark::State& state) const {
        state.counters["stored_bytes"] = double(stored.size());
        state.counters["json_bytes"] = double(json.size());
    }

    std::filesystem::path folder;
    std::unique_ptr<vantor::core::SaveStorageManager> storage;
    std::string stored;
    std::string json;
};

void BM_SaveText(benchmark::State& state) {
    SaveFixture fixture(int(state.range(0)));
    std::string text;
    for (auto _ : state) {
        text = fixture.storage->GetRawCompressedSave();
        benchmark::DoNotOptimize(text.data());
    }
    Check(vantor::core::Json::Decompress(text) == fixture.json, "the save text holds the same JSON");
    fixture.Report(state);
}

void BM_SaveWrite(benchmark::State& state) {
    SaveFixture fixture(int(state.range(0)));
    for (auto _ : state) fixture.storage->WriteSaveToDisk();
    Check(vantor::core::Json::Decompress(platform::prefs::Prefs::GetString("default_save")).size() >= fixture.json.size(),
          "the write reached the preference store");
    fixture.Report(state);
}

void BM_CompressFloor(benchmark::State& state) {
    SaveFixture fixture(int(state.range(0)));
    std::string text;
    for (auto _ : state) {
        text = vantor::core::Json::Compress(fixture.json);
        benchmark::DoNotOptimize(text.data());
    }
    Check(vantor::core::Json::Decompress(text) == fixture.json, "compress floor round trip");
    fixture.Report(state);
}

void BM_SaveRead(benchmark::State& state) {
    SaveFixture fixture(int(state.range(0)));
    bool ok = true;
    for (auto _ : state) ok = fixture.storage->LoadRawSave(fixture.stored) && ok;
    Check(ok, "every read succeeded");
    Check(fixture.storage->Exists<LevelState>(Bucket{"Levels/Level_0"}), "records are back after the read");
    fixture.Report(state);
}

void BM_SaveReadFresh(benchmark::State& state) {
    SaveFixture fixture(int(state.range(0)));
    fixture.storage.reset();  // its records are not part of the figures
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto storage = std::make_unique<vantor::core::SaveStorageManager>();
        state.ResumeTiming();
        ok = storage->LoadRawSave(fixture.stored) && ok;
        state.PauseTiming();
        ok = storage->Exists<LevelState>(Bucket{"Levels/Level_0"}) && ok;
        storage.reset();
        state.ResumeTiming();
    }
    Check(ok, "every read succeeded and gave back the records");
    fixture.Report(state);
}

void BM_DecompressFloor(benchmark::State& state) {
    SaveFixture fixture(int(state.range(0)));
    std::string json;
    for (auto _ : state) {
        json = vantor::core::Json::Decompress(fixture.stored);
        benchmark::DoNotOptimize(json.data());
    }
    Check(json == fixture.json, "decompress floor");
    fixture.Report(state);
}

BENCHMARK(BM_SaveText)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWrite)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompressFloor)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveRead)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveReadFresh)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecompressFloor)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();
