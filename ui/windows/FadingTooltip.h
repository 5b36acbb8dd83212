#pragma once
// The tooltip view: rises a fixed distance per frame (slowing by `damping`), fades its text along
// `fadingCurve` over `duration` seconds of real time, then returns to its pool. The first step runs
// within Show; a duration of 0 returns it at once without moving.
#include <string_view>

#include "platform/anim/AnimationCurve.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericText.h"
#include "ui/pools/View.h"
#include "ui/windows/ITooltip.h"

namespace vantor::core {

class FadingTooltip : public View, public ITooltip {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Vantor.Core.Windows.FadingTooltip";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<FadingTooltip>& record);

    FadingTooltip();
    void Show(platform::Vector2 screenPoint, platform::ui::RectTransform* parent, const std::string& message, float duration,
              platform::Color color) override;
    void Update() override;
    bool Fading() const { return fading; }

    float moveUpSpeed = 10;
    float damping = 10;
    GenericText messageText;
    platform::AnimationCurve fadingCurve;

private:
    // One step of the fade; false once it has ended (and the tooltip went back to its pool).
    bool Step(float dt);
    bool fading = false;
    float speed = 0, remaining = 0, duration = 0;
    platform::Color color;
    int64_t startFrame = 0;
};

}  // namespace vantor::core
