/*
 * Registers the progress window's UI types once per registry and forwards the toast's start-up
 * step to NotificationWindow.
 */
#include "meta/progress/ProgressUiTypes.h"

#include "meta/progress/NotificationWindow.h"
#include "meta/progress/ProgressTrackerWindow.h"
#include "meta/progress/ProgressViews.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"
#include "ui/windows/WindowTypes.h"

namespace qorvane::progresstracker {

void RegisterProgressUiTypes(platform::reflect::TypeRegistry& registry) {
    // The window type stands for all the types below, so a second call with the same registry does
    // nothing.
    if (registry.IsRegistered<ProgressTrackerWindow>()) return;
    using platform::json::DescribeRecord;
    DescribeRecord<StatusElement>(registry);
    DescribeRecord<TabPanel>(registry);
    DescribeRecord<QuestView>(registry);
    DescribeRecord<AchievementView>(registry);
    DescribeRecord<CompleteQuestForAdButton>(registry);
    DescribeRecord<ProgressNotificator>(registry);
    DescribeRecord<ProgressTrackerWindow>(registry);
    DescribeRecord<NotificationWindow>(registry);
}

// Kept apart from the type registration because it needs the app, not a registry.
void RegisterProgressNotifications(vantor::core::IApp* app) { NotificationWindow::Load(app); }

}  // namespace qorvane::progresstracker
