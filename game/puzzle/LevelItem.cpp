/*
 * Runs a pickup from its appearance to its return to the pool. Init starts the rise, Process
 * advances the rise and the spin, and Take grants the currency once, then hides the pickup.
 * Loading and the closing wait finish later through callbacks, so takeGeneration marks which use
 * of a pooled pickup they belong to.
 */
#include "game/puzzle/LevelItem.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "economy/ui/FundsEmitter.h"
#include "game/shell/ShellLookups.h"
#include "kernel/timer/ITimer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/render/MaterialCodec.h"
#include "platform/runtime/Time.h"

namespace tessary::core {

using platform::Vector3;

void LevelItem::Init(qorvane::hypercasual::views::ILevelContext& /*controller*/) {
    Animate(0);
    // Zero starts the rise in Process; a negative value means no rise is running.
    riseTime = 0;
    rotationDir = rotateZ ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
}

// Closes a share of the gap that is left from the current position, not of the whole path, so
// calls build on each other: with the target 10 away, two calls of 0.5 cover 7.5. The share is
// clamped, so a curve value above 1 cannot overshoot.
void LevelItem::Animate(float delta) {
    platform::GameObject* model = item.Get();
    platform::Transform* target = targetPos.Get();
    if (!model || !target) return;
    const float t = platform::Mathf::Clamp01(delta);
    const Vector3 from = model->transform().localPosition();
    model->transform().SetLocalPosition(from + (target->localPosition() - from) * t);
}

void LevelItem::Process(float deltaTime) {
    if (riseTime >= 0) {
        // The rise runs on unscaled time and goes on while the game's time scale is 0; the spin
        // below follows the deltaTime passed in.
        riseTime += platform::Time::unscaledDeltaTime();
        // The negated test also catches a duration of zero, a negative one or NaN, ending the rise
        // at once instead of dividing by it.
        if (riseTime >= duration || !(duration > 0)) {
            Animate(curve.Evaluate(1));
            riseTime = -1;
        } else {
            Animate(curve.Evaluate(riseTime / duration));
        }
    }
    if (platform::GameObject* model = item.Get()) {
        const Vector3 angles = rotationDir * (deltaTime * rotateSpeed);
        platform::Transform& t = model->transform();
        t.SetLocalRotation(t.localRotation() * platform::Quaternion::Euler(angles));
    }
}

void LevelItem::Take() {
    if (clicked) return;
    // Set before any loading starts, because a held pointer can call Take again on the next frame
    // and would grant twice.
    clicked = true;
    const unsigned generation = ++takeGeneration;
    if (!fundsSource || fundsSource->IsEmpty()) {
        platform::Log::Error("Pickup " + gameObject()->name() + " has no currency: it grants nothing");
        return;
    }
    std::weak_ptr<bool> weak = alive;
    fundsSource->Load()->Done([this, weak, generation](const std::shared_ptr<qorvane::core::IFundsSource>& currency) {
        // The weak pointer is tested first because takeGeneration is a member and must not be read
        // once the pickup is freed. A different generation means the pickup went back to the pool
        // while loading.
        if (weak.expired() || generation != takeGeneration || !currency) return;
        platform::Transform* from = targetPos.Get();
        const Vector3 start = from ? from->position() : transform().position();
        qorvane::utils::ui::FundsEmitter::CreateEmitterView(currency, fundsToGive, start,
                                                            qorvane::hypercasual::ShellLookups::Views());
        platform::ParticleSystem* effect = effectOnTake.Get();
        if (effect) effect->Play();
        if (platform::GameObject* model = item.Get()) model->SetActive(false);
        if (pickupSound) pickupSound->PlayOnce(vantor::sound::SoundType::SFX, 1);
        // The object stays active for the effect's duration so the particles can play out; only
        // the model is hidden at once. Without an effect the wait is 0.
        const float wait = effect ? effect->duration : 0.0f;
        vantor::core::ITimer* timer = qorvane::hypercasual::ShellLookups::Timer();
        auto hide = [this, weak, generation] {
            // Checked again after the wait, or a pickup reused in the meantime would be hidden by
            // its previous use.
            if (!weak.expired() && generation == takeGeneration && gameObject()) gameObject()->SetActive(false);
        };
        if (timer)
            timer->WaitFor(wait)->Done(hide);
        else
            hide();
    });
    // A failed load leaves clicked set, so the pickup cannot be taken again until it has been
    // through the pool.
    fundsSource->Load()->Catch([this, weak](const std::exception_ptr& error) {
        if (weak.expired()) return;
        platform::Log::Error("Pickup " + gameObject()->name() + " grants nothing: " + platform::Describe(error));
    });
}

void LevelItem::ReturnToPool() {
    Animate(0);
    clicked = false;
    // Makes callbacks still pending from this use drop out when they compare generations.
    ++takeGeneration;
    riseTime = -1;
    if (platform::GameObject* model = item.Get()) model->SetActive(true);
    View::ReturnToPool();
}

void LevelItem::OnDestroy() {
    *alive = false;
    View::OnDestroy();
}

void LevelItem::Describe(platform::json::RecordBuilder<LevelItem>& record) {
    // Only authored settings are listed; running state such as clicked, riseTime and
    // takeGeneration is not saved.
    record.Base<vantor::core::View>()
        .Interface<vantor::core::IView>()
        .Field("rotateSpeed", &LevelItem::rotateSpeed)
        .Field("effectOnTake", &LevelItem::effectOnTake)
        .Field("item", &LevelItem::item)
        .Field("fundsToGive", &LevelItem::fundsToGive)
        .Field("curve", &LevelItem::curve)
        .Field("duration", &LevelItem::duration)
        .Field("targetPos", &LevelItem::targetPos)
        .Field("fundsSource", &LevelItem::fundsSource)
        .Field("pickupSound", &LevelItem::pickupSound)
        .Field("rotateZ", &LevelItem::rotateZ);
}

}  // namespace tessary::core
