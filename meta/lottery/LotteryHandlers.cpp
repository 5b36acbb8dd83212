/*
 * Runs the lottery calls against the backend and keeps the last server answers for the synchronous
 * getters. Each call makes a promise, sends a cloud function and settles the promise in the
 * answer's callback, after checking the transport code and, where the record has one, the
 * function's own code. Instant lotteries live in a buffer filled by FetchLotteries and patched by
 * enrolments; the raffle lives in one snapshot replaced through Store, which also anchors the
 * server clock. Callbacks hold a weak reference to the handler's alive flag and test it before
 * they touch a member. The raffle getters mean little until FetchLotteryData has stored a first
 * answer.
 */
#include "meta/lottery/LotteryHandlers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "kernel/timer/ITimer.h"
#include "meta/wallet/IWalletManager.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/json/Json.h"
#include "services/backend/ICloudScriptManager.h"

namespace qorvane::lotterysdk {

using vantor::core::CloudScriptResponseCode;
using vantor::core::Duration;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::PromisePtr;
using vantor::core::Promise;
using namespace models;

namespace {

// The function's own verdict, tested only after the transport code is OK; an answer can arrive
// well and still be a refusal.
constexpr int kSuccessCode = 200;

std::string CodeName(CloudScriptResponseCode code) { return std::string(vantor::core::EnumName(code)); }

}  // namespace

// A null config is replaced by a default one, so the methods read config without a check. Scripts
// and wallet may stay null and are tested where they are used.
LotteryHandler::LotteryHandler(std::shared_ptr<vantor::core::ICloudScriptManager> scriptsModule,
                               std::shared_ptr<wallet::IWalletManager> walletModule,
                               std::shared_ptr<configs::LotteryConfig> cfg, LotteryClock clockSources)
    : scripts(std::move(scriptsModule)),
      wallet(std::move(walletModule)),
      config(cfg ? std::move(cfg) : std::make_shared<configs::LotteryConfig>()),
      clock(std::move(clockSources)) {
    if (!clock.now) clock.now = [] { return std::int64_t{0}; };
    if (!clock.realtime) clock.realtime = [] { return 0.0; };
}

void LotteryHandler::ApplyWallet(const std::optional<wallet::Wallet>& answer) const {
    if (!wallet) return;
    // An answer without a wallet leaves the balance to a fresh read rather than guessing it.
    if (answer)
        wallet->ForceRefresh(answer->glimmetCredits);
    else
        wallet->Refresh();
}

// ---- instant lotteries ----

platform::Event<const InstantLotteryState&>& InstantLotteryHandler::OnInstantLotteryChanged() {
    // Built on the first call and kept until the program ends, so a subscription does not go away
    // with the handler it was made through.
    static platform::Event<const InstantLotteryState&> event;
    return event;
}

// The promise is made once here and handed to EnrollInto, so retries settle the same promise and
// the caller sees one result. Failures arrive as a result type, not as a rejection.
IPromisePtr<LotteryResult> InstantLotteryHandler::Enroll(const std::string& id) {
    auto result = Promise<LotteryResult>::Create();
    EnrollInto(id, result);
    return result;
}

void InstantLotteryHandler::EnrollInto(const std::string& id, const PromisePtr<LotteryResult>& out) {
    auto* promise = out.get();
    if (!scripts) {
        // The defaults of LotteryResult read as ConnectionError with a reward of 0.
        promise->Resolve(LotteryResult{});
        return;
    }
    scripts
        ->ExecuteCloudScript<EnrollInstantLotteryResponse>("EnrollInstantLottery", platform::json::Dom(id), true, false)
        ->Done([this, weak = std::weak_ptr<bool>(alive), id,
                out](const vantor::core::CloudResult<EnrollInstantLotteryResponse>& answer) {
            auto* target = out.get();
            // The alive flag dies with the handler, so an expired reference means `this` is gone.
            // The test must stay ahead of every member access below.
            if (weak.expired()) {
                target->Resolve(LotteryResult{});
                return;
            }
            LotteryResult result;
            switch (answer.code) {
                case CloudScriptResponseCode::OK: {
                    // Any answer that got through clears the retry counter, even one the function
                    // itself refused.
                    attempts = 0;
                    const EnrollInstantLotteryResponse& response = *answer.value;
                    if (response.code == kSuccessCode) {
                        result.type = LotteryResultType::Success;
                        // A draw that won nothing leaves the wallet untouched, with neither a new
                        // balance nor a refresh.
                        if (response.reward > 0) ApplyWallet(response.wallet);
                        result.rewardAmount = response.reward;
                        // The affected lotteries go first and the enrolled one last, so its own
                        // state wins if it is in both. The change events are raised before the
                        // promise resolves, so a continuation finds the buffer already updated.
                        for (const auto& affected : response.affectedLotteries) UpdateLottery(affected);
                        UpdateLottery(response.state);
                    } else {
                        result.type = LotteryResultType::InvalidRequest;
                    }
                    // Logged whatever the code, so a successful answer that carries an error text
                    // is reported too.
                    if (!response.error.empty())
                        platform::Log::Error("Enroll Instant Lottery with id '" + id + "': " + response.error);
                    target->Resolve(result);
                    return;
                }
                // Being offline or logged out is reported at once; only unexpected codes are
                // retried.
                case CloudScriptResponseCode::NotLoggedIn:
                case CloudScriptResponseCode::NoInternet:
                    attempts = 0;
                    target->Resolve(LotteryResult{LotteryResultType::ConnectionError, 0});
                    return;
                default:
                    // Counting from 0, the first failure makes it 1 and the second 2, each sending
                    // the call again; the third failure ends in UnknownError. That is three calls
                    // at most.
                    if (attempts < 2) {
                        ++attempts;
                        EnrollInto(id, out);
                        return;
                    }
                    target->Resolve(LotteryResult{LotteryResultType::UnknownError, 0});
                    return;
            }
        });
}

// The pointer leads into the buffer, so use it at once: the next FetchLotteries answer replaces
// the elements.
const InstantLotteryState* InstantLotteryHandler::Find(const std::string& id) const {
    for (const auto& state : instantLotteriesBuffer)
        if (state.id == id) return &state;
    return nullptr;
}

// Measured against the device's clock, unlike the raffle, which follows the server's. An unlock at
// 1000 with the device at 940 gives 60 seconds; an unknown id gives zero.
Duration InstantLotteryHandler::GetLotteryCooldown(const std::string& id) const {
    const InstantLotteryState* state = Find(id);
    if (!state) return Duration{};
    return Duration::FromTicks(state->GetCooldown(clock.now()) * Duration::TicksPerSecond);
}

bool InstantLotteryHandler::IsOnCooldown(const std::string& id) const {
    return Find(id) && GetLotteryCooldown(id).Ticks() > 0;
}

// An unknown lottery has no attempts. A known state without a config also gives 0 but is logged,
// since server and config then disagree. The difference is not clamped at zero.
int InstantLotteryHandler::GetLotteryAttemptsLeft(const std::string& id) const {
    const InstantLotteryState* state = Find(id);
    if (!state) return 0;
    const configs::InstantLotteryConfig* lottery = GetConfig(id);
    if (!lottery) {
        platform::Log::Error("InstantLotteryConfig with id '" + id + "' not found!");
        return 0;
    }
    return lottery->maximumAttempts - state->attemptsMade;
}

const configs::InstantLotteryConfig* InstantLotteryHandler::GetConfig(const std::string& id) const {
    for (const auto& lottery : config->instantLotteries)
        if (lottery.id == id) return &lottery;
    return nullptr;
}

// The promise resolves even when the call fails, then with the list held before, so a caller
// cannot tell old data from new. After a reload it resolves with an empty list.
IPromisePtr<std::vector<InstantLotteryState>> InstantLotteryHandler::FetchLotteries() {
    auto result = Promise<std::vector<InstantLotteryState>>::Create();
    if (!scripts) {
        result->Resolve(instantLotteriesBuffer);
        return result;
    }
    scripts->ExecuteCloudScript<InstantLotteryData>("GetInstantLotteries", platform::json::Dom(), false, false)
        ->Done([this, weak = std::weak_ptr<bool>(alive),
                result](const vantor::core::CloudResult<InstantLotteryData>& answer) {
            if (weak.expired()) {
                result->Resolve({});
                return;
            }
            // Replaces the whole list: ids missing from the answer disappear, and no change event
            // is raised.
            if (answer.code == CloudScriptResponseCode::OK) instantLotteriesBuffer = answer.value->instantLotteries;
            result->Resolve(instantLotteriesBuffer);
        });
    return result;
}

// Writes progress on every path, so callers can draw it without looking at the return value. A
// counter of 3 with a target of 5 gives {3, 5} and locked; a counter of 7 is capped to {5, 5} and
// unlocked. Unknown ids and lotteries without an active condition give {1, 1}, a full bar.
bool InstantLotteryHandler::IsLocked(const std::string& id, std::pair<int, int>& progress) const {
    progress = {1, 1};
    const InstantLotteryState* state = Find(id);
    if (!state) return false;
    // A server state without a config of ours has no condition to meet.
    const configs::InstantLotteryConfig* lottery = GetConfig(id);
    if (!lottery || !lottery->condition.IsActive()) return false;
    const int target = lottery->condition.targetAmount;
    if (state->conditionCounter < target) {
        progress = {state->conditionCounter, target};
        return true;
    }
    progress = {target, target};
    return false;
}

// Only overwrites an entry already held; an id not in the buffer is dropped without an event, so
// the list has to be fetched first. The event comes after the write, so a listener that queries
// the handler sees the new state.
void InstantLotteryHandler::UpdateLottery(const InstantLotteryState& state) {
    for (auto& held : instantLotteriesBuffer) {
        if (held.id != state.id) continue;
        held = state;
        OnInstantLotteryChanged().Raise(state);
        return;
    }
}

// ---- the daily raffle ----

std::string_view EnumName(DailyLotteryState state) {
    switch (state) {
        case DailyLotteryState::AcceptingTickets: return "AcceptingTickets";
        case DailyLotteryState::WaitingForRaffleResults: return "WaitingForRaffleResults";
        case DailyLotteryState::ReadyToClaimReward: return "ReadyToClaimReward";
    }
    // Reached only by a value outside the enum, such as one cast from a bad number.
    return "";
}

std::int64_t DailyLotteryHandler::Now() const {
    if (!data) return 0;
    return data->now + static_cast<std::int64_t>(std::trunc(clock.realtime() - secondsSinceLastServerTimeReceived));
}

// Zero without data is relied on elsewhere: it makes CanEnroll false and lets the first
// FetchLotteryData through.
std::int64_t DailyLotteryHandler::SecondsTillNextRaffle() const {
    if (!data) return 0;
    return data->nextRaffleTimestamp - Now();
}

Duration DailyLotteryHandler::GetTimeTillNextRaffle() const {
    return Duration::FromTicks(SecondsTillNextRaffle() * Duration::TicksPerSecond);
}

// Entry closes a minute before the draw: 61 seconds left is still open, 60 is not. RegisterTicket
// does not ask this itself, so callers must.
bool DailyLotteryHandler::CanEnroll() const { return SecondsTillNextRaffle() > 60; }

// Without the data test, the zero returned for missing data would read as an ended raffle.
bool DailyLotteryHandler::IsCurrentRaffleEnded() const { return data && SecondsTillNextRaffle() <= 0; }

// The ready reward is tested before the ticket count; the other way round, a player with all 5 of
// 5 tickets would stay in WaitingForRaffleResults after the draw. A ready reward counts only once
// the raffle time has passed, and without tickets the state is AcceptingTickets whatever the time.
DailyLotteryState DailyLotteryHandler::State() const {
    if (!data || data->tickets.empty()) return DailyLotteryState::AcceptingTickets;
    if (IsCurrentRaffleEnded() && data->rewardIsReady) return DailyLotteryState::ReadyToClaimReward;
    if (static_cast<int>(data->tickets.size()) >= config->dailyLottery.maximumTicketsPerRaffle)
        return DailyLotteryState::WaitingForRaffleResults;
    return DailyLotteryState::AcceptingTickets;
}

// Without data the player is taken to hold no tickets, so the full maximum is returned.
int DailyLotteryHandler::GetAvailableTicketAmountLeft() const {
    const int held = data ? static_cast<int>(data->tickets.size()) : 0;
    return config->dailyLottery.maximumTicketsPerRaffle - held;
}

// The static empty list gives the returned reference something to refer to when there is no data.
// Otherwise it refers into the snapshot, whose contents change with the next Store.
const std::vector<Ticket>& DailyLotteryHandler::GetCurrentTickets() const {
    static const std::vector<Ticket> none;
    if (!data) {
        platform::Log::Error("Do FetchLotterySummary first, no data available");
        return none;
    }
    return data->tickets;
}

const std::vector<DailyRaffleHistory>& DailyLotteryHandler::GetHistory() const {
    static const std::vector<DailyRaffleHistory> none;
    // Both branches are const lvalues of the same type, so this binds to the held list and makes
    // no temporary copy.
    return data ? data->raffleHistory : none;
}

// Returns a copy, which stays valid after the next Store. The list runs oldest first, so the last
// entry is the newest raffle.
std::optional<DailyRaffleHistory> DailyLotteryHandler::GetLastRaffle() const {
    if (!data || data->raffleHistory.empty()) return std::nullopt;
    return data->raffleHistory.back();
}

// The clock reading and the snapshot belong together, because Now() adds the time passed since
// this reading to the snapshot's `now`. Replacing data without a new reading would count the time
// before the answer twice. No event is raised here; callers that want one raise it afterwards.
void DailyLotteryHandler::Store(const DailyLotteryData& answer) {
    secondsSinceLastServerTimeReceived = clock.realtime();
    data = answer;
}

// The added second matters because FetchLotteryData refuses while any time is left. With 88
// seconds to go the wait is 89; at 5 seconds past, -4 is raised to 1.
void DailyLotteryHandler::RefetchAfterRaffle() {
    if (!clock.timer) return;
    // A raffle time already past would give a wait of zero or less: ask at most once a second.
    const double wait = std::max<double>(1.0, static_cast<double>(SecondsTillNextRaffle() + 1));
    // The wait can outlast the handler, so the alive flag is tested before fetching.
    clock.timer->WaitForUnscaled(static_cast<float>(wait))->Done([this, weak = std::weak_ptr<bool>(alive)] {
        if (!weak.expired()) FetchLotteryData();
    });
}

IPromisePtr<> DailyLotteryHandler::FetchLotteryData() {
    const std::int64_t left = SecondsTillNextRaffle();
    // While the held raffle is still ahead nothing is sent and the promise resolves at once, so a
    // resolved promise does not prove that new data came. Missing data gives 0 and passes.
    if (left > 0) {
        platform::Log::Info("cannot fetch lottery data..." + std::to_string(left));
        return Promise<>::Resolved();
    }
    platform::Log::Info("Fetching lottery data...");
    auto result = Promise<>::Create();
    if (!scripts) {
        result->Reject(
            platform::MakeError<platform::InvalidOperationException>(CodeName(CloudScriptResponseCode::NotLoggedIn)));
        return result;
    }
    scripts->ExecuteCloudScript<DailyLotteryData>("GetDailyLotteryData", platform::json::Dom(), false, false)
        ->Done([this, weak = std::weak_ptr<bool>(alive),
                result](const vantor::core::CloudResult<DailyLotteryData>& answer) {
            if (weak.expired()) {
                result->Reject(platform::MakeError<platform::InvalidOperationException>("The lottery was reloaded"));
                return;
            }
            // DailyLotteryData has no code of its own, so the transport code is the only check.
            if (answer.code != CloudScriptResponseCode::OK) {
                result->Reject(platform::MakeError<platform::InvalidOperationException>(CodeName(answer.code)));
                return;
            }
            // Stored before resolving, so continuations read the new snapshot.
            Store(*answer.value);
            result->Resolve();
            // A continuation run by Resolve may replace the handler, hence the second test. A
            // reward waiting to be claimed stops the refetching, and ClaimReward starts it again.
            // If the raffle is due but its reward is not ready, the past timestamp leads to
            // another fetch after about a second.
            if (!weak.expired() && !data->rewardIsReady) RefetchAfterRaffle();
        });
    return result;
}

// The promise resolves with a code in every case and never rejects. The ticket is sent with id 0
// and the numbers as given; neither their count nor their range is checked here.
IPromisePtr<CloudScriptResponseCode> DailyLotteryHandler::RegisterTicket(std::vector<int> numbers) {
    auto result = Promise<CloudScriptResponseCode>::Create();
    if (!scripts) {
        result->Resolve(CloudScriptResponseCode::NotLoggedIn);
        return result;
    }
    Ticket ticket;
    ticket.numbers = std::move(numbers);
    scripts
        ->ExecuteCloudScript<RegisterTicketResponse>("RegisterDailyLottery", platform::json::ToPlainJson(ticket), true,
                                                     false)
        ->Done([this, weak = std::weak_ptr<bool>(alive),
                result](const vantor::core::CloudResult<RegisterTicketResponse>& answer) {
            if (answer.code != CloudScriptResponseCode::OK) {
                platform::Log::Error(CodeName(answer.code));
                result->Resolve(answer.code);
                return;
            }
            // The function's refusal is folded into BadRequest; its reason reaches only the log.
            if (answer.value->code != kSuccessCode) {
                platform::Log::Error(answer.value->error);
                result->Resolve(CloudScriptResponseCode::BadRequest);
                return;
            }
            // By now the server has accepted the ticket, so a replaced handler skips only the
            // local update and the caller still gets OK. The event is raised even if the answer
            // brought no new data.
            if (!weak.expired()) {
                if (answer.value->data) Store(*answer.value->data);
                onDataUpdated.Raise();
            }
            result->Resolve(CloudScriptResponseCode::OK);
        });
    return result;
}

IPromisePtr<DailyRaffleResult> DailyLotteryHandler::ClaimReward() {
    auto result = Promise<DailyRaffleResult>::Create();
    if (!scripts) {
        result->Reject(
            platform::MakeError<platform::InvalidOperationException>(CodeName(CloudScriptResponseCode::NotLoggedIn)));
        return result;
    }
    scripts
        ->ExecuteCloudScript<DailyLotteryRewardResponse>("ClaimDailyLotteryReward", platform::json::Dom(), true, false)
        ->Done([this, weak = std::weak_ptr<bool>(alive),
                result](const vantor::core::CloudResult<DailyLotteryRewardResponse>& answer) {
            if (answer.code != CloudScriptResponseCode::OK) {
                result->Reject(platform::MakeError<platform::InvalidOperationException>(CodeName(answer.code)));
                return;
            }
            const DailyLotteryRewardResponse& response = *answer.value;
            if (response.code != kSuccessCode) {
                result->Reject(platform::MakeError<platform::InvalidOperationException>(response.error));
                return;
            }
            // Tested after both codes, so a real failure is reported with its own reason rather
            // than as a reload.
            if (weak.expired()) {
                result->Reject(platform::MakeError<platform::InvalidOperationException>("The lottery was reloaded"));
                return;
            }
            ApplyWallet(response.wallet);
            DailyRaffleResult raffle;
            // An answer without its raffle reads as no numbers at time 0.
            if (response.raffle) {
                raffle.ActualNumbers = response.raffle->numbers;
                raffle.UnixTimestamp = response.raffle->timestamp;
            }
            raffle.PlayerTickets = response.ticketsResults;
            raffle.TotalReward = response.totalReward;
            // An answer without data keeps the old snapshot. The wallet and the snapshot are both
            // updated before the event and the promise, so listeners and continuations see the
            // state after the claim.
            if (response.data) Store(*response.data);
            onDataUpdated.Raise();
            result->Resolve(raffle);
            // Unlike after a fetch, the wait starts whatever rewardIsReady says. The handler is
            // tested again because the event and the promise have just run other code.
            if (!weak.expired()) RefetchAfterRaffle();
        });
    return result;
}

// ---- slot machine ----

IPromisePtr<SlotMachineHandler::SlotMachineResult> SlotMachineHandler::Spin(int betAmount) {
    auto result = Promise<SlotMachineResult>::Create();
    const int credits = wallet ? wallet->Credits().Value() : 0;
    // With 100 credits a bet of 100 passes, while 101 and 0 are refused without a call. No wallet
    // counts as 0 credits, so every bet is refused. Each refusal resolves with success false.
    if (betAmount <= 0 || betAmount > credits || !scripts) {
        result->Resolve(SlotMachineResult{});
        return result;
    }
    platform::json::Dom args = platform::json::Dom::object();
    args["bet"] = betAmount;
    scripts->ExecuteCloudScript<SlotMachineResponse>("RollSlotMachine", std::move(args), true, false)
        ->Done([this, weak = std::weak_ptr<bool>(alive),
                result](const vantor::core::CloudResult<SlotMachineResponse>& answer) {
            // The order matters: the value is read only once the transport code is OK.
            if (answer.code != CloudScriptResponseCode::OK || answer.value->code != kSuccessCode) {
                result->Resolve(SlotMachineResult{});
                return;
            }
            // Only the wallet update needs the handler. The roll is reported from the answer
            // alone, so the caller learns the outcome even after a reload.
            if (!weak.expired()) ApplyWallet(answer.value->wallet);
            result->Resolve(SlotMachineResult{true, answer.value->multiplier, answer.value->reward});
        });
    return result;
}

}  // namespace qorvane::lotterysdk
