// The real App on the real content folder: the boot loads the boot configuration, the module
// factory reads the manifests of the catalog, the built-ins start, and the save reaches the
// preference file on a pause and comes back in the next run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "assets/boot/AssetsLayer.h"
#include "assets/localization/ILocalizationManager.h"
#include "assets/net/INetworkManager.h"
#include "assets/save/ISaveStorage.h"
#include "assets/save/Json.h"
#include "assets/save/SaveStorageManager.h"
#include "assets/sound/ISoundManager.h"
#include "assets/views/IViewFactory.h"
#include "kernel/time/IClock.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/app/App.h"
#include "kernel/app/AppBoot.h"
#include "kernel/app/StatefulModule.h"
#include "kernel/timer/ICoroutineManager.h"
#include "kernel/timer/ITimer.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Log.h"
#include "platform/device/DataFolder.h"
#include "platform/json/RecordBuilder.h"
#include "platform/prefs/Prefs.h"
#include "platform/runtime/Runtime.h"
#include "tests/assets/boot/StoredSave.h"
#include "kernel/boot/KernelLayer.h"
#include "platform/boot/PlatformLayer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Catalog.h"

namespace boottest {

using namespace vantor::core;

// What the probe module keeps in the save.
struct DemoState {
    static constexpr std::string_view kTypeName = "Game.Demo+State";
    static constexpr std::string_view kModuleName = "Game.Demo";
    int32_t value = 0;
};

class IProbe : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.IProbe";
    static constexpr std::string_view kModuleName = "Game.Tests";
};

// A stateful module of the content catalog (a manifest entry) that needs the save storage.
class Probe : public StatefulModule<DemoState>, public IProbe {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.Probe";
    static constexpr std::string_view kModuleName = "Game.Tests";
    int defaults = 0;

protected:
    std::shared_ptr<DemoState> GetDefaultState() override {
        ++defaults;
        return std::make_shared<DemoState>();
    }
};

void RegisterProbe() {
    auto& registry = platform::reflect::TypeRegistry::Default();
    if (registry.IsRegistered<Probe>()) return;
    platform::json::RegisterRecord<DemoState>(registry).Field("value", &DemoState::value);
    registry.Register<IProbe>().Interface<IModule>();
    registry.Register<Probe>().Base<Module>().Interface<IProbe>().Mark(DependsOnModules::Key,
                                                                       DependsOnModules::Of<ISaveStorage>());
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
        auto catalog = testsupport::ShippedCatalog();
        catalog->Add(platform::AssetEntry{
            .address = "Modules/Probe",
            .kind = platform::AssetKind::DataAsset,
            .type = "Vantor.Core.ModuleManifest",
            .file = "modules/probe.json",
            .labels = {"Module"},
            .content = R"({"module": {"interfaceType": {"type": "Game.Tests.IProbe"},
                                      "implementationType": {"type": "Game.Tests.Probe"}}})",
            .document = {}});
        assets = testsupport::MakeAssetSystem(runtime, catalog);
        AttachAssetsLayer(*assets);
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
    SaveStorageManager* Storage() { return dynamic_cast<SaveStorageManager*>(App::Core()->Storage()); }

    platform::Runtime runtime;
    std::unique_ptr<platform::AssetSystem> assets;
    IPromisePtr<> boot;
};

class AppOnContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisterPlatformLayer();
        RegisterKernelLayer();
        RegisterAssetsLayer();
        RegisterProbe();
    }

    platform::ScopedLogCapture log;
    testsupport::TempFolder dataFolder{"tessary-boot"};
    const std::filesystem::path& dataDir = dataFolder.path();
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

    EXPECT_NE(run.Storage(), nullptr);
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
    // Its config asset, linked from its manifest: the offered languages.
    const std::vector<platform::device::DeviceLanguage> offered{platform::device::DeviceLanguage::English,
                                                                platform::device::DeviceLanguage::German};
    EXPECT_EQ(app->Local()->GetAvailableLanguages(), offered);

    // The probe came from its manifest in the catalog, after the save storage it depends on. On a
    // fresh install its state is one default record, the same at every read.
    auto probe = run.ProbeModule();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->State().get(), probe->State().get());
    EXPECT_EQ(probe->defaults, 1);

    // No module was missing and none failed. (Exceptions of the "Prewarm" preload are left out: the
    // catalog also holds the data of layers above this one, whose types this test does not know.)
    for (auto level : {platform::LogLevel::Warning, platform::LogLevel::Error})
        EXPECT_EQ(log->Count(level), 0u) << ::testing::PrintToString(log->Messages(level));
}

TEST_F(AppOnContentTest, PauseWritesTheSaveAndLaterRunsReadItBack) {
    int32_t written = 0;
    {
        GameRun run(dataDir);
        ASSERT_GE(run.StepUntilReady(30), 0);
        auto probe = run.ProbeModule();
        ASSERT_NE(probe, nullptr);
        probe->State()->value = 7;
        int saves = 0;
        run.Storage()->AddOnBeforeSave([&] { ++saves; });
        const int32_t before = run.Storage()->Container().version;

        run.runtime.SetPaused(true);
        EXPECT_EQ(saves, 1);
        const nlohmann::json save = savefile::Read(dataDir);
        written = save.at("version").get<int32_t>();
        EXPECT_EQ(written, before + 1);
        const nlohmann::json item = savefile::FindItem(save, "Game.Demo+State");
        ASSERT_FALSE(item.is_null()) << save.dump();
        EXPECT_EQ(item.at("value"), 7);
    }
    {
        // A run that never reads the state still writes the record it holds.
        GameRun run(dataDir);
        ASSERT_GE(run.StepUntilReady(30), 0);
        EXPECT_EQ(run.Storage()->Container().version, written);
        run.runtime.SetFocused(false);
        const nlohmann::json save = savefile::Read(dataDir);
        EXPECT_EQ(save.at("version").get<int32_t>(), written + 1);
        const nlohmann::json item = savefile::FindItem(save, "Game.Demo+State");
        ASSERT_FALSE(item.is_null()) << save.dump();
        EXPECT_EQ(item.at("value"), 7);
    }
    {
        GameRun run(dataDir);
        ASSERT_GE(run.StepUntilReady(30), 0);
        auto probe = run.ProbeModule();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->State()->value, 7);
        EXPECT_EQ(probe->defaults, 0);

        // A save text holding 42 replaces the record once it is loaded.
        nlohmann::json text = savefile::Read(dataDir);
        for (auto& entry : text.at("items"))
            if (entry.at("item").value("$type", "").rfind("Game.Demo+State", 0) == 0) entry["item"]["value"] = 42;
        int afterLoad = 0;
        run.Storage()->AddOnAfterLoad([&] { ++afterLoad; });
        ASSERT_TRUE(run.Storage()->LoadRawSave(Json::Compress(text.dump())));
        EXPECT_EQ(afterLoad, 1);
        EXPECT_EQ(probe->State()->value, 42);
    }
}

}  // namespace boottest
