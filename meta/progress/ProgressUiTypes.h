#pragma once
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {
class IApp;
}

namespace qorvane::progresstracker {

// The progress window, its pages and rows, the ad button of quest rows, the badge and the toast.
void RegisterProgressUiTypes(platform::reflect::TypeRegistry& registry);
// The toast's start-up registration (see NotificationWindow::Load); the game's boot calls it.
void RegisterProgressNotifications(vantor::core::IApp* app);

}  // namespace qorvane::progresstracker
