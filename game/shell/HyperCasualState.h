#pragma once
// The player's saved level progress. The type name and the field names are the save format; a
// missing activeScene (no scene loaded yet) is left out of the saved form.
#include <memory>
#include <string_view>

#include "assets/links/ViewLink.h"

namespace qorvane::hypercasual::model {

class HyperCasualState {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Model.HyperCasualState";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";

    std::shared_ptr<vantor::core::ViewLink> activeScene;
    int completedLevelsCount = 0;
    int lastPlayedLevelIndex = 0;
};

}  // namespace qorvane::hypercasual::model
