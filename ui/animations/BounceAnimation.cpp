/*
 * Scales an object down on Press and back on Release, and plays a sound on Click. Awake records
 * the resting scale that both routines interpolate from or to, so it must run before them. The
 * clicked flag pairs the halves: Press sets it, Release needs it and clears it.
 */
#include "ui/animations/BounceAnimation.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/sound/ISoundManager.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "kernel/timer/ICoroutineManager.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"
#include "ui/pools/AppLookups.h"

namespace vantor::core {

void BounceAnimation::Awake() {
    platform::Ref<BounceAnimation> self(this);
    // The sound service is fetched once the app has loaded; until then the weak pointer is empty
    // and Click is silent.
    AppLookups::ExecuteOnLoad([self] {
        if (BounceAnimation* bounce = self.Get()) bounce->soundManager = AppLookups::Sound();
    });
    startScale = transform().localScale();
    // A zero resting scale would make every interpolated scale zero, so it is replaced by one.
    if (startScale.Magnitude() == 0.0f) startScale = platform::Vector3::one();
}

platform::Routine BounceAnimation::PressRoutine(platform::Ref<BounceAnimation> self) {
    float t = 0;
    while (true) {
        BounceAnimation* bounce = self.Get();
        if (!bounce || t >= 1.0f) co_return;
        const platform::Vector3 from = bounce->startScale;
        bounce->transform().SetLocalScale(platform::Vector3::Lerp(from, from * bounce->scaleDownPercent, t));
        // With a duration of 0.15 and frames of 0.016 s, t grows by about 0.107. The last write is
        // at t = 0.96, giving 0.904 of the resting scale, and the tenth step ends the loop.
        t += platform::Time::unscaledDeltaTime() / bounce->animationDuration;
        co_await platform::NextFrame{};
    }
}

platform::Routine BounceAnimation::BounceBackRoutine(platform::Ref<BounceAnimation> self) {
    float t = 0;
    while (t < 1.0f) {
        BounceAnimation* bounce = self.Get();
        if (!bounce) co_return;
        const platform::Vector3 to = bounce->startScale;
        bounce->transform().SetLocalScale(platform::Vector3::Lerp(to * bounce->scaleDownPercent, to, t));
        t += platform::Time::unscaledDeltaTime() / bounce->animationDuration;
        co_await platform::NextFrame{};
    }
    // The loop writes only while t is below 1, so the exact resting scale is set here.
    if (BounceAnimation* bounce = self.Get()) bounce->transform().SetLocalScale(bounce->startScale);
}

void BounceAnimation::Press() {
    ICoroutineManager* routines = AppLookups::Coroutine();
    if (!routines) {
        platform::Log::Error("BounceAnimation needs the routine service");
        return;
    }
    routines->Begin(PressRoutine(platform::Ref<BounceAnimation>(this)), currentAnimation);
    // Set only once the routine has been handed over; without the service, a later Release does
    // nothing.
    clicked = true;
}

void BounceAnimation::Release() {
    // Pointer up and pointer exit can both follow one press; the second call stops here.
    if (!clicked) return;
    ICoroutineManager* routines = AppLookups::Coroutine();
    if (!routines) {
        platform::Log::Error("BounceAnimation needs the routine service");
        return;
    }
    routines->Begin(BounceBackRoutine(platform::Ref<BounceAnimation>(this)), currentAnimation);
    clicked = false;
}

void BounceAnimation::Click() {
    if (!clickSound || clickSound->IsEmpty()) return;
    if (auto sound = soundManager.lock()) sound->PlayOnce(*clickSound, vantor::sound::SoundType::SFX, 1.0f);
}

void BounceAnimation::Describe(platform::json::RecordBuilder<BounceAnimation>& record) {
    record.Base<platform::Component>()
        .Field("animationDuration", &BounceAnimation::animationDuration)
        .Field("scaleDownPercent", &BounceAnimation::scaleDownPercent);
}

}  // namespace vantor::core
