#pragma once
// Where the view factory's pools come from, and the process-wide list it steps every frame.
//
// By default the factory makes this layer's own ViewPool. The UI layer installs its framework
// pools at start-up (ui/boot), so that the factory's pools are made through the framework's Pool
// and listed in its one registry: the same list then holds exactly the view pools, for the factory
// and for the framework. Reset puts the default back.
#include <functional>
#include <memory>
#include <vector>

#include "assets/views/IViewPool.h"

namespace vantor::core {

class ViewPools {
public:
    // Makes a new instance of the pool's template (null when it cannot).
    using InstanceMaker = std::function<IView*()>;
    struct Provider {
        // A new pool around the maker, listed at once.
        std::function<std::shared_ptr<IViewPool>(InstanceMaker)> create;
        // Every listed pool, in creation order.
        std::function<std::vector<std::shared_ptr<IViewPool>>()> list;
        // Disposes every listed pool and empties the list.
        std::function<void()> disposeAll;
    };

    static void Install(Provider provider);
    static void Reset();
    // True while a provider other than the default is installed.
    static bool Installed();

    static std::shared_ptr<IViewPool> Create(InstanceMaker maker);
    static std::vector<std::shared_ptr<IViewPool>> List();
    static void DisposeAll();
};

}  // namespace vantor::core
