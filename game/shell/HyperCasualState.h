#pragma once
// The player's saved level progress. The type name and the field names are the save format; a
// missing activeScene (no scene loaded yet) is left out of the saved form.
//
// completedLevelsCount moves only when the player goes on (ProceedToNextLevel). A level completed
// and not yet gone on from is kept as completionPending, so that a start after a kill in between
// goes on after that level; saves without the field read false.
#include <memory>
#include <string_view>

#include "assets/links/ViewLink.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::hypercasual::model {

class HyperCasualState {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Model.HyperCasualState";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<HyperCasualState>& record);

    std::shared_ptr<vantor::core::ViewLink> activeScene;
    int completedLevelsCount = 0;
    int lastPlayedLevelIndex = 0;
    bool completionPending = false;
};

}  // namespace qorvane::hypercasual::model
