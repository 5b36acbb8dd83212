#pragma once
// The App's module factory: preloads every asset labelled "Module", keeps the enabled module
// manifests in the order they came, and answers which modules exist per load type. Loading the
// assets and making a module are handed in (the asset cache and the App's own creation).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/modules/IModuleFactory.h"
#include "kernel/modules/ModuleManifest.h"
#include "platform/assets/Asset.h"

namespace vantor::core {

class ModuleFactory : public IModuleFactory {
public:
    using AssetList = std::vector<std::shared_ptr<platform::Asset>>;
    // Preloads every asset carrying the label and answers them in order.
    using PreloadAll = std::function<IPromisePtr<AssetList>(const std::string& label)>;
    using Creator = std::function<IPromisePtr<std::shared_ptr<IModule>>(const ModuleLink& link)>;

    ModuleFactory(PreloadAll preloadAll, Creator creator);

    // Resolves once the preload settled, either way; a failed preload leaves no manifests.
    IPromisePtr<> Init() override;
    // The label whose assets Init preloads: ModuleManifest's AddrLabel mark ("Module").
    static std::string ManifestLabel();
    IPromisePtr<std::shared_ptr<IModule>> CreateModule(const ModuleLink& moduleLink) override;
    // The links of the enabled manifests whose load type is contained in `loadType`, in order.
    std::vector<ModuleLink> GetDefinedModules(ModuleLoadType loadType) override;

    const std::vector<std::shared_ptr<ModuleManifest>>& Modules() const { return modules; }

private:
    PreloadAll preloadAll;
    Creator creator;
    std::vector<std::shared_ptr<ModuleManifest>> modules;
};

}  // namespace vantor::core
