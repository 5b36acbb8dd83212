#pragma once
// Where the game's small scene components find the services that the shell's lookups do not
// carry: the progressive skin unlocker. The App's ready module by default; tests install their own.
#include <functional>
#include <memory>

namespace qorvane::core {
class IProgressiveSkinUnlocker;
}

namespace tessary::core {

class DecorLookups {
public:
    struct Hooks {
        // The ready unlocker; nothing without one.
        std::function<std::shared_ptr<qorvane::core::IProgressiveSkinUnlocker>()> unlocker;
    };

    static std::shared_ptr<qorvane::core::IProgressiveSkinUnlocker> Unlocker();

    static void Install(Hooks hooks);
    static void Reset();
};

}  // namespace tessary::core
