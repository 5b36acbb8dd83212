#pragma once
// The fortune wheel: for a rewarded ad the player spins a wheel of prize segments; the spin enrols in
// the instant lottery "fortune_wheel", whose answer decides the prize (credited to the wallet by the
// server). The wheel only animates towards the prize the server chose. While the window is shown the
// game's time is frozen (time scale 0); the spin turns by the fixed step d x speed each frame,
// whatever the real frame time. When the app pauses during a cooldown of more than a minute, a local
// notification says when the wheel is ready again.
//
// A prize of 0 or one that no segment shows still ends the spin: the wheel steers to the segment
// whose amount is nearest to the prize (the wallet holds the server's balance already). A config
// without prizes, or with a consolation range whose minimum exceeds its maximum, draws no segments
// and leaves the spin button off, with an error in the log.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/helpers/Duration.h"
#include "assets/links/SpriteLink.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericButton.h"
#include "ui/adapters/GenericImage.h"
#include "ui/adapters/GenericText.h"
#include "ui/lists/ElementFor.h"
#include "ui/lists/ElementSet.h"
#include "ui/windows/Window.h"

namespace vantor::core {
class IApp;
}
namespace qorvane::core {
class IAdsWrapper;
}
namespace qorvane::notifications {
class INotificationsManager;
}
namespace qorvane::wallet {
class IWalletManager;
}
namespace qorvane::lotterysdk {
class ILottery;
}

namespace qorvane::fortunewheel {

// One segment of the wheel: its amount and icon, and a short bounce of the icon when it wins.
class FortuneWheelReward : public vantor::utils::ui::ElementFor<int> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.FortuneWheel.FortuneWheelReward";
    static constexpr std::string_view kModuleName = "Qorvane.FortuneWheel";
    static void Describe(platform::json::RecordBuilder<FortuneWheelReward>& record);

    struct GlimmetIcon {
        static constexpr std::string_view kTypeName = "Qorvane.FortuneWheel.FortuneWheelReward+GlimmetIcon";
        static constexpr std::string_view kModuleName = "Qorvane.FortuneWheel";
        static void Describe(platform::json::RecordBuilder<GlimmetIcon>& record);

        int amount = 0;
        std::shared_ptr<vantor::core::SpriteLink> icon;
    };

    void OnSetUp(const int& reward) override;
    void OnClicked() override {}
    // Starts the victory bounce (t grows by twice the unscaled frame time up to 1).
    void SetVictorious();
    void Update() override;
    platform::FramePhase FramePhasesUsed() const override;

    vantor::core::GenericImage rewardIcon;
    vantor::core::GenericText rewardAmount;
    platform::AnimationCurve victoryCurve;
    std::vector<GlimmetIcon> iconsMap;

    bool Celebrating() const { return victoryTime_.has_value(); }

private:
    void SetIconScale(float scale);
    std::optional<float> victoryTime_;
};

class FortuneWheelWindow : public vantor::core::Window {
public:
    static constexpr std::string_view kTypeName = "Qorvane.FortuneWheel.FortuneWheelWindow";
    static constexpr std::string_view kModuleName = "Qorvane.FortuneWheel";
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = FortuneWheelWindow;
    static void Describe(platform::json::RecordBuilder<FortuneWheelWindow>& record);

    static constexpr std::string_view LOTTERY_ID = "fortune_wheel";

    ~FortuneWheelWindow() override;

    void Init(vantor::core::WindowsManager* manager) override;
    void OnStartShowing() override;
    void OnStartHiding() override;
    void OnDisable() override;
    void OnSpinClick();
    void BootOnOnPaused();
    bool Loaded() const;
    void Draw();
    std::vector<int> GetRewards();
    void UpdateTexts();
    void UpdateGlimmets();
    void Update() override;
    platform::FramePhase FramePhasesUsed() const override;

    // Waits for the window's modules in `owner` and listens to its boot's pause; Init does it with
    // App::Core() when there is one. Once only.
    void Attach(vantor::core::IApp* owner);
    // Spin states, for tests and for the buttons.
    enum class SpinPhase { Idle, Starting, Accelerating, Cruising, Decelerating };
    SpinPhase Phase() const { return phase_; }

    platform::Ref<platform::GameObject> loadingState, readyState;
    platform::Ref<vantor::utils::ui::ElementSet> rewardSet;
    int rewardsAmount = 8;
    float maxSpinSpeed = 720;
    float spinAcceleration = 25;
    vantor::core::GenericText glimmetsText, limitText, cooldownText;
    vantor::core::GenericButton spinButton;
    std::string customNotificationIcon;

    float angle = 0;
    // The prize of the running spin; none until the enrolment answered.
    std::optional<int> reward;
    std::optional<vantor::core::Duration> updatedCooldown;
    std::shared_ptr<wallet::IWalletManager> wallet;
    std::shared_ptr<lotterysdk::ILottery> lottery;
    std::shared_ptr<core::IAdsWrapper> ads;
    std::shared_ptr<notifications::INotificationsManager> notificationsManager;
    std::vector<int> numbersBuffer;

private:
    void StartSpin();
    void EndSpin();
    void StepSpin();
    void ApplyRotation();
    void SetSpinInteractable(bool interactable);
    FortuneWheelReward* Steer();

    vantor::core::IApp* app_ = nullptr;
    bool waitingForLoad_ = false;
    bool waitingToEnroll_ = false;
    bool validConfig_ = false;
    SpinPhase phase_ = SpinPhase::Idle;
    float d_ = 0.02f;
    float speed_ = 0;
    float rotated_ = 0;
    float cruiseTime_ = 0;
    platform::Ref<FortuneWheelReward> winner_;
    std::uint64_t pauseToken_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::fortunewheel
