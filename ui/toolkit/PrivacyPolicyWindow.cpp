/*
 * Runs a consent dialog whose accept button follows its agreement toggle. Init subscribes to both
 * controls; each show then fills the label and puts toggle and button into the same starting
 * state. After that the toggle's event drives the button, and a press resolves the window's
 * result.
 */
#include "ui/toolkit/PrivacyPolicyWindow.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/toolkit/HyperLink.h"
#include "ui/widgets/SimpleToggle.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::utils::ui {

void PrivacyPolicyWindow::Init(vantor::core::WindowsManager* manager) {
    WindowWithArgsAndResult::Init(manager);
    // The callbacks capture a Ref, not a bare pointer, and look the window up on every call, so an
    // event that finds no window does nothing.
    platform::Ref<PrivacyPolicyWindow> self(this);
    if (platform::ui::Button* accept = acceptButton.Get())
        accept->onClick.Subscribe([self] {
            if (PrivacyPolicyWindow* w = self.Get()) w->OnAccepClick();
        });
    if (vantor::core::SimpleToggle* toggle = agreementToggle.Get())
        toggle->OnValueChanged().Subscribe([self](bool agreed) {
            if (PrivacyPolicyWindow* w = self.Get()) w->OnAgreementToggleValueChanged(agreed);
        });
}

void PrivacyPolicyWindow::OnStartShowing(const Args& arguments) {
    WindowWithArgsAndResult::OnStartShowing(arguments);
    if (HyperLink* link = privacyText.Get())
        if (platform::ui::Text* label = link->Text()) label->SetText(arguments.messageBody);
    if (vantor::core::SimpleToggle* toggle = agreementToggle.Get()) toggle->SetValue(arguments.acceptedByDefault);
    // SetValue raises no event, so the button has to be set here as well. Without this line, a
    // show with acceptedByDefault false could keep the button usable from an earlier show.
    SetAcceptUsable(arguments.acceptedByDefault);
}

void PrivacyPolicyWindow::OnAgreementToggleValueChanged(bool agreed) { SetAcceptUsable(agreed); }

void PrivacyPolicyWindow::OnAccepClick() {
    // The answer is given first, while the window has not yet been told to hide.
    Resolve(true);
    Hide();
}

void PrivacyPolicyWindow::SetAcceptUsable(bool usable) {
    if (platform::ui::Button* accept = acceptButton.Get()) accept->SetInteractable(usable);
}

void PrivacyPolicyWindow::Describe(platform::json::RecordBuilder<PrivacyPolicyWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("acceptButton", &PrivacyPolicyWindow::acceptButton)
        .Field("agreementToggle", &PrivacyPolicyWindow::agreementToggle)
        .Field("privacyText", &PrivacyPolicyWindow::privacyText);
}

}  // namespace qorvane::utils::ui
