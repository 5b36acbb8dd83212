// The real App on the real content folder: the boot loads the boot configuration, the module
// factory reads the manifests of the catalog, the built-ins start, and the save reaches the
// preference file on a pause.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "assets/boot/AssetsLayer.h"
#include "assets/boot/ServiceTypeNames.h"
#include "assets/localization/ILocalizationManager.h"
#include "assets/net/INetworkManager.h"
#include "assets/save/ISaveStorage.h"
#include "assets/save/Json.h"
#include "assets/save/SaveStorageManager.h"
#include "assets/sound/ISoundManager.h"
#include "assets/views/IViewFactory.h"
#include "kernel/IClock.h"
#include "kernel/Module.h"
#include "kernel/ModuleAttributes.h"
#include "kernel/app/App.h"
#include "kernel/app/AppBoot.h"
#include "kernel/timer/ICoroutineManager.h"
#include "kernel/timer/ITimer.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Log.h"
#include "platform/device/DataFolder.h"
#include "platform/json/RecordBuilder.h"
#include "platform/prefs/Prefs.h"
#include "platform/runtime/Runtime.h"

namespace boottest {

using namespace vantor::core;

// What the probe module keeps in the save.
struct ProbeRecord {
    static constexpr std::string_view kTypeName = "Game.Tests.ProbeRecord";
    static constexpr std::string_view kModuleName = "Game.Tests";
    int32_t level = 0;
};

class IProbe : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.IProbe";
    static constexpr std::string_view kModuleName = "Game.Tests";
};

// A module of the content catalog (a manifest entry), which needs the save storage.
class Probe : public Module, public IProbe {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.Probe";
    static constexpr std::string_view kModuleName = "Game.Tests";
    std::shared_ptr<ProbeRecord> record;
    int beforeSave = 0;

    void OnInit() override {
        ISaveStorage* storage = GetApp()->Storage();
        storage->RegisterState<ProbeRecord>(record, [this] { return record; });
        storage->AddOnBeforeSave([this] { ++beforeSave; });
    }
};

void RegisterProbe() {
    auto& registry = platform::reflect::TypeRegistry::Default();
    if (registry.IsRegistered<Probe>()) return;
    platform::json::RegisterRecord<ProbeRecord>(registry).Field("level", &ProbeRecord::level);
    registry.Register<IProbe>().Interface<IModule>();
    registry.Register<Probe>().Base<Module>().Interface<IProbe>().Mark(DependsOnModules::Key,
                                                                       DependsOnModules::Of<ISaveStorage>());
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The save container stored under "default_save" in the preference file of `folder`.
nlohmann::json StoredSave(const std::filesystem::path& folder) {
    const auto prefs = nlohmann::json::parse(ReadFile(folder / "prefs.json"));
    return nlohmann::json::parse(Json::Decompress(prefs.at("default_save").at("s").get<std::string>()));
}

// One run of the program: a runtime, the asset system on the content folder (plus the probe's
// manifest), the preference store in the data folder and a booted App.
class GameRun {
public:
    explicit GameRun(const std::filesystem::path& dataDir) {
        App::ResetStaticStateForTests();
        App::Environment() = AppEnvironment{};
        platform::device::DataFolder::SetOverride(dataDir);
        platform::prefs::Prefs::Open(platform::device::DataFolder::Path());
        auto catalog = platform::AssetCatalog::Load(TESSARY_SOURCE_DIR "/content");
        catalog->Add(platform::AssetEntry{
            .address = "Modules/Probe",
            .kind = platform::AssetKind::DataAsset,
            .type = "Vantor.Core.ModuleManifest",
            .file = "modules/probe.json",
            .labels = {"Module"},
            .content = R"({"module": {"interfaceType": {"type": "Game.Tests.IProbe"},
                                      "implementationType": {"type": "Game.Tests.Probe"}}})"});
        assets = std::make_unique<platform::AssetSystem>(runtime, platform::AssetSystemSettings{.contentFolder = {}, .catalogFile = "catalog.json", .catalog = catalog, .registry = nullptr});
        InstallAppEnvironment(*assets);
        boot = AppBoot::BootUp();
    }
    ~GameRun() {
        if (std::shared_ptr<App> app = App::CoreShared()) app->Unload();
        App::ResetStaticStateForTests();
        App::Environment() = AppEnvironment{};
        assets.reset();
        platform::prefs::Prefs::Close();
        platform::device::DataFolder::ClearOverride();
    }
    // Steps frames until the App is ready; the number of frames it took, or -1.
    int StepUntilReady(int limit) {
        for (int frame = 0; frame < limit; ++frame) {
            if (App::State() == AppState::ModulesInitialized) return frame;
            runtime.StepFrames(1, 1.0f / 60.0f);
        }
        return App::State() == AppState::ModulesInitialized ? limit : -1;
    }
    std::shared_ptr<Probe> ProbeModule() { return App::Core()->GetModule<Probe>(); }

    platform::Runtime runtime;
    std::unique_ptr<platform::AssetSystem> assets;
    std::shared_ptr<IPromise<>> boot;
};

class AppOnContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAssetsLayer();
        RegisterProbe();
        static std::atomic<int> counter{0};
        dataDir = std::filesystem::temp_directory_path() /
                  ("tessary-boot-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    platform::ScopedLogCapture log;
    std::filesystem::path dataDir;
};

TEST_F(AppOnContentTest, BootsOnTheContentModulesAndEveryBuiltInAnswers) {
    GameRun run(dataDir);
    ASSERT_GE(run.StepUntilReady(30), 0) << "state " << static_cast<int>(App::State());
    EXPECT_EQ(run.boot->CurrentState(), PromiseState::Resolved);
    App* app = App::Core();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->Boot(), nullptr);
    ASSERT_NE(app->Boot()->Config(), nullptr);
    EXPECT_EQ(app->Boot()->Config()->buildNumber, 1);

    EXPECT_NE(dynamic_cast<SaveStorageManager*>(app->Storage()), nullptr);
    EXPECT_NE(app->Local(), nullptr);
    EXPECT_NE(app->Net(), nullptr);
    EXPECT_NE(app->Views(), nullptr);
    EXPECT_NE(app->Clock(), nullptr);
    EXPECT_NE(app->Timer(), nullptr);
    EXPECT_NE(app->Coroutine(), nullptr);
    // A module of the content that is no built-in: the sound module, on a scene object of its own.
    EXPECT_NE(app->GetModule<vantor::sound::ISoundManager>(), nullptr);
    // The shipped sheet, with no network.
    EXPECT_EQ(app->Local()->GetText("#days"), "{0} d");
    EXPECT_EQ(app->Local()->GetText("#days", {platform::ToText(3)}), "3 d");

    // The probe came from its manifest in the catalog, after the save storage it depends on.
    auto probe = run.ProbeModule();
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(probe->record, nullptr);
    EXPECT_EQ(probe->record->level, 0);

    // No module was missing and none failed. (Exceptions of the "Prewarm" preload are left out: the
    // catalog also holds the data of layers above this one, whose types this test does not know.)
    for (auto level : {platform::LogLevel::Warning, platform::LogLevel::Error})
        EXPECT_EQ(log->Count(level), 0u) << ::testing::PrintToString(log->Messages(level));
}

TEST_F(AppOnContentTest, PauseWritesTheSaveAndTheNextRunReadsItBack) {
    int32_t writtenVersion = 0;
    {
        GameRun run(dataDir);
        ASSERT_GE(run.StepUntilReady(30), 0);
        auto probe = run.ProbeModule();
        ASSERT_NE(probe, nullptr);
        probe->record->level = 7;
        const int32_t before = dynamic_cast<SaveStorageManager*>(App::Core()->Storage())->Container().version;

        run.runtime.SetPaused(true);
        EXPECT_EQ(probe->beforeSave, 1);
        ASSERT_TRUE(std::filesystem::exists(dataDir / "prefs.json"));
        const nlohmann::json save = StoredSave(dataDir);
        writtenVersion = save.at("version").get<int32_t>();
        EXPECT_EQ(writtenVersion, before + 1);
        EXPECT_NE(save.dump().find("Game.Tests.ProbeRecord"), std::string::npos) << save.dump();
    }
    {
        GameRun run(dataDir);
        ASSERT_GE(run.StepUntilReady(30), 0);
        auto probe = run.ProbeModule();
        ASSERT_NE(probe, nullptr);
        ASSERT_NE(probe->record, nullptr);
        EXPECT_EQ(probe->record->level, 7);
        EXPECT_EQ(dynamic_cast<SaveStorageManager*>(App::Core()->Storage())->Container().version, writtenVersion);
        // A focus loss writes again, one version up.
        run.runtime.SetFocused(false);
        EXPECT_EQ(StoredSave(dataDir).at("version").get<int32_t>(), writtenVersion + 1);
        EXPECT_EQ(probe->beforeSave, 1);
    }
}

}  // namespace boottest
