/*
 * Brings the lottery module up and hands out its three handlers. GetInitPromise collects the
 * services and the config, then Load chains the config download, the making of the handlers and
 * the first fetches onto one promise. HandleReInitialization runs the same Load with a new promise
 * for each reconnect and reports the outcome through signals. Callbacks hold a weak pointer to
 * alive_ beside the raw this, and return early once the module is destroyed.
 */
#include "meta/lottery/Lottery.h"

#include <utility>

#include "kernel/app/IApp.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "meta/wallet/IWalletManager.h"
#include "platform/base/Errors.h"
#include "platform/runtime/Time.h"
#include "services/backend/ICloudConfigManager.h"
#include "services/backend/ICloudScriptManager.h"
#include "ui/standard/ReconnectWindow.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::lotterysdk {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::PromisePtr;
using vantor::core::Promise;
using vantor::core::ReInitializationResult;

namespace {
constexpr std::string_view kNotInitialized = "Lottery is not initialized. Call Lottery.Init().Done(() => {}) first!";
}

// The exception is built once here and rethrown by each accessor call that comes too early.
Lottery::Lottery()
    : notInitializedException(platform::MakeError<platform::InvalidOperationException>(std::string(kNotInitialized))) {}

Lottery::Lottery(std::shared_ptr<vantor::core::ModuleConfigLink> link)
    : Module(std::move(link)),
      notInitializedException(platform::MakeError<platform::InvalidOperationException>(std::string(kNotInitialized))) {}

bool Lottery::EnableDebugLog() const { return config_ && config_->enableDebugLog; }

IPromisePtr<> Lottery::GetInitPromise() {
    auto init = Promise<>::Create();
    // Without an app the services stay null, and Load then goes on with the local config.
    if (app) {
        cloudConfig = app->GetModule<vantor::core::ICloudConfigManager>();
        scripts = app->GetModule<vantor::core::ICloudScriptManager>();
        wallet = app->GetModule<wallet::IWalletManager>();
    }
    config_ = GetModuleConfig<configs::LotteryConfig>();
    // Load and its callbacks read config_ without a null check, so a default one stands in when
    // none is linked.
    if (!config_) config_ = std::make_shared<configs::LotteryConfig>();
    Load(init);
    return init;
}

void Lottery::Load(PromisePtr<> init) {
    // Several stages share this handler; the state check keeps a late failure from rejecting a
    // promise that is already settled.
    auto fail = [init](const std::exception_ptr& e) {
        if (init->CurrentState() == vantor::core::PromiseState::Pending) init->Reject(e);
    };
    auto configLoaded = cloudConfig ? cloudConfig->LoadConfig(config_) : Promise<>::Resolved();
    configLoaded
        ->Done([this, weak = std::weak_ptr<bool>(alive_), init, fail] {
            if (weak.expired()) return;
            try {
                // The clock asks the app for the time at each call and gives 0 without an app or
                // clock. The realtime source is copied here, so a later SetRealtime reaches only
                // the handlers made by the next Load.
                LotteryClock clock;
                vantor::core::IApp* owner = app;
                clock.now = [owner]() -> std::int64_t {
                    auto* c = owner ? owner->Clock() : nullptr;
                    return c ? c->Now().Value() : 0;
                };
                clock.realtime = realtime_ ? realtime_ : [] { return platform::Time::realtimeSinceStartupAsDouble(); };
                clock.timer = owner ? owner->Timer() : nullptr;
                instantLotteries = std::make_shared<InstantLotteryHandler>(scripts, wallet, config_, clock);
                daily = std::make_shared<DailyLotteryHandler>(scripts, wallet, config_, clock);
                slotMachine = std::make_shared<SlotMachineHandler>(scripts, wallet, config_, clock);
            } catch (...) {
                fail(std::current_exception());
                return;
            }
            instantLotteries->FetchLotteries()->Done(
                [this, weak, init, fail](const std::vector<models::InstantLotteryState>&) {
                    if (weak.expired()) return;
                    // The daily handler exists even when the raffle is disabled; only its first
                    // fetch is skipped.
                    if (!config_->dailyLottery.enabled) {
                        init->Resolve();
                        return;
                    }
                    daily->FetchLotteryData()->Done([init] { init->Resolve(); }).Catch(fail);
                });
        })
        .Catch(fail);
}

std::shared_ptr<vantor::core::Signal<ReInitializationResult>> Lottery::HandleReInitialization() {
    auto signal = std::make_shared<vantor::core::Signal<bool>>();
    // May run more than once: each run makes its own promise but fires the same two signals. A
    // failed try followed by a good one gives false and Failed, then true and Success.
    auto reconnect = [this, weak = std::weak_ptr<bool>(alive_), signal] {
        if (weak.expired()) return;
        auto next = Promise<>::Create();
        initPromise = next;
        // Attached before Load starts, so an outcome reached inside Load itself is reported too.
        // The window's signal fires before the App's.
        next->Done([signal, result = reInit] {
                signal->Fire(true);
                result->Fire(ReInitializationResult::Success);
            })
            .Catch([signal, result = reInit](const std::exception_ptr&) {
                signal->Fire(false);
                result->Fire(ReInitializationResult::Failed);
            });
        Load(next);
    };
    if (presenter_) {
        presenter_(signal, reconnect);
    } else {
        auto* windows = app ? app->Windows() : nullptr;
        vantor::utils::ui::ReconnectWindow::Show(signal, reconnect, windows);
    }
    return reInit;
}

// Testing one handler stands for all three, because Load makes them together before init can
// resolve.
void Lottery::CheckInitialized() const {
    if (!Initialized() || !instantLotteries) std::rethrow_exception(notInitializedException);
}

// A reconnect replaces the handlers, so callers should ask again instead of keeping the reference.
InstantLotteryHandler& Lottery::Instant() {
    CheckInitialized();
    return *instantLotteries;
}

DailyLotteryHandler& Lottery::Daily() {
    CheckInitialized();
    return *daily;
}

SlotMachineHandler& Lottery::SlotMachine() {
    CheckInitialized();
    return *slotMachine;
}

}  // namespace qorvane::lotterysdk
