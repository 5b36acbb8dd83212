/*
 * Puts the App's start-up and shutdown around a run of RunApp by wrapping its hooks. BeforeBoot
 * opens the preferences and builds the asset system, which FirstScene then asks for the start
 * scene, so the hooks depend on RunApp's order. AfterClose takes the same things down again and
 * can run twice, from the hook and from the destructor. ListNotifications stands apart: it reads
 * the data folder without a runtime.
 */
#include "app/lib/AppStartup.h"

#include "app/lib/DemoScene.h"
#include "app/lib/GameContent.h"
#include "platform/core/World.h"

#include <filesystem>
#include <iostream>
#include <span>

#include "assets/boot/AssetsLayer.h"
#include "assets/net/NetworkManager.h"
#include "economy/boot/EconomyLayer.h"
#include "game/examples/ExampleGame.h"
#include "game/examples/PhotoShot.h"
#include "game/boot/GameLayer.h"
#include "kernel/boot/KernelLayer.h"
#include "meta/boot/MetaLayer.h"
#include "platform/boot/PlatformLayer.h"
#include "services/ads/AdsMediator.h"
#include "services/boot/ServicesLayer.h"
#include "platform/sdk/notifications/SqliteNotificationPlatform.h"
#include "kernel/app/App.h"
#include "kernel/app/AppBoot.h"
#include "platform/assets/AssetSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/device/DataFolder.h"
#include "platform/gfxsdl/ImageCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/Prefs.h"
#include "platform/runtime/Runtime.h"
#include "ui/boot/UiLayer.h"

