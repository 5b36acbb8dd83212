#pragma once
// The button that opens the fortune wheel and shows its cooldown ("..." until the lottery is known,
// then the countdown once a second of real time, empty when the wheel is ready). It is offered only
// while the web-service client's gate admits the player: checked when the client arrives and each
// time a level completes. Closing the wheel restarts the countdown.
#include <memory>
#include <optional>
#include <string_view>

#include "assets/helpers/Duration.h"
#include "kernel/modules/IModule.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/EventInterfaces.h"
#include "ui/adapters/GenericText.h"

namespace vantor::core {
class IApp;
}
namespace qorvane::lotterysdk {
class ILottery;
}
namespace qorvane::ombrix {
class IOmbrixClient;
}

namespace qorvane::fortunewheel {

class ShowFortuneWheelButton : public platform::Component, public platform::ui::IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "Qorvane.FortuneWheel.ShowFortuneWheelButton";
    static constexpr std::string_view kModuleName = "Qorvane.FortuneWheel";
    static void Describe(platform::json::RecordBuilder<ShowFortuneWheelButton>& record);
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(platform::ui::PointerEventData& eventData) override;
    void Update() override;
    void StartCooldown();
    bool CountingDown() const { return routine_ != Routine::Idle; }

    // The App whose modules the button uses: the running App unless set.
    vantor::core::IApp* app = nullptr;
    vantor::core::GenericText cooldownText;
    std::shared_ptr<lotterysdk::ILottery> lottery;
    std::shared_ptr<ombrix::IOmbrixClient> client;

private:
    enum class Routine { Idle, WaitingForLottery, Waiting };
    vantor::core::IApp* Owner() const;
    void StepCooldown();
    std::optional<vantor::core::Duration> Cooldown() const;

    Routine routine_ = Routine::Idle;
    vantor::core::Duration remaining_{};
    float waitLeft_ = 0;
    uint64_t phaseToken_ = 0;
    std::weak_ptr<vantor::core::IModule> game_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Waits of the current enable; a disable ends them.
    std::shared_ptr<bool> enabled_;
};

}  // namespace qorvane::fortunewheel
