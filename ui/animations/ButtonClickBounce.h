#pragma once
// Drives a BounceAnimation from a button's pointer events: down presses, up and exit release, a
// click plays the click sound. Nothing happens while the object's button is not interactable (an
// object without a button always bounces).
#include <string_view>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventInterfaces.h"
#include "ui/animations/BounceAnimation.h"

namespace vantor::core {

class ButtonClickBounce : public platform::Component,
                          public platform::ui::IPointerDownHandler,
                          public platform::ui::IPointerUpHandler,
                          public platform::ui::IPointerExitHandler,
                          public platform::ui::IPointerClickHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.ButtonClickBounce";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ButtonClickBounce>& record);
    void Awake() override;
    void OnPointerDown(platform::ui::PointerEventData& eventData) override;
    void OnPointerUp(platform::ui::PointerEventData& eventData) override;
    void OnPointerExit(platform::ui::PointerEventData& eventData) override;
    void OnPointerClick(platform::ui::PointerEventData& eventData) override;

    BounceAnimation* bounce() const { return bounce_.Get(); }

private:
    bool Blocked() const;
    platform::Ref<BounceAnimation> bounce_;
    platform::Ref<platform::ui::Button> button_;
};

}  // namespace vantor::core
