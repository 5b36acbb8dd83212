/*
 * Lets the user type a text and gives it back as the window's result. OnStartShowing fills the
 * title and the input field from the arguments; the confirm button leads to OnConfirmClick, which
 * either shows a message and keeps waiting or resolves the result and hides the window.
 */
#include "ui/standard/EnterTextWindow.h"

#include "assets/localization/ILocalizationManager.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/codec/Utf.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/Button.h"
#include "ui/pools/AppLookups.h"
#include "ui/standard/PopUpMessage.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/WindowsManager.h"

namespace vantor::utils::ui {

void EnterTextWindow::Init(vantor::core::WindowsManager* manager) {
    WindowWithArgsAndResult::Init(manager);
    // Captured in place of `this`, so the click handler can tell when the window no longer exists.
    platform::Ref<EnterTextWindow> self(this);
    if (platform::ui::Button* confirm = confirmButton.Get())
        confirm->onClick.Subscribe([self] {
            if (EnterTextWindow* w = self.Get()) w->OnConfirmClick();
        });
}

void EnterTextWindow::OnStartShowing(const EnterTextArgs& args) {
    WindowWithArgsAndResult::OnStartShowing(args);
    auto local = vantor::core::AppLookups::Localization();
    title.SetText(local ? local->GetText(args.titleKey) : args.titleKey);
    if (vantor::core::IInputText* input = textField.Value()) {
        input->SetText(args.originalText);
        input->SetCharacterLimit(args.characherLimit);
    }
}

void EnterTextWindow::OnConfirmClick() {
    vantor::core::IInputText* input = textField.Value();
    // A missing input field counts as an empty text, which the default minimum of 3 refuses.
    const std::string text = input ? input->Text() : std::string();
    // The length is cast to a signed type so that a negative minimum compares as a number below
    // zero. A letter plus one character outside the Basic Multilingual Plane counts 1 + 2 = 3
    // units and meets a minimum of 3.
    if (static_cast<long>(platform::codec::Utf16Length(text)) < Arguments.minCharsAmount) {
        if (windowsManager) windowsManager->Show<PopUpMessage, std::string>(std::string("#too_short"));
        return;
    }
    Resolve(text);
    Hide();
}

void EnterTextWindow::Describe(platform::json::RecordBuilder<EnterTextWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("textField", &EnterTextWindow::textField)
        .Field("title", &EnterTextWindow::title)
        .Field("confirmButton", &EnterTextWindow::confirmButton);
}

}  // namespace vantor::utils::ui
