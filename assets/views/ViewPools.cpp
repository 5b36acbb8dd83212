/*
 * Routes pool creation, listing and disposal to the installed provider, or to ViewPool when there
 * is none. The choice is made on each call, so after a switch List no longer shows pools made
 * under the previous source.
 */
#include "assets/views/ViewPools.h"

#include "assets/views/ViewPool.h"

namespace vantor::core {

namespace {
ViewPools::Provider& Current() {
    static auto* provider = new ViewPools::Provider();
    return *provider;
}
}  // namespace

void ViewPools::Install(Provider provider) {
    if (!provider.create || !provider.list || !provider.disposeAll) return;  // all three or none
    Current() = std::move(provider);
}

void ViewPools::Reset() { Current() = Provider{}; }

// Testing `create` alone is enough, because Install accepts only complete providers and Reset
// empties all three.
bool ViewPools::Installed() { return static_cast<bool>(Current().create); }

std::shared_ptr<IViewPool> ViewPools::Create(InstanceMaker maker) {
    if (Installed()) return Current().create(std::move(maker));
    return ViewPool::Create(std::move(maker));
}

std::vector<std::shared_ptr<IViewPool>> ViewPools::List() {
    if (Installed()) return Current().list();
    const auto& own = ViewPool::Pools();
    return {own.begin(), own.end()};
}

void ViewPools::DisposeAll() {
    if (Installed()) Current().disposeAll();
    // Pools made before a provider was installed are this layer's own.
    ViewPool::DisposeAllPools();
}

}  // namespace vantor::core
