#pragma once
// Where the puzzle finds the services it calls beyond the level shell's (ShellLookups): the App's
// ready modules by default; tests install their own.
#include <functional>
#include <memory>

namespace qorvane::core {
class ISkinManager;
}

namespace tessary::core {

class PuzzleLookups {
public:
    struct Hooks {
        // The ready skin manager; nothing without one.
        std::function<std::shared_ptr<qorvane::core::ISkinManager>()> skins;
    };

    static std::shared_ptr<qorvane::core::ISkinManager> Skins();

    static void Install(Hooks hooks);
    static void Reset();
};

}  // namespace tessary::core
