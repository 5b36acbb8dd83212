/*
 * Asks a yes / cancel question and reports the choice through a promise. Init wires both buttons
 * once, ShowDialog creates a fresh promise and fills the labels, and either click ends in Answer,
 * which resolves that promise and hides the window.
 */
#include "ui/standard/DialogWindow.h"

#include "assets/localization/ILocalizationManager.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/Button.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace vantor::utils::ui {

void DialogWindow::Init(vantor::core::WindowsManager* manager) {
    Window::Init(manager);
    // The handlers hold a Ref instead of a raw pointer, so a click that arrives after the window
    // is gone finds null and does nothing.
    platform::Ref<DialogWindow> self(this);
    if (platform::ui::Button* cancel = cancelButton.Get())
        cancel->onClick.Subscribe([self] {
            if (DialogWindow* w = self.Get()) w->OnCancelClick();
        });
    if (platform::ui::Button* yes = yesButton.Get())
        yes->onClick.Subscribe([self] {
            if (DialogWindow* w = self.Get()) w->OnYesClick();
        });
}

vantor::core::IPromisePtr<bool> DialogWindow::ShowDialog(const std::string& messageKey, const std::string& yesKey,
                                                         const std::string& cancelKey) {
    promise = vantor::core::Promise<bool>::Create();
    auto local = vantor::core::AppLookups::Localization();
    // Without a localization manager the key itself is shown.
    auto text = [&local](const std::string& key) { return local ? local->GetText(key) : key; };
    messageText.SetText(text(messageKey));
    cancelText.SetText(text(cancelKey));
    yesText.SetText(text(yesKey));
    return promise;
}

void DialogWindow::Answer(bool yes) {
    // The member is emptied before Resolve, so one promise is answered once. If yes is clicked and
    // then cancel, the first click resolves true and the second finds null and only calls Hide.
    if (auto answered = std::exchange(promise, nullptr)) answered->Resolve(yes);
    Hide();
}

void DialogWindow::Describe(platform::json::RecordBuilder<DialogWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("messageText", &DialogWindow::messageText)
        .Field("cancelText", &DialogWindow::cancelText)
        .Field("yesText", &DialogWindow::yesText)
        .Field("yesButton", &DialogWindow::yesButton)
        .Field("cancelButton", &DialogWindow::cancelButton);
}

}  // namespace vantor::utils::ui
