#pragma once
// Starts the App of the framework inside a run of `tessary`:
//
//   before the runtime boots: the data folder (--data-dir, else the default one) and the preference
//                             store in it; every type of the asset layer; the asset system on the
//                             content folder (--content, else the source tree's content/) and the
//                             App's environment on it; pictures downloaded by the network module
//                             are decoded by the SDL image codec; in window mode, audio goes to
//                             the sound device when one opens
//   after the boot:           the hooks wrapped (the demo scene), then the boot object "AppBoot",
//                             which loads "Configs/BootConfig" and creates the App with the
//                             modules of the catalog in the next frames
//   after the close:          the close already relayed focus loss and pause to the App (its save
//                             storage wrote the save); then the App unloads, open HTTP requests are
//                             aborted, the preference store is written and closed
//
// This object must outlive the run.
#include <memory>

#include "app/lib/AppRunner.h"

namespace platform {
class AssetSystem;
}

namespace tessary::app {

class AppStartup {
public:
    AppStartup();
    ~AppStartup();
    AppStartup(const AppStartup&) = delete;
    AppStartup& operator=(const AppStartup&) = delete;

    // `inner` with the App's start-up and shutdown around it.
    AppHooks Wrap(AppHooks inner);

private:
    void BeforeBoot(platform::Runtime& runtime, const AppOptions& options);
    void AfterClose();

    std::unique_ptr<platform::AssetSystem> assets_;
    bool prefsOpened_ = false;
};

}  // namespace tessary::app
