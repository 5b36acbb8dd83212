#pragma once
// Scene widgets of the backend connection.
//
// ConnectionPanel mirrors the connection flag (its connected and disconnected objects) and offers
// a reconnect: the connecting look shows while the login module really tries, and the idle look
// returns when the login answers (however it ends) or after 5 s of game time, whichever comes
// first. Without the login module the panel hides itself.
//
// CloudAuthButton opens the player's page of the companion web service (after the login module's
// confirmation pop-up).
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/EventInterfaces.h"
#include "ui/adapters/GenericText.h"

namespace platform::ui {
class Button;
class RectTransform;
}  // namespace platform::ui
namespace vantor::core {
class ICloudAuthentication;
}

namespace qorvane::utils::ui {

class ConnectionPanel : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.ConnectionPanel";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    static void Describe(platform::json::RecordBuilder<ConnectionPanel>& record);
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }

    void Start() override;
    void OnDestroy() override;

    void SetConnected(bool connected);
    void SetConnecting(bool connecting);
    void OnReconnectClick();
    const std::shared_ptr<vantor::core::ICloudAuthentication>& Cloud() const { return cloud; }

    std::vector<platform::Ref<platform::GameObject>> connectedState;
    std::vector<platform::Ref<platform::GameObject>> disconnectedState;
    platform::Ref<platform::ui::Button> reconnectButton;
    platform::Ref<platform::ui::RectTransform> connectingIcon;
    vantor::core::GenericText statusText;

private:
    void Bind();
    std::shared_ptr<vantor::core::ICloudAuthentication> cloud;
    platform::ScopedConnection connectedListener;
    platform::SubscriptionToken attemptToken = 0;
    unsigned reconnects = 0;
};

class CloudAuthButton : public platform::Component, public platform::ui::IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.CloudAuthButton";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    static void Describe(platform::json::RecordBuilder<CloudAuthButton>& record);
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }

    void OnPointerClick(platform::ui::PointerEventData& eventData) override;
};

}  // namespace qorvane::utils::ui
