/*
 * Holds level handlers whose Handle returns a promise telling when the step is over. The funds and
 * skin handlers act and return a resolved promise, while the other three hand back the promise of
 * a timer, the funds emitters or an ad. Each looks up its service at the call, and a missing one
 * yields a resolved promise, so a level can go on without it.
 */
#include "game/shell/ToolkitHandlers.h"

#include "assets/values/BigNumberCodec.h"
#include "economy/ui/FundsEmitter.h"
#include "game/decor/DecorLookups.h"
#include "game/shell/IFundsCollector.h"
#include "game/shell/ShellLookups.h"
#include "kernel/promises/Promise.h"
#include "kernel/timer/ITimer.h"
#include "meta/skins/IProgressiveSkinUnlocker.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "services/ads/IAdsWrapper.h"

namespace qorvane::hypercasual::behaviours {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

IPromisePtr<> FundsCollectorHook::Handle() {
    // Collecting is started but not waited for here.
    if (auto collector = ShellLookups::Collector()) collector->StartCollecting();
    return Promise<>::Resolved();
}

IPromisePtr<> LevelCompletedDelay::Handle() {
    vantor::core::ITimer* timer = ShellLookups::Timer();
    // Without a timer the delay is skipped, since nothing could end the wait.
    if (!timer) return Promise<>::Resolved();
    return timer->WaitForUnscaled(delaySeconds);
}

IPromisePtr<> ProgressiveSkinIncrementer::Handle() {
    if (auto unlocker = tessary::core::DecorLookups::Unlocker())
        unlocker->IncrementProgress();
    else
        platform::Log::Error("IProgressiveSkinUnlocker module not found! Cannot use Progressive Skin Incrementer");
    return Promise<>::Resolved();
}

IPromisePtr<> WaitForFundsEmitters::Handle() {
    vantor::core::ITimer* timer = ShellLookups::Timer();
    // The emitters' wait takes the timer by reference, so a null one has to be turned away first.
    if (!timer) return Promise<>::Resolved();
    return qorvane::utils::ui::FundsEmitter::WaitForActiveEmitters(*timer);
}

IPromisePtr<> InterstitialAfterLevel::Handle() {
    auto ads = ShellLookups::Ads();
    if (!ads) return Promise<>::Resolved();
    // The wrapper's promise is returned as it is, so a rejection would reach the caller, unlike in
    // SceneSwitcher, which logs a failure and resolves.
    return ads->ShowInterstitial(std::nullopt);
}

void FundsCollectorHook::Describe(platform::json::RecordBuilder<FundsCollectorHook>& record) {
    record.Base<platform::Component>();
}

void LevelCompletedDelay::Describe(platform::json::RecordBuilder<LevelCompletedDelay>& record) {
    // The only handler here with a saved field, so its delay can differ from one component to
    // another.
    record.Base<platform::Component>().Field("delaySeconds", &LevelCompletedDelay::delaySeconds);
}

void ProgressiveSkinIncrementer::Describe(platform::json::RecordBuilder<ProgressiveSkinIncrementer>& record) {
    record.Base<platform::Component>();
}

void WaitForFundsEmitters::Describe(platform::json::RecordBuilder<WaitForFundsEmitters>& record) {
    record.Base<platform::Component>();
}

void InterstitialAfterLevel::Describe(platform::json::RecordBuilder<InterstitialAfterLevel>& record) {
    record.Base<platform::Component>();
}

}  // namespace qorvane::hypercasual::behaviours
