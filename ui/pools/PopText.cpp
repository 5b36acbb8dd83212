/*
 * Animates one floating text as a function of elapsed time. Show stores the start position and
 * resets the clock, then each Process call advances the clock and recomputes height, colour and
 * scale from the curves. ReturnToPool hides the object and hands it to whichever pool was linked
 * by Init.
 */
#include "ui/pools/PopText.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/views/IViewPool.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "ui/adapters/TargetFieldCodec.h"

namespace vantor::core {

void PopText::Show(const std::string& txt, platform::Vector3 point, platform::Quaternion rotation) {
    gameObject()->SetActive(true);
    text.SetText(txt);
    transform().SetPositionAndRotation(point, rotation);
    time = 0;
    // Read back after placing: Process takes x and z from this copy and changes only y.
    pos = transform().position();
    startYPos = pos.y;
    if (text.HasValue())
        if (IText* label = text.Value()) label->SetColor(gradient.Evaluate(0));
    const float s = scaleCurve.Evaluate(0);
    transform().SetLocalScale({s, s, s});
}

void PopText::Process(float delta) {
    if (time > duration) return;
    time += delta;
    const float t = time / duration;
    // The height is worked out from the start each time, so steps add up no error. With startYPos
    // 2, speed 3 and a curve value of 0.5 it is 3.5.
    pos.y = platform::Mathf::Lerp(startYPos, startYPos + speed, flyUpCurve.Evaluate(t));
    if (text.HasValue())
        if (IText* label = text.Value()) label->SetColor(gradient.Evaluate(t));
    const float s = scaleCurve.Evaluate(t);
    transform().SetLocalScale({s, s, s});
    // Overwrites the whole position, so a move made by other code since Show is lost here.
    transform().SetPosition(pos);
}

void PopText::ReturnToPool() {
    gameObject()->SetActive(false);
    // The IPool link is tried first; viewPool is used only when that link gives nothing.
    if (IPool* p = pool.Get())
        p->Return(static_cast<IPooled*>(this));
    else if (viewPool)
        viewPool->Return(static_cast<IView*>(this));
}

void PopText::Dispose() {
    if (platform::Object::IsAlive(gameObject())) platform::Object::Destroy(gameObject());
}

void PopText::Describe(platform::json::RecordBuilder<PopText>& record) {
    record.Base<platform::Component>()
        .Field("text", &PopText::text, WriteTargetField<GenericText>, ReadTargetField<GenericText>)
        .Field("flyUpCurve", &PopText::flyUpCurve)
        .Field("scaleCurve", &PopText::scaleCurve)
        .Field("duration", &PopText::duration)
        .Field("speed", &PopText::speed);
}

}  // namespace vantor::core
