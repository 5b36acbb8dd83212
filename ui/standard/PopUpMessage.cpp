/*
 * Shows a localized message and asks the timer to hide it later. Everything happens in
 * OnStartShowing, which falls back to the raw key when there is no localization manager.
 */
#include "ui/standard/PopUpMessage.h"

#include "assets/localization/ILocalizationManager.h"
#include "kernel/timer/ITimer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace vantor::utils::ui {

void PopUpMessage::OnStartShowing(const std::string& key) {
    WindowWithArgs::OnStartShowing(key);
    auto local = vantor::core::AppLookups::Localization();
    messageText.SetText(local ? local->GetText(key) : key);
    // Written as a negated test so that a NaN duration also returns here.
    if (!(showDuration > 0)) return;
    vantor::core::ITimer* timer = vantor::core::AppLookups::Timer();
    // With no timer the message stays until something else hides it.
    if (!timer) return;
    // The window may be destroyed during the wait; the callback then finds null.
    platform::Ref<PopUpMessage> self(this);
    timer->WaitForUnscaled(showDuration)->Done([self] {
        if (PopUpMessage* w = self.Get()) w->Hide();
    });
}

void PopUpMessage::Describe(platform::json::RecordBuilder<PopUpMessage>& record) {
    record.Base<vantor::core::Window>()
        .Field("showDuration", &PopUpMessage::showDuration)
        .Field("messageText", &PopUpMessage::messageText);
}

}  // namespace vantor::utils::ui
