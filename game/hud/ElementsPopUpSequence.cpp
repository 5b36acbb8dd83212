/*
 * Plays a group's appear animations one at a time in a coroutine. ShowElements collects the
 * handlers, hides them and starts Run; HideElements starts Run on the handlers left by the last
 * show, so before any show it has nothing to play. Both stop the routine in currentRoutine first,
 * so that two runs do not drive the same elements.
 */
#include "game/hud/ElementsPopUpSequence.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::hypercasual::ui {

using vantor::core::IAppearAnimationHandler;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;

// The promise is dropped here; code that must know when the show ends calls ShowElements or
// Animate itself.
void ElementsPopUpSequence::OnEnable() {
    if (showWhenEnabled) ShowElements();
}

IPromisePtr<> ElementsPopUpSequence::ShowElements() {
    handlers.clear();
    if (findElementsInChildren) {
        for (IAppearAnimationHandler* handler : GetComponentsInChildren<IAppearAnimationHandler>(false))
            handlers.emplace_back(handler);
    } else {
        for (const auto& element : elements)
            if (element.HasValue())
                if (IAppearAnimationHandler* handler = element.Value()) handlers.emplace_back(handler);
    }
    auto promise = Promise<>::Create();
    // Done before the routine starts, so the elements are already hidden during the start delay.
    for (const auto& handler : handlers)
        if (IAppearAnimationHandler* h = handler.Get()) h->ProcessHiding(1);
    platform::StopRoutine(currentRoutine);
    currentRoutine = platform::StartRoutine(*this, Run(true, promise));
    return promise;
}

IPromisePtr<> ElementsPopUpSequence::HideElements() {
    auto promise = Promise<>::Create();
    platform::StopRoutine(currentRoutine);
    currentRoutine = platform::StartRoutine(*this, Run(false, promise));
    return promise;
}

// The negated test also catches NaN, and it keeps the division away from zero. With both delays at
// 0.15 and a speed of 2, the pause is 0.075 seconds.
float ElementsPopUpSequence::PauseBetweenElements(float speed) const {
    if (!(speed > 0)) return 0;
    return platform::EngineRandom().Range(minDelayBetweenElements, maxDelayBetweenElements) / speed;
}

// The routine stops with this component, so `this` is alive at every step; the handlers are
// looked at anew after each wait.
platform::Routine ElementsPopUpSequence::Run(bool show, PromisePtr<> promise) {
    const float speed = show ? showSpeedMultiplier : hideSpeedMultiplier;
    if (show) co_await platform::WaitForSecondsRealtime(startDelay);
    // A copy, so that reversing it leaves handlers in show order. It lives in the coroutine's
    // frame, which keeps the reference captured by step valid across the waits.
    std::vector<platform::Ref<IAppearAnimationHandler>> order = handlers;
    if (!show && invertHideOrder) std::reverse(order.begin(), order.end());
    const float duration = appearDuration * speed;
    for (const auto& handler : order) {
        auto step = [&handler, show](float t) {
            if (IAppearAnimationHandler* h = handler.Get()) show ? h->ProcessShowing(t) : h->ProcessHiding(t);
        };
        // With a duration of 0.2 and frames of 0.05 seconds, t runs through 0, 0.25, 0.5 and 0.75,
        // and the call after the loop supplies the final 1.
        if (duration > 0)
            for (float t = 0; t < 1.0f; t += platform::Time::unscaledDeltaTime() / duration) {
                step(t);
                co_await platform::NextFrame{};
            }
        step(1);
        // The pause follows the last element too, so the promise resolves one pause after the last
        // animation ends.
        co_await platform::WaitForSecondsRealtime(PauseBetweenElements(speed));
    }
    promise->Resolve();
}

void ElementsPopUpSequence::Describe(platform::json::RecordBuilder<ElementsPopUpSequence>& record) {
    record.Base<platform::Component>()
        .Field("showWhenEnabled", &ElementsPopUpSequence::showWhenEnabled)
        .Field("findElementsInChildren", &ElementsPopUpSequence::findElementsInChildren)
        .Field("elements", &ElementsPopUpSequence::elements)
        .Field("minDelayBetweenElements", &ElementsPopUpSequence::minDelayBetweenElements)
        .Field("maxDelayBetweenElements", &ElementsPopUpSequence::maxDelayBetweenElements)
        .Field("startDelay", &ElementsPopUpSequence::startDelay)
        .Field("invertHideOrder", &ElementsPopUpSequence::invertHideOrder)
        .Field("showSpeedMultiplier", &ElementsPopUpSequence::showSpeedMultiplier)
        .Field("hideSpeedMultiplier", &ElementsPopUpSequence::hideSpeedMultiplier)
        .Field("appearDuration", &ElementsPopUpSequence::appearDuration);
}

}  // namespace qorvane::hypercasual::ui
