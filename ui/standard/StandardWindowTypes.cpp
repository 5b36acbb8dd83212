/*
 * Fills a type registry with the standard windows and the window and list types registered
 * alongside them. A window added to this set needs its own DescribeRecord line here.
 */
#include "ui/standard/StandardWindowTypes.h"

#include "platform/json/RecordDescription.h"
#include "platform/ui/Button.h"
#include "ui/standard/DialogWindow.h"
#include "ui/lists/ListTypes.h"
#include "ui/standard/EnterTextWindow.h"
#include "ui/standard/LanguageSelectorWindow.h"
#include "ui/standard/PopUpMessage.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/standard/ReconnectWindow.h"
#include "ui/windows/WindowTypes.h"

namespace vantor::utils::ui {

void RegisterStandardWindowTypes(platform::reflect::TypeRegistry& registry) {
    // PopUpWindow stands for the whole set, which makes repeated calls harmless. Describing it in
    // the same registry before this call would make all the other registrations be skipped.
    if (registry.Find<PopUpWindow>()) return;
    vantor::core::RegisterWindowTypes(registry);
    RegisterListTypes(registry);
    platform::json::DescribeRecord<PopUpWindow>(registry);
    platform::json::DescribeRecord<PopUpMessage>(registry);
    platform::json::DescribeRecord<EnterTextWindow>(registry);
    platform::json::DescribeRecord<DialogWindow>(registry);
    platform::json::DescribeRecord<ReconnectWindow>(registry);
    platform::json::DescribeRecord<LanguageButton>(registry);
    platform::json::DescribeRecord<LanguageSelectorWindow>(registry);
}

}  // namespace vantor::utils::ui
