/*
 * Shows a message whose cancel button depends on whether a confirm callback is held. SetArgs drops
 * the callback, OnOkay stores one, and OnStartShowing sets the cancel button from what is stored,
 * so OnOkay has to follow SetArgs for the same request. Both click listeners hold a Ref to the
 * window and do nothing once it is gone.
 */
#include "ui/standard/PopUpWindow.h"

#include "assets/localization/ILocalizationManager.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/Button.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace vantor::utils::ui {

void PopUpWindow::Init(vantor::core::WindowsManager* manager) {
    WindowWithArgs::Init(manager);
    platform::Ref<PopUpWindow> self(this);
    if (platform::ui::Button* okay = okayButton.Get())
        okay->onClick.Subscribe([self] {
            if (PopUpWindow* w = self.Get()) w->OnOkayClicked();
        });
    if (platform::ui::Button* cancel = cancelButton.Get())
        cancel->onClick.Subscribe([self] {
            if (PopUpWindow* w = self.Get()) w->Hide();
        });
}

void PopUpWindow::SetArgs(std::string messageKey) {
    onOkay = nullptr;
    WindowWithArgs::SetArgs(std::move(messageKey));
}

void PopUpWindow::OnStartShowing(const std::string& messageKey) {
    WindowWithArgs::OnStartShowing(messageKey);
    SetCancelActive(static_cast<bool>(onOkay));
    auto local = vantor::core::AppLookups::Localization();
    // Without a localization manager the raw key is shown instead of a blank message.
    messageText.SetText(local ? local->GetText(messageKey) : messageKey);
}

void PopUpWindow::OnOkay(std::function<void()> callback) {
    SetCancelActive(true);
    onOkay = std::move(callback);
}

void PopUpWindow::OnOkayClicked() {
    // The member is emptied before the call, so the callback runs at most once, and a callback
    // that it installs through OnOkay is not wiped here.
    if (auto callback = std::exchange(onOkay, nullptr)) callback();
    Hide();
}

void PopUpWindow::SetCancelActive(bool active) {
    if (platform::ui::Button* cancel = cancelButton.Get()) cancel->gameObject()->SetActive(active);
}

void PopUpWindow::Describe(platform::json::RecordBuilder<PopUpWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("messageText", &PopUpWindow::messageText)
        .Field("okayButton", &PopUpWindow::okayButton)
        .Field("cancelButton", &PopUpWindow::cancelButton);
}

}  // namespace vantor::utils::ui
