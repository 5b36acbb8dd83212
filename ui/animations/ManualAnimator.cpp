/*
 * Plays a state of an Animator at a given normalised time, chosen by name or by index. The index
 * form reads stateHashes, so FillStateHashes must run first and again whenever stateNames changes.
 */
#include "ui/animations/ManualAnimator.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"

namespace vantor::core {

platform::Animator* ManualAnimator::Animator() {
    // An unassigned player is looked up on this object and kept; while none is found, each call
    // searches again.
    if (!anim) anim.Reset(GetComponent<platform::Animator>());
    return anim.Get();
}

bool ManualAnimator::IsAnimating() {
    platform::Animator* a = Animator();
    return a && a->enabled();
}

void ManualAnimator::SetAnimating(bool value) {
    if (platform::Animator* a = Animator()) a->SetEnabled(value);
}

float ManualAnimator::Normalize(float time) {
    if (time < 0) return 0;
    // Only values near 1 are pulled back; larger ones, such as 1.5, pass unchanged.
    if (platform::Mathf::Approximately(time, 1.0f)) return 0.999f;
    return time;
}

void ManualAnimator::Evaluate(float timeNormalized, std::string_view stateName) {
    if (platform::Animator* a = Animator()) a->Play(stateName, 0, Normalize(timeNormalized));
}

void ManualAnimator::Evaluate(float timeNormalized, int stateIndex) {
    if (stateIndex < 0 || stateIndex >= static_cast<int>(stateHashes.size())) {
        platform::Log::Error(platform::Format("ManualAnimator has no state at index {0}", stateIndex));
        return;
    }
    // A time of 1 becomes 0.99 here, which Normalize then leaves alone; -0.2 passes through and
    // becomes 0 there.
    const float t = platform::Mathf::Approximately(timeNormalized, 1.0f) ? 0.99f : timeNormalized;
    if (platform::Animator* a = Animator()) a->Play(stateHashes[static_cast<size_t>(stateIndex)], 0, Normalize(t));
}

void ManualAnimator::FillStateHashes() {
    stateHashes.clear();
    for (const auto& name : stateNames) stateHashes.push_back(platform::Animator::StringToHash(name));
}

// stateHashes is not saved, so it has to be refilled after loading.
void ManualAnimator::Describe(platform::json::RecordBuilder<ManualAnimator>& record) {
    record.Base<platform::Component>()
        .Field("anim", &ManualAnimator::anim)
        .Field("stateNames", &ManualAnimator::stateNames);
}

}  // namespace vantor::core
