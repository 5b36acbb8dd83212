#pragma once
// Where the level shell finds the services it calls: the App's by default; tests install their own.
#include <functional>
#include <memory>

namespace vantor::core {
class IViewFactory;
class ITimer;
}  // namespace vantor::core

namespace vantor::core {
class ISaveStorage;
}

namespace qorvane::core {
class IHyperCasualGame;
class IAdsWrapper;
class IFundsCollector;
}

namespace qorvane::hypercasual {

class ShellLookups {
public:
    struct Hooks {
        std::function<vantor::core::IViewFactory*()> views;
        std::function<vantor::core::ITimer*()> timer;
        std::function<core::IHyperCasualGame*()> game;
        std::function<vantor::core::ISaveStorage*()> storage;
        // The ready ads wrapper; nothing when ads are absent.
        std::function<std::shared_ptr<core::IAdsWrapper>()> ads;
        // The ready funds collector; nothing without one.
        std::function<std::shared_ptr<core::IFundsCollector>()> collector;
    };

    static vantor::core::IViewFactory* Views();
    static vantor::core::ITimer* Timer();
    static core::IHyperCasualGame* Game();
    static vantor::core::ISaveStorage* Storage();
    static std::shared_ptr<core::IAdsWrapper> Ads();
    static std::shared_ptr<core::IFundsCollector> Collector();

    static void Install(Hooks hooks);
    static void Reset();
};

}  // namespace qorvane::hypercasual
