/*
 * Runs a tooltip on a countdown that drives its text's alpha and ends its life. Show resets the
 * whole state, as a pooled object is reused, and takes the first step; Update takes one step per
 * later frame until the countdown is spent.
 */
#include "ui/windows/FadingTooltip.h"

#include <algorithm>

#include "platform/anim/Keyframe.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace vantor::core {

FadingTooltip::FadingTooltip() : fadingCurve{platform::Keyframe(0.f, 0.f, 1.f, 1.f), platform::Keyframe(1.f, 1.f, 1.f, 1.f)} {}

void FadingTooltip::Show(platform::Vector2 screenPoint, platform::ui::RectTransform* parent, const std::string& message,
                         float seconds, platform::Color textColor) {
    messageText.SetText(message);
    // Reparenting comes first, so the scale and position set below hold under the new parent.
    if (parent) transform().SetParent(parent, true);
    transform().SetLocalScale({1, 1, 1});
    color = textColor;
    if (messageText.HasValue())
        if (IText* label = messageText.Value()) label->SetColor(color);
    transform().SetPosition({screenPoint.x, screenPoint.y, 0});
    speed = moveUpSpeed;
    remaining = seconds;
    duration = seconds;
    fading = true;
    platform::Runtime* runtime = platform::Runtime::Current();
    // Keeps Update from stepping twice in one frame. Shown inside frame 10 it stores 10, so Update
    // resumes at 11; shown between frames it stores 9, so Update may step while the count is still
    // 10.
    startFrame = platform::Time::frameCount() - (runtime && !runtime->time().inFrame() ? 1 : 0);
    Step(platform::Time::unscaledDeltaTime());
}

void FadingTooltip::Update() {
    if (fading && startFrame < platform::Time::frameCount()) Step(platform::Time::unscaledDeltaTime());
}

bool FadingTooltip::Step(float dt) {
    // Tested before the subtraction, so the step that uses up the time still draws and the next
    // one ends the fade.
    if (!(remaining > 0)) {
        fading = false;
        ReturnToPool();
        return false;
    }
    remaining -= dt;
    // The move is not scaled by dt, only the slowing is: at speed 10, damping 10 and dt 0.1 it
    // moves 10, then 9.
    transform().SetPosition(transform().position() + transform().up() * speed);
    speed = std::max(0.f, speed - dt * damping);
    if (messageText.HasValue())
        if (IText* label = messageText.Value()) {
            platform::Color faded = color;
            faded.a = fadingCurve.Evaluate(duration > 0 ? remaining / duration : 0);
            label->SetColor(faded);
        }
    return true;
}

void FadingTooltip::Describe(platform::json::RecordBuilder<FadingTooltip>& record) {
    record.Base<View>()
        .Field("moveUpSpeed", &FadingTooltip::moveUpSpeed)
        .Field("damping", &FadingTooltip::damping)
        .Field("messageText", &FadingTooltip::messageText);
}

}  // namespace vantor::core
