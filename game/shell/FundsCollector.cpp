/*
 * Keeps a running amount of collected funds and hands it on by event, rewarded ad or direct take.
 * The same amount sits in two places, the saved record and the observable value, and after init
 * this class changes both through SetCollected. StartCollecting opens a round by clearing the
 * amount and the two flags; the payout paths set a flag again, and AddCollectedFunds does nothing
 * while either is set. Init attaches the start and finish events that drive a round, and Unload
 * detaches them.
 */
#include "game/shell/FundsCollector.h"

#include <limits>

#include "assets/save/ISaveStorage.h"
#include "assets/save/SavedValueCheck.h"
#include "economy/ui/FundsEmitter.h"
#include "game/shell/ShellLookups.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Checked.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "services/ads/IAdsWrapper.h"

namespace qorvane::fundscollector {

using vantor::core::BigNumber;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

FundsCollector::FundsCollector(std::shared_ptr<vantor::core::ModuleConfigLink> link)
    : Module(std::move(link)), collectedFunds(BigNumber(0)) {
    startFlight = [](const std::shared_ptr<core::IFundsSource>& source, const BigNumber& amount, platform::Vector3 position) {
        qorvane::utils::ui::FundsEmitter::CreateEmitterView(source, amount, position);
    };
}

// The lambdas given out hold a weak copy of alive, which expires when the member is destroyed
// right after this body; that expiry is what they test.
FundsCollector::~FundsCollector() { *alive = false; }

IPromisePtr<> FundsCollector::GetInitPromise() {
    if (vantor::core::ISaveStorage* storage = hypercasual::ShellLookups::Storage()) {
        // Without a storage the record made with the object stays in use, so state is non-null
        // from here on either way.
        state = storage->LoadOrCreateNew<FundsCollectorState>([] { return std::make_shared<FundsCollectorState>(); });
        if (!state) state = std::make_shared<FundsCollectorState>();
        std::weak_ptr<bool> weak = alive;
        // The lambda reads the member at the time of the call, so it gives the current record, or
        // null once the collector is gone. The token is kept so that Unload can take the producer
        // back.
        producerToken = storage->RegisterState<FundsCollectorState>(
            [this, weak] { return weak.expired() ? std::shared_ptr<FundsCollectorState>() : state; });
    }
    // Saved numbers into their ranges: the count of starts and the uncredited value are never negative.
    constexpr std::string_view record = FundsCollectorState::kTypeName;
    state->counter = vantor::core::CheckSavedRange(record, "counter", state->counter, 0, std::numeric_limits<int>::max());
    // A saved -5, for example, is reported and becomes 0, so the test further down does not
    // publish it.
    if (state->uncommitted < BigNumber(0)) {
        vantor::core::WarnUnsoundSavedValue(record, "uncommitted", state->uncommitted.ToDecimalString(), "0");
        state->uncommitted = BigNumber(0);
    }
    // What was collected and not credited before the process ended waits for the next begin.
    if (state->uncommitted > BigNumber(0)) collectedFunds.SetValue(state->uncommitted);

    // A config set beforehand wins over the module's own. The last resort is a default one, whose
    // event links are null, so no listener is attached.
    if (!config) config = GetModuleConfig<FundsCollectorConfig>();
    if (!config) config = std::make_shared<FundsCollectorConfig>();
    // Unload builds the same key to remove these listeners, so both places must keep using this
    // object and 0.
    const platform::ListenerKey key{this, 0};
    if (config->startCollectingEvent && !config->startCollectingEvent->IsEmpty())
        config->startCollectingEvent->AddListener({key, [this] { StartCollecting(); }});
    if (config->finishCollectingEvent && !config->finishCollectingEvent->IsEmpty())
        config->finishCollectingEvent->AddListener({key, [this] { AddCollectedFunds(); }});
    return Module::GetInitPromise();
}

void FundsCollector::Unload() {
    const platform::ListenerKey key{this, 0};
    if (config) {
        if (config->startCollectingEvent) config->startCollectingEvent->RemoveListener({key, nullptr});
        if (config->finishCollectingEvent) config->finishCollectingEvent->RemoveListener({key, nullptr});
    }
    // Zero means that nothing is registered; resetting the token lets a second Unload pass by
    // without removing it again.
    if (producerToken != 0) {
        if (vantor::core::ISaveStorage* storage = hypercasual::ShellLookups::Storage())
            storage->RemoveOnBeforeSave(producerToken);
        producerToken = 0;
    }
    Module::Unload();
}

// Null when there is no config or no link in it; the payout paths test for that and keep the
// amount.
std::shared_ptr<core::IFundsSource> FundsCollector::FundsSource() {
    if (!config || !config->funds) return nullptr;
    return config->funds->Value();
}

void FundsCollector::SetCollected(BigNumber value) {
    // The record is written first because the next line moves from value, and so that a reader of
    // the observable value finds the record already equal.
    state->uncommitted = value;
    collectedFunds.SetValue(std::move(value));
}

// Whatever is still uncredited is dropped here, from the record too, so it has to be credited or
// taken before this call. The event comes last, when the amount is zero and both flags are clear.
void FundsCollector::StartCollecting() {
    multiplied = false;
    added = false;
    state->counter = platform::SaturatingAdd(state->counter, 1);
    SetCollected(BigNumber(0));
    onStartedCollecting.Raise();
}

// With 30 collected, Collect(20) gives 50, while Collect(-5) logs an error and leaves 30.
void FundsCollector::Collect(const BigNumber& amount) {
    BigNumber taken = amount;
    if (taken < BigNumber(0)) {
        platform::Log::Error("Cannot collect negative amount");
        taken = BigNumber(0);
    }
    SetCollected(collectedFunds.Value() + taken);
}

bool FundsCollector::CanMultiply() const {
    if (multiplied) return false;
    // With a value of 3 the starts 3, 6 and 9 offer the multiply and 1, 2, 4 and 5 do not. Values
    // below 2 offer it on every start, which also keeps zero out of the modulo.
    const int every = config ? config->showMultiplyButtonEveryLevel : 1;
    if (every < 2) return true;
    return state->counter % every == 0;
}

void FundsCollector::AddCollectedFunds() {
    if (multiplied || added || collectedFunds.Value() == BigNumber(0)) return;
    const BigNumber amount = collectedFunds.Value();
    if (auto source = FundsSource()) {
        source->Add(amount);
    } else {
        platform::Log::Error("FundsCollector has no funds source to credit");
        // Leaving before the amount is cleared and the flag set keeps the funds for a later try.
        return;
    }
    SetCollected(BigNumber(0));
    added = true;
}

// Credits no source: the caller now owns the returned amount. Setting added, even for a zero
// amount, stops the finish event from crediting in this round.
BigNumber FundsCollector::TakeCollectedFunds() {
    const BigNumber amount = collectedFunds.Value();
    SetCollected(BigNumber(0));
    added = true;
    return amount;
}

// The promise answers with true or false and is not rejected here: no funds, no ads service, an
// unwatched or failed ad and a missing source all give false.
IPromisePtr<bool> FundsCollector::MultiplyCollectedFunds(platform::Vector3 sourcePos) {
    auto result = Promise<bool>::Create();
    if (!(collectedFunds.Value() > BigNumber(0))) {
        result->Resolve(false);
        return result;
    }
    auto ads = hypercasual::ShellLookups::Ads();
    if (!ads) {
        result->Resolve(false);
        return result;
    }
    std::weak_ptr<bool> weak = alive;
    auto settle = [this, weak, result, sourcePos](bool watched) {
        if (weak.expired() || !watched) {
            result->Resolve(false);
            return;
        }
        auto source = FundsSource();
        if (!source) {
            platform::Log::Error("FundsCollector has no funds source to credit");
            result->Resolve(false);
            return;
        }
        // From here AddCollectedFunds and CanMultiply refuse until the next StartCollecting.
        multiplied = true;
        // The amount is read when the ad has ended, not when it was asked for. With 50 collected
        // and a multiplier of 2 it is 100.
        const BigNumber amount = collectedFunds.Value() * Multiplier();
        // With the emitter on, nothing is added to the source here; source and multiplied amount
        // are passed to the flight starter instead.
        if (config && config->useFundsEmitter && startFlight)
            startFlight(source, amount, sourcePos);
        else
            source->Add(amount);
        // Cleared before the promise and the event go out, so their listeners see zero collected.
        SetCollected(BigNumber(0));
        result->Resolve(true);
        onFundsMultiplied.Raise();
    };
    auto ad = ads->ShowRewardedAd(std::string("multiply_funds"), false);
    ad->Done(settle);
    ad->Catch([result](const std::exception_ptr&) { result->Resolve(false); });
    return result;
}

void FundsCollector::Describe(platform::json::RecordBuilder<FundsCollector>& record) {
    record.Base<vantor::core::Module>()
        .Interface<qorvane::core::IFundsCollector>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(fundscollector::FundsCollectorConfig::kTypeName))
        .Type()
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& config) {
                return std::make_shared<fundscollector::FundsCollector>(config);
            });
}

}  // namespace qorvane::fundscollector
