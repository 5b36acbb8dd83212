/*
 * Handle looks for a tracker in its own field and then among the App's modules, adds one to the
 * quest, and returns a resolved promise on every path.
 */
#include "game/shell/ProgressTrackerIncrementer.h"

#include <string>

#include "kernel/app/App.h"
#include "kernel/promises/Promise.h"
#include "meta/progress/IProgressTracker.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::hypercasual::behaviours {

void ProgressTrackerIncrementer::Describe(platform::json::RecordBuilder<ProgressTrackerIncrementer>& record) {
    record.Base<platform::Component>();
}

vantor::core::IPromisePtr<> ProgressTrackerIncrementer::Handle() {
    // Works on a local copy, so a tracker found through the App is looked up anew at each call and
    // never stored in the field.
    std::shared_ptr<progresstracker::IProgressTracker> target = tracker;
    if (!target)
        if (vantor::core::App* app = vantor::core::App::Core())
            target = app->GetModule<progresstracker::IProgressTracker>();
    if (target) {
        const std::string id(kCompleteLevel);
        // Only a quest the player has: an unknown id would only reject.
        if (target->FindQuestData(id)) target->IncrementQuest(id, 1);
    }
    return vantor::core::Promise<>::Resolved();
}

}  // namespace qorvane::hypercasual::behaviours
