/*
 * Binds the panel to the login module once the App's modules are initialised, then keeps two
 * independent looks. Changes of the connection flag switch the connected and disconnected objects,
 * while login attempts switch the icon, the text and the reconnect button. A click on reconnect
 * only starts the login: the connecting look comes from the attempt event, and a numbered callback
 * brings the idle look back.
 */
#include "services/backend/ui/ConnectionPanel.h"

#include "kernel/timer/ITimer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "services/backend/ICloudAuthentication.h"
#include "services/backend/ui/AccountUi.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::utils::ui {

void ConnectionPanel::Start() {
    // The wait can outlast the panel, so the callback holds a Ref and checks it before binding.
    platform::Ref<ConnectionPanel> self(this);
    vantor::core::AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized, [self] {
        if (ConnectionPanel* panel = self.Get()) panel->Bind();
    });
}

void ConnectionPanel::Bind() {
    cloud = AccountUi::Module<vantor::core::ICloudAuthentication>();
    if (!cloud) {
        gameObject()->SetActive(false);
        return;
    }
    platform::Ref<ConnectionPanel> self(this);
    connectedListener = cloud->Connected().ConnectOnValueChanged([self](bool connected) {
        if (ConnectionPanel* panel = self.Get()) panel->SetConnected(connected);
    });
    if (platform::ui::Button* button = reconnectButton.Get())
        button->onClick.Subscribe([self] {
            if (ConnectionPanel* panel = self.Get()) panel->OnReconnectClick();
        });
    // The listener reports changes, so the current value is applied by hand to give the objects
    // their first state.
    SetConnected(cloud->Connected().Value());
    attemptToken = cloud->OnLoginAttempt().Subscribe([self] {
        ConnectionPanel* panel = self.Get();
        // Attempts made while the panel is hidden do not start the connecting look.
        if (panel && panel->gameObject()->activeInHierarchy()) panel->SetConnecting(true);
    });
    statusText.SetText(AccountUi::Text("connection_lost"));
    SetConnecting(false);
}

void ConnectionPanel::OnDestroy() {
    connectedListener.Disconnect();
    // `cloud` is set only in Bind, so a panel destroyed before binding has no attempt subscription
    // to remove.
    if (cloud) cloud->OnLoginAttempt().Unsubscribe(attemptToken);
}

void ConnectionPanel::SetConnected(bool connected) {
    for (auto& object : disconnectedState)
        if (platform::GameObject* o = object.Get()) o->SetActive(!connected);
    for (auto& object : connectedState)
        if (platform::GameObject* o = object.Get()) o->SetActive(connected);
}

void ConnectionPanel::SetConnecting(bool connecting) {
    statusText.SetText(AccountUi::Text(connecting ? "connecting" : "connection_lost"));
    if (platform::ui::RectTransform* icon = connectingIcon.Get()) icon->gameObject()->SetActive(connecting);
    if (platform::ui::Button* button = reconnectButton.Get()) button->gameObject()->SetActive(!connecting);
}

void ConnectionPanel::OnReconnectClick() {
    if (!cloud) return;
    // The first of the login and 5 s of game time ends the connecting look; a login that fails
    // ends it too.
    const unsigned attempt = ++reconnects;
    platform::Ref<ConnectionPanel> self(this);
    // Only the latest click's callbacks may end the look. With clicks at 0 s and 3 s, the first
    // timer fires at 5 s carrying attempt 1 while `reconnects` is 2, so it is ignored, and the
    // second may run until 8 s.
    auto idle = [self, attempt] {
        ConnectionPanel* panel = self.Get();
        if (panel && attempt == panel->reconnects) panel->SetConnecting(false);
    };
    // Without a timer, the login's answer alone ends the look.
    if (vantor::core::ITimer* timer = vantor::core::AppLookups::Timer()) timer->WaitFor(5)->Done(idle);
    cloud->Login()
        ->Done([idle](vantor::core::CloudActionResult) { idle(); })
        .Catch([idle](const std::exception_ptr& e) {
            platform::Log::Exception(e);
            idle();
        });
}

void ConnectionPanel::Describe(platform::json::RecordBuilder<ConnectionPanel>& record) {
    record.Base<platform::Component>()
        .Field("connectedState", &ConnectionPanel::connectedState)
        .Field("disconnectedState", &ConnectionPanel::disconnectedState)
        .Field("reconnectButton", &ConnectionPanel::reconnectButton)
        .Field("connectingIcon", &ConnectionPanel::connectingIcon)
        .Field("statusText", &ConnectionPanel::statusText);
}

void CloudAuthButton::OnPointerClick(platform::ui::PointerEventData&) {
    // The module is looked up at each click rather than kept, so this button needs no binding
    // step; without the module the click does nothing.
    if (auto cloud = AccountUi::Module<vantor::core::ICloudAuthentication>()) cloud->OpenWebInterface();
}

void CloudAuthButton::Describe(platform::json::RecordBuilder<CloudAuthButton>& record) {
    record.Base<platform::Component>();
}

}  // namespace qorvane::utils::ui
