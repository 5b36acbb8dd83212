/*
 * Turns the assets preloaded under one label into a list of enabled module manifests and answers
 * queries from it. Init has to settle before GetDefinedModules can report that list; CreateModule
 * does not consult it and passes its link straight to the injected creator.
 */
#include "kernel/modules/ModuleFactory.h"

#include "kernel/modules/AddrMarks.h"
#include "platform/reflect/TypeRegistry.h"

#include "kernel/promises/TypedPromise.h"
#include "platform/base/Errors.h"

namespace vantor::core {

ModuleFactory::ModuleFactory(PreloadAll preload, Creator create)
    : preloadAll(std::move(preload)), creator(std::move(create)) {}

IPromisePtr<> ModuleFactory::Init() {
    auto promise = Promise<>::Create();
    // Rebuilds the list from scratch, so a second Init replaces the manifests instead of doubling
    // them. Assets of other classes fail the cast and are skipped. The lambda captures `this`, so
    // the factory must outlive the preload.
    auto keep = [this, promise](const AssetList& assets) {
        modules.clear();
        for (const auto& asset : assets) {
            auto manifest = std::dynamic_pointer_cast<ModuleManifest>(asset);
            if (manifest && manifest->State() == ModuleState::Enabled) modules.push_back(std::move(manifest));
        }
        promise->Resolve();
    };
    if (!preloadAll) {
        keep({});
        return promise;
    }
    // A failed preload takes the same path with an empty list, so callers still get a resolved
    // promise.
    preloadAll(ManifestLabel())->Done(keep).Catch([keep](const std::exception_ptr&) { keep({}); });
    return promise;
}

std::string ModuleFactory::ManifestLabel() {
    // The label the manifest class is marked with; its own constant while the class is unregistered.
    if (const platform::reflect::TypeInfo* type = platform::reflect::TypeRegistry::Default().Find<ModuleManifest>())
        if (std::vector<std::string> labels = AddrLabel::Of(*type); !labels.empty()) return labels.front();
    return std::string(ModuleManifest::kLabel);
}

IPromisePtr<std::shared_ptr<IModule>> ModuleFactory::CreateModule(const ModuleLink& moduleLink) {
    // Calling an empty std::function would throw; the rejected promise reports the missing creator
    // through the result instead.
    if (!creator)
        return Promise<std::shared_ptr<IModule>>::Rejected(
            platform::MakeError<platform::InvalidOperationException>("No module creation is set up"));
    return creator(moduleLink);
}

std::vector<ModuleLink> ModuleFactory::GetDefinedModules(ModuleLoadType loadType) {
    std::vector<ModuleLink> links;
    for (const auto& manifest : modules)
        if (Contains(loadType, manifest->LoadType())) links.push_back(manifest->Link());
    return links;
}

}  // namespace vantor::core
