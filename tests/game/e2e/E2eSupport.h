#pragma once
// Shared by the end-to-end tests: the game's run as tessary starts it, the running game's shell module
// and the records of a save file.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/lib/AppStartup.h"
#include "app/lib/GameControls.h"
#include "app/lib/Presentation.h"
#include "game/shell/IHyperCasualGame.h"
#include "kernel/app/App.h"

namespace e2etest {

using Json = nlohmann::ordered_json;

// The presentation, the start-up and the controls wrapped as tessary's main wraps them.
struct GameRun {
    tessary::app::Presentation presentation;
    tessary::app::AppStartup startup;
    tessary::app::GameControls controls;
    tessary::app::AppHooks hooks = controls.Wrap(startup.Wrap(presentation.Hooks()));
};

// The shell module of the running App; null before it is up.
inline std::shared_ptr<qorvane::core::IHyperCasualGame> Game() {
    vantor::core::App* app = vantor::core::App::Core();
    return app ? app->GetModule<qorvane::core::IHyperCasualGame>() : nullptr;
}

// The record of a saved item whose type tag starts with `type` (and, when given, whose link is
// `link`); null when there is none.
inline Json SavedRecord(const Json& save, const std::string& type, const std::string& link = "") {
    for (const Json& entry : save["items"]) {
        const Json& item = entry["item"];
        if (!item.is_object() || item.value("$type", "").rfind(type, 0) != 0) continue;
        if (!link.empty() && entry.value("link", Json()) != link) continue;
        return item;
    }
    return nullptr;
}

}  // namespace e2etest
