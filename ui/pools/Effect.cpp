/*
 * Keeps a pool of particle copies and runs each copy through take, place, play and timed return.
 * Init builds the pool on its first call, from Awake or from Play. The return runs later in a
 * timer callback, which holds weak handles and does nothing once the pool or the copy is gone.
 */
#include "ui/pools/Effect.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "kernel/timer/ITimer.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"

namespace vantor::utils {

void Effect::Init() {
    if (pool_) return;
    // The factory resolves this handle on each call, so it gives null once the component is
    // destroyed.
    platform::Ref<Effect> self(this);
    pool_ = std::make_shared<vantor::core::BehaviourPool<platform::ParticleSystem>>([self]() -> platform::ParticleSystem* {
        Effect* effect = self.Get();
        if (!effect || !effect->fx) return nullptr;
        return platform::Instantiate(effect->fx.Get(), &effect->transform());
    });
    // With the default capacity of 5, a sixth Play while five copies are busy makes a sixth copy,
    // which then stays in the pool.
    pool_->WarmUp(capacity);
}

void Effect::Play(platform::Vector3 point) {
    Init();
    platform::ParticleSystem* copy = pool_->Take();
    if (!copy) return;
    copy->transform().SetPosition(point);
    copy->Play();
    vantor::core::ITimer* timer = vantor::core::AppLookups::Timer();
    if (!timer) {
        platform::Log::Error("Effect cannot schedule the return of its copy: the timer is not ready");
        return;
    }
    std::weak_ptr<vantor::core::BehaviourPool<platform::ParticleSystem>> weakPool = pool_;
    platform::Ref<platform::ParticleSystem> played(copy);
    timer->WaitForUnscaled(copy->duration)->Done([weakPool, played] {
        auto p = weakPool.lock();
        if (p && played) p->Return(played.Get());
    });
}

void Effect::Describe(platform::json::RecordBuilder<Effect>& record) {
    record.Base<platform::Component>().Field("capacity", &Effect::capacity).Field("fx", &Effect::fx);
}

}  // namespace vantor::utils
