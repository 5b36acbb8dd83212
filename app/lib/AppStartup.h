#pragma once
// Starts the App of the framework inside a run of `tessary`:
//
//   before the runtime boots: the data folder (--data-dir, else the default one) and the preference
//                             store in it; every layer's types (RegisterLayers); the asset system on
//                             the content folder (--content, else the source tree's content/), the
//                             App's environment on it (the asset layer's and the UI layer's
//                             attachments); pictures downloaded by the network module
//                             are decoded by the SDL image codec; in window mode, audio goes to
//                             the sound device when one opens
//   the first scene:          --scene, else the catalog's first scene (the game's scene, which holds
//                             the game's boot object); the catalog also lists the level templates
//                             made from the level files (GameContent.h); a catalog that cannot be
//                             read, or names no first scene, ends the run with one error line and
//                             exit code 1 (StartFailure), as a first scene that cannot be loaded does
//   after the boot:           the hooks wrapped (the presentation), then - unless the scene brought
//                             its own - the boot object "AppBoot", which loads "Configs/BootConfig"
//                             and creates the App with the modules of the catalog in the next frames
//   after the close:          the close already relayed focus loss and pause to the App (its save
//                             storage wrote the save); then the App unloads, open HTTP requests are
//                             aborted, the preference store is written and closed
//
// This object must outlive the run.
#include <iosfwd>
#include <memory>
#include <string>

#include "app/lib/AppRunner.h"

namespace platform {
class AssetCatalog;
class AssetSystem;
}  // namespace platform

namespace platform::reflect {
class TypeRegistry;
}

namespace tessary::app {

// Which types exist: one entry per layer, in layer order (platform, kernel, assets, ui, economy,
// meta, services, game). Each layer registers its own types only, after the layers below it.
void RegisterLayers(platform::reflect::TypeRegistry& registry);

// --list-notifications: the scheduled rows of <data folder>/notifications.db, one a line, to
// `out`. 0, or 1 when the file cannot be read (the reason on stderr).
int ListNotifications(const AppOptions& options, std::ostream& out);

class AppStartup {
public:
    AppStartup();
    ~AppStartup();
    AppStartup(const AppStartup&) = delete;
    AppStartup& operator=(const AppStartup&) = delete;

    // `inner` with the App's start-up and shutdown around it.
    AppHooks Wrap(AppHooks inner);
    // Runs on this catalog instead of the content folder's (tests and benchmarks with their own
    // levels); its content folder still resolves the entries that name files.
    void UseCatalog(std::shared_ptr<platform::AssetCatalog> catalog) { catalogOverride_ = std::move(catalog); }

private:
    void BeforeBoot(platform::Runtime& runtime, const AppOptions& options);
    void AfterClose();
    // --scene, else the catalog's first scene (the game); "" for the demo, which the presentation
    // builds.
    std::string FirstScene(const AppOptions& options) const;

    std::unique_ptr<platform::AssetSystem> assets_;
    std::shared_ptr<platform::AssetCatalog> catalogOverride_;
    bool prefsOpened_ = false;
};

}  // namespace tessary::app