namespace tessary::app {

using platform::prefs::Prefs;

void RegisterLayers(platform::reflect::TypeRegistry& registry) {
    platform::RegisterPlatformLayer(registry);
    vantor::core::RegisterKernelLayer(registry);
    vantor::core::RegisterAssetsLayer(registry);
    vantor::core::RegisterUiLayer(registry);
    qorvane::core::RegisterEconomyLayer(registry);
    qorvane::core::RegisterMetaLayer(registry);
    qorvane::core::RegisterServicesLayer(registry);
    tessary::core::RegisterGameLayer(registry);
}

AppStartup::AppStartup() = default;

// Covers a run whose afterClose hook was not reached, as when RunApp returns early over an
// unusable folder. After a normal run the preference and asset steps find nothing left to do.
AppStartup::~AppStartup() { AfterClose(); }

// Starting from a copy lets frameLoop and afterFrames pass through unchanged.
AppHooks AppStartup::Wrap(AppHooks inner) {
    AppHooks hooks = inner;
    hooks.beforeBoot = [this, before = inner.beforeBoot](platform::Runtime& runtime, const AppOptions& options) {
        // Runs ahead of the inner hook, which can then count on open preferences and a built asset
        // system. If this throws, the inner beforeBoot is skipped, yet RunApp's close guard still
        // calls afterClose, so an inner afterClose must cope with a start that did not happen.
        BeforeBoot(runtime, options);
        if (before) before(runtime, options);
    };
    // Replaces any firstScene of inner, which is not called.
    hooks.firstScene = [this](const AppOptions& options) { return FirstScene(options); };
    hooks.afterBoot = [after = inner.afterBoot](platform::Runtime& runtime, const AppOptions& options) {
        // Comes before the search of the world, so a boot object made by the inner hook counts too
        // and no second one is added.
        if (after) after(runtime, options);
        // The game's scene carries its boot object; any other start gets the framework's own.
        platform::World* world = platform::World::Current();
        // The example screen boots the App by itself.
        if (!world || (!world->FindObjectOfType<vantor::core::AppBoot>() &&
                       !world->FindObjectOfType<qorvane::examples::ExampleGame>()))
            vantor::core::AppBoot::BootUp();
    };
    hooks.afterClose = [this, close = inner.afterClose](platform::Runtime& runtime, const AppOptions& options) {
        // Reverse order of the start: the inner hook closes while the App and the asset system
        // still exist.
        if (close) close(runtime, options);
        AfterClose();
    };
    return hooks;
}

void AppStartup::BeforeBoot(platform::Runtime& runtime, const AppOptions& options) {
    // Must come before the first use of DataFolder::Path(), or the preferences would be opened in
    // another folder than the one asked for.
    if (!options.dataDir.empty()) platform::device::DataFolder::SetOverride(options.dataDir);
    Prefs::Open(platform::device::DataFolder::Path());
    // Set only once Open has returned, so if it throws, AfterClose leaves the store alone.
    prefsOpened_ = true;
    // Set on every run, to nullopt without --dummy-ads, so the choice of an earlier run in the
    // same process is not carried over.
    qorvane::ads::AdsMediator::SetNetworkOverride(options.dummyAds ? std::optional<std::string>("Qorvane.Ads.DummyAds")
                                                                   : std::nullopt);
    platform::sdk::SqliteNotificationPlatform::SetLaunchNotification(options.openedFromNotification);

    // Sound reaches the device only where a window opens; headless runs keep the silent sink.
    if (!options.headless && DisplayAvailable()) platform::AudioSystem::Main().SetOutput(platform::AudioOutputMode::Auto);

    RegisterLayers(platform::reflect::TypeRegistry::Default());
    platform::AssetSystemSettings settings;
    settings.contentFolder = options.contentDir;
    // The demo shows the framework without the game playing over it.
    settings.catalog = catalogOverride_ ? catalogOverride_
                                        : LoadGameCatalog(options.contentDir, options.scene != DemoSceneAddress,
                                                          platform::device::DataFolder::Path() / "level_checks.txt");
    if (options.scene == ExampleSceneAddress) settings.catalog = WithoutLevelShell(settings.catalog);
    qorvane::examples::PhotoShot::SetDefaultFolder(options.screenshotDir);
    // Without a catalog nothing can be shown; LoadGameCatalog said why.
    if (!settings.catalog) throw StartFailure();
    assets_ = std::make_unique<platform::AssetSystem>(runtime, settings);
    // Emptied before the layers attach themselves to it; doing this later would throw their
    // attachments away.
    vantor::core::App::Environment() = vantor::core::AppEnvironment{};
    vantor::core::AttachAssetsLayer(*assets_);
    vantor::core::AttachUiLayer();
    qorvane::core::AttachMetaLayer();
    // AfterClose does not take this decoder back, so the lambda captures nothing and does not
    // depend on this object's lifetime.
    vantor::core::NetworkManager::SetDefaultImageDecoder(
        [](std::span<const uint8_t> bytes) -> std::shared_ptr<vantor::core::Texture> {
            // ImageCodec::Decode reports bad bytes by throwing; the catch turns that into a null
            // texture for the network code.
            try {
                return std::make_shared<vantor::core::Texture>(platform::gfx::ImageCodec::Decode(bytes));
            } catch (const std::exception&) {
                return nullptr;  // not a picture: the download answers "Empty response"
            }
        });
}

int ListNotifications(const AppOptions& options, std::ostream& out) {
    if (!options.dataDir.empty()) platform::device::DataFolder::SetOverride(options.dataDir);
    const std::filesystem::path db = platform::device::DataFolder::Path() / "notifications.db";
    std::error_code ec;
    // The error_code overload does not throw, which matters as this check stands outside the try
    // block.
    if (!std::filesystem::exists(db, ec)) {
        out << "No notifications are scheduled (" << db.string() << " does not exist)\n";
        return 0;
    }
    try {
        // All lines are gathered before the first is printed, so a failure while reading leaves no
        // partial list in out.
        const std::vector<std::string> lines =
            platform::sdk::SqliteNotificationPlatform::DescribeScheduled(db.string());
        if (lines.empty()) out << "No notifications are scheduled\n";
        for (const std::string& line : lines) out << line << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tessary: " << e.what() << "\n";
        return 1;
    }
}

// The demo is tested first because its address is not empty and would otherwise be returned as a
// scene to load.
std::string AppStartup::FirstScene(const AppOptions& options) const {
    // The demo is built by the presentation into the empty start scene.
    if (options.scene == DemoSceneAddress) return "";
    if (!options.scene.empty()) return options.scene;
    std::string first = assets_ ? assets_->FirstSceneAddress() : std::string();
    // Carries a message, unlike the StartFailure in BeforeBoot, because nothing has been logged
    // about this yet. RunApp prints it and returns 1.
    if (first.empty()) throw StartFailure("The content catalog names no first scene: nothing can be shown");
    return first;
}

void AppStartup::AfterClose() {
    // The App unloads first, while the asset system and the preferences it may use are still
    // there.
    if (std::shared_ptr<vantor::core::App> app = vantor::core::App::CoreShared()) app->Unload();
    platform::net::HttpClient::Shared().AbortAll();
    // Dropped before assets_, since the environment was attached to that asset system and must not
    // outlast it.
    vantor::core::App::Environment() = vantor::core::AppEnvironment{};
    assets_.reset();
    // Saving comes last so that preferences changed during the unload are still written. The flag
    // is cleared first, so a second call does not save again, and IsOpen covers a store that was
    // closed elsewhere in the meantime.
    if (prefsOpened_) {
        prefsOpened_ = false;
        if (Prefs::IsOpen()) {
            Prefs::Save();
            Prefs::Close();
        }
    }
}

}  // namespace tessary::app
