// The lottery client against the embedded reference server: enrolment codes and retries, the
// lottery queries, the slot machine, the daily raffle's clock and re-fetch, init and reconnect.
#include <gtest/gtest.h>

#include "LotteryFixture.h"
#include "assets/helpers/ExtensionMethods.h"

using namespace lotterytest;
using lot::models::InstantLotteryState;
using lot::models::LotteryResult;
using lot::models::LotteryResultType;
using vantor::core::CloudScriptResponseCode;
namespace calls = platform::sdk::backend::calls;

namespace {

// Shapes one lottery state the way the tests' scripted answers carry it. `unlock` is an absolute
// Unix second, not a duration, so a test of a running cooldown passes now plus the remaining
// seconds; 0 lies in the past and means no cooldown.
sdk::Json State(const std::string& id, int attempts, std::int64_t unlock, int counter = 0) {
    return sdk::Json{
        {"attemptsMade", attempts}, {"unlockTimestamp", unlock}, {"id", id}, {"conditionCounter", counter}};
}

// Enrols in the wheel and pumps six frames so the whole exchange, retries included, can settle.
// `result` is a local that the callback writes to through a raw pointer, so the promise has to
// resolve before this returns. If it does not, the check fails and the AdFailure/-1 fallback makes
// the caller's own comparison fail too, instead of reading an empty optional.
LotteryResult Enroll(LotteryFixture& f) {
    Captured<LotteryResult> result;
    result.Take(f.lottery->Instant().Enroll("fortune_wheel"));
    f.Frames(6);
    EXPECT_TRUE(result.value.has_value());
    return result.value.value_or(LotteryResult{LotteryResultType::AdFailure, -1});
}

}  // namespace

// Walks the plain start: the promise resolves once config, states and raffle data are in. A player
// without any enrolment has all the configured attempts, 5 - 0 = 5, and the raffle data is asked
// for exactly once.
TEST(Lottery, InitReadsTitleDataFetchesStatesAndDailyData) {
    LotteryFixture f;
    f.StartLottery();
    ASSERT_EQ(f.lotteryInit->CurrentState(), vantor::core::PromiseState::Resolved);
    const auto& config = *f.lottery->Config();
    ASSERT_EQ(config.instantLotteries.size(), 2u);
    EXPECT_EQ(config.instantLotteries[0].maximumAttempts, 5);
    EXPECT_EQ(config.instantLotteries[1].condition.type, "levels");
    EXPECT_EQ(f.lottery->Instant().GetLotteries().size(), 2u);
    EXPECT_EQ(f.lottery->Instant().GetLotteryAttemptsLeft("fortune_wheel"), 5);
    ASSERT_TRUE(f.lottery->Daily().Data().has_value());
    EXPECT_EQ(f.lottery->Daily().State(), lot::DailyLotteryState::AcceptingTickets);
    EXPECT_EQ(f.Calls("GetDailyLotteryData"), 1u);
}

// A raffle fetch that fails rejects the whole init, and the handlers then stay out of reach even
// though the instant lotteries were not the part that failed.
TEST(Lottery, HandlersThrowUntilInitialised) {
    LotteryFixture f;
    f.Client().AddFault("GetDailyLotteryData", {.failCode = 1123});
    f.StartLottery();
    ASSERT_EQ(f.lotteryInit->CurrentState(), vantor::core::PromiseState::Rejected);
    std::string message;
    // The promise is already rejected here, and the message is checked on the next line without a
    // frame between, so Catch has to call back at once on a settled promise.
    f.lotteryInit->Catch([&](const std::exception_ptr& e) { message = MessageOf(e); });
    EXPECT_EQ(message, "NoInternet");
    try {
        f.lottery->Instant();
        // Reached when the accessor returns normally; without it the try block would pass silently
        // and the message would never be compared.
        ADD_FAILURE() << "no throw";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Lottery is not initialized. Call Lottery.Init().Done(() => {}) first!");
    }
    EXPECT_THROW(f.lottery->SlotMachine(), std::exception);
}

TEST(Lottery, ReconnectLoadsAgainWithNewHandlersAndKeepsTheSharedEvent) {
    LotteryFixture f;
    // Two uses cover the load in StartLottery and the first reconnect, so the second reconnect is
    // the first load to get real raffle data.
    f.Client().AddFault("GetDailyLotteryData", {.failCode = 1123, .uses = 2});
    f.StartLottery();
    ASSERT_EQ(f.lotteryInit->CurrentState(), vantor::core::PromiseState::Rejected);

    std::shared_ptr<vantor::core::Signal<bool>> shown;
    std::function<void()> reconnect;
    // The presenter has to be set before HandleReInitialization, which hands it the window's
    // signal and the retry action during the call itself: both are asserted right after, with no
    // frame run.
    f.lottery->SetReconnectPresenter([&](auto signal, auto action) {
        shown = signal;
        reconnect = action;
    });
    auto reInit = f.lottery->HandleReInitialization();
    ASSERT_TRUE(shown && reconnect);
    // One journal for both signals, because their order matters: the window hears the outcome
    // first, then whoever waits on the re-initialization result.
    std::vector<std::string> journal;
    shown->Subscribe([&](bool ok) { journal.push_back(ok ? "window:true" : "window:false"); });
    reInit->Subscribe([&](vantor::core::ReInitializationResult r) {
        journal.push_back("reInit:" + std::string(vantor::core::EnumName(r)));
    });

    reconnect();  // the second failure
    f.Frames(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"window:false", "reInit:Failed"}));
    EXPECT_THROW(f.lottery->Instant(), std::exception);

    // Reset prepares both signals for a second outcome and keeps their subscribers: the next round
    // is journaled without subscribing again.
    shown->Reset();
    reInit->Reset();
    journal.clear();
    reconnect();
    f.Frames(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"window:true", "reInit:Success"}));
    ASSERT_NO_THROW(f.lottery->Instant());
    // One fetch for the failed init, one for the failed reconnect and one for the good one: the
    // instant states are requested on each load, whether or not the raffle data arrives.
    EXPECT_EQ(f.Calls("GetInstantLotteries"), 3u);

    // The event is shared: a listener added before stays through the new handlers.
    std::vector<std::string> changed;
    // The event is reached through the class, not through a handler of this fixture, so it
    // outlives the test. The listener writes to the local `changed`, hence the Unsubscribe below;
    // left in place it would write to a dead vector when a later test changes a state.
    auto token = lot::InstantLotteryHandler::OnInstantLotteryChanged().Subscribe(
        [&](const InstantLotteryState& s) { changed.push_back(s.id); });
    EXPECT_EQ(Enroll(f).type, LotteryResultType::Success);
    lot::InstantLotteryHandler::OnInstantLotteryChanged().Unsubscribe(token);
    EXPECT_EQ(changed, (std::vector<std::string>{"fortune_wheel"}));
}

// With the raffle disabled no raffle request is sent, so init waits for the instant fetch alone
// and resolves even when that fails. The raffle handler still exists and answers with no data and
// no tickets, so callers need no special case.
TEST(Lottery, DisabledRaffleResolvesAfterTheInstantFetchWhateverItsAnswer) {
    LotteryFixture f(R"({"instantLotteries": [], "dailyLottery": {"enabled": false}})");
    f.Client().AddFault("GetInstantLotteries", {.failCode = 1123});
    f.StartLottery();
    EXPECT_EQ(f.lotteryInit->CurrentState(), vantor::core::PromiseState::Resolved);
    EXPECT_EQ(f.Calls("GetDailyLotteryData"), 0u);
    EXPECT_FALSE(f.lottery->Daily().Data().has_value());
    EXPECT_TRUE(f.lottery->Daily().GetCurrentTickets().empty());
}

// The amount is drawn by the server, so the test does not fix it. The wheel's config pairs its
// zero reward with a consolatory prize of 1 to 3, hence the check for more than zero, and the
// balance must grow by exactly the reported reward. One attempt is used: 5 - 1 = 4.
TEST(Lottery, EnrolmentAgainstTheReferenceRulesCreditsTheWallet) {
    LotteryFixture f;
    f.StartLottery();
    const int before = f.Credits();
    LotteryResult result = Enroll(f);
    ASSERT_EQ(result.type, LotteryResultType::Success);
    EXPECT_GT(result.rewardAmount, 0);
    EXPECT_EQ(f.Credits(), before + result.rewardAmount);
    EXPECT_EQ(f.lottery->Instant().GetLotteryAttemptsLeft("fortune_wheel"), 4);
    EXPECT_EQ(f.Calls("EnrollInstantLottery"), 1u);
}

TEST(Lottery, EnrolmentCodesAndRetries) {
    LotteryFixture f;
    f.StartLottery();
    auto& instant = f.lottery->Instant();
    {
        ScopedLogCapture log;
        // This answer stays registered for the rest of the test. Once a fault below has run out of
        // uses, a further call would meet it and come back as InvalidRequest, so an extra retry
        // shows in the result type as well as in the call count.
        f.Answer("EnrollInstantLottery", {{"code", 400}, {"error", "bad"}});
        EXPECT_EQ(Enroll(f).type, LotteryResultType::InvalidRequest);
        EXPECT_TRUE(log.Has("Enroll Instant Lottery with id 'fortune_wheel': bad"));
    }
    const size_t sent = f.Calls("EnrollInstantLottery");
    // An unreadable result is retried: the first call and two retries use up the three faults,
    // which gives sent + 3 calls and leaves Attempts() at 2. The counter is kept after the
    // failure, which is why the next enrolment gets no retry.
    f.Client().AddFault("EnrollInstantLottery", {.functionResult = sdk::BackendFault::Result::NotJson, .uses = 3});
    LotteryResult failed = Enroll(f);
    EXPECT_EQ(failed.type, LotteryResultType::UnknownError);
    EXPECT_EQ(f.Calls("EnrollInstantLottery"), sent + 3);
    EXPECT_EQ(instant.Attempts(), 2);

    // The retries are used up: one call only.
    f.Client().AddFault("EnrollInstantLottery", {.functionResult = sdk::BackendFault::Result::NotJson, .uses = 1});
    EXPECT_EQ(Enroll(f).type, LotteryResultType::UnknownError);
    EXPECT_EQ(f.Calls("EnrollInstantLottery"), sent + 4);

    // A connection error resets them.
    f.Client().AddFault("EnrollInstantLottery", {.failCode = 1123, .uses = 1});
    // A connection error is reported after a single call and not retried. It also puts the counter
    // back to 0, so the next enrolment has its retries again.
    EXPECT_EQ(Enroll(f).type, LotteryResultType::ConnectionError);
    EXPECT_EQ(instant.Attempts(), 0);
}

TEST(Lottery, SuccessfulEnrolmentForcesTheBalanceAndUpdatesAffectedThenOwnState) {
    LotteryFixture f;
    f.StartLottery();
    std::vector<std::string> changed;
    auto token = lot::InstantLotteryHandler::OnInstantLotteryChanged().Subscribe(
        [&](const InstantLotteryState& s) { changed.push_back(s.id + ":" + std::to_string(s.attemptsMade)); });
    // The balance becomes the answer's 125 whatever it was before; the reward of 25 is not added
    // on the client. Listeners hear of the affected lottery before the one enrolled in.
    f.Answer("EnrollInstantLottery", {{"code", 200},
                                      {"reward", 25},
                                      {"state", State("fortune_wheel", 1, 0)},
                                      {"affectedLotteries", {State("levels_lottery", 0, 0, 3)}},
                                      {"wallet", {{"glimmetCredits", 125}}}});
    LotteryResult result = Enroll(f);
    EXPECT_EQ(result.type, LotteryResultType::Success);
    EXPECT_EQ(result.rewardAmount, 25);
    EXPECT_EQ(f.Credits(), 125);
    EXPECT_EQ(changed, (std::vector<std::string>{"levels_lottery:0", "fortune_wheel:1"}));

    // Reward 0: the wallet is not touched, the states still change. An unknown id changes nothing.
    changed.clear();
    // The 999 is there to be ignored: with a reward of 0 the balance must stay at 125. The own
    // state is still taken over, so 5 - 2 = 3 attempts are left.
    f.Answer("EnrollInstantLottery", {{"code", 200},
                                      {"reward", 0},
                                      {"state", State("fortune_wheel", 2, 0)},
                                      {"affectedLotteries", {State("nope", 1, 0)}},
                                      {"wallet", {{"glimmetCredits", 999}}}});
    EXPECT_EQ(Enroll(f).rewardAmount, 0);
    EXPECT_EQ(f.Credits(), 125);
    EXPECT_EQ(changed, (std::vector<std::string>{"fortune_wheel:2"}));
    EXPECT_EQ(f.lottery->Instant().GetLotteryAttemptsLeft("fortune_wheel"), 3);

    // A prize without a wallet in the answer: the wallet is read again instead of guessed.
    const size_t reads = f.Calls("GetWallet");
    // Changes the balance on the server alone, while the client still holds 125. Ending at 40
    // proves a fresh read; adding the reward locally would give 130.
    f.Server().SetWallet(f.PlayerId(), 40, 0);
    f.Answer("EnrollInstantLottery", {{"code", 200}, {"reward", 5}, {"state", State("fortune_wheel", 3, 0)}});
    EXPECT_EQ(Enroll(f).type, LotteryResultType::Success);
    EXPECT_EQ(f.Calls("GetWallet"), reads + 1);
    EXPECT_EQ(f.Credits(), 40);
    // Needed for the same reason as in the reconnect test: the listener refers to a local and the
    // event does not end with the fixture.
    lot::InstantLotteryHandler::OnInstantLotteryChanged().Unsubscribe(token);
}

TEST(Lottery, QueriesReadTheBufferAndTheConfig) {
    LotteryFixture f;
    const std::int64_t n = f.Now();
    // The answer has to be in place before StartLottery, since init fills the buffer from it. 3725
    // s is 3600 + 120 + 5, the 01:02:05 expected below, and the counter of 4 against a target of
    // 10 is what keeps levels_lottery locked.
    f.Answer(
        "GetInstantLotteries",
        {{"instantLotteries",
          {State("fortune_wheel", 2, n + 3725), State("levels_lottery", 0, n, 4), State("server_only", 0, 0, 0)}}});
    f.StartLottery();
    auto& instant = f.lottery->Instant();
    EXPECT_EQ(instant.GetLotteryAttemptsLeft("fortune_wheel"), 3);
    EXPECT_TRUE(instant.IsOnCooldown("fortune_wheel"));
    EXPECT_EQ(vantor::core::ExtensionMethods::ToTimerString(instant.GetLotteryCooldown("fortune_wheel")), "01:02:05");
    // unlockTimestamp = now: no cooldown.
    EXPECT_EQ(instant.GetLotteryCooldown("levels_lottery").Ticks(), 0);
    EXPECT_FALSE(instant.IsOnCooldown("levels_lottery"));
    EXPECT_FALSE(instant.IsOnCooldown("missing"));

    struct Case {
        const char* id;
        bool locked;
        std::pair<int, int> progress;
    } cases[] = {
        {"levels_lottery", true, {4, 10}},
        {"fortune_wheel", false, {1, 1}},  // no condition
        {"server_only", false, {1, 1}},    // a state without a config of ours
        {"missing", false, {1, 1}},
    };
    for (const auto& c : cases) {
        // Starts from a value no case expects, so a query that returned without writing the
        // progress would be caught, also for ids that are not known.
        std::pair<int, int> progress{-1, -1};
        EXPECT_EQ(instant.IsLocked(c.id, progress), c.locked) << c.id;
        EXPECT_EQ(progress, c.progress) << c.id;
    }
    {
        // This id has a state but no config entry, so there is no maximum to subtract from: the
        // query logs the gap and returns 0 instead of throwing.
        ScopedLogCapture log;
        EXPECT_EQ(instant.GetLotteryAttemptsLeft("server_only"), 0);
        EXPECT_TRUE(log.Has("InstantLotteryConfig with id 'server_only' not found!"));
    }
    EXPECT_EQ(instant.GetLotteryAttemptsLeft("missing"), 0);

    // A failed fetch keeps the buffer.
    f.Client().AddFault("GetInstantLotteries", {.failCode = 1123, .uses = 1});
    Captured<std::vector<InstantLotteryState>> fetched;
    // The fetch resolves, not rejects, on a connection error and hands out the three states
    // already held, including the one without a config.
    fetched.Take(instant.FetchLotteries());
    f.Frames(4);
    ASSERT_TRUE(fetched.value);
    EXPECT_EQ(fetched.value->size(), 3u);
}

// Covers bets refused on the client, a real roll, a scripted roll and a refusal by the server. The
// wallet is set and refreshed before the lottery starts because the client checks a bet against
// the balance it holds.
TEST(Lottery, SlotMachine) {
    LotteryFixture f;
    f.Server().SetWallet(f.PlayerId(), 10, 0);
    f.wallet->Refresh();
    f.Frames(4);
    f.StartLottery();
    ASSERT_EQ(f.Credits(), 10);
    auto& slots = f.lottery->SlotMachine();
    using Result = lot::SlotMachineHandler::SlotMachineResult;
    // The two values sit just outside the valid range for a balance of 10: nothing staked, and one
    // credit too many. Both resolve without a frame and without a request.
    for (int bet : {0, 11}) {
        Captured<Result> result;
        result.Take(slots.Spin(bet));
        ASSERT_TRUE(result.value) << bet;  // at once
        EXPECT_FALSE(result.value->success);
        EXPECT_EQ(result.value->reward, 0);
    }
    EXPECT_EQ(f.Calls("RollSlotMachine"), 0u);

    // The reference rules: the one slot doubles the bet.
    Captured<Result> real;
    // The stake is taken and the doubled bet paid: 10 - 5 + 5 * 2 = 15.
    real.Take(slots.Spin(5));
    f.Frames(4);
    ASSERT_TRUE(real.value);
    EXPECT_TRUE(real.value->success);
    EXPECT_EQ(real.value->reward, 10);
    EXPECT_FLOAT_EQ(real.value->multiplier, 2);
    EXPECT_EQ(f.Credits(), 15);

    // The numbers deliberately do not add up: 15 - 5 + 7 would be 17. Ending at 12 shows that the
    // balance is taken from the answer and not worked out on the client.
    f.Answer("RollSlotMachine",
             {{"code", 200}, {"reward", 7}, {"multiplier", 1.5}, {"wallet", {{"glimmetCredits", 12}}}});
    Captured<Result> scripted;
    scripted.Take(slots.Spin(5));
    f.Frames(4);
    ASSERT_TRUE(scripted.value);
    EXPECT_TRUE(scripted.value->success);
    EXPECT_FLOAT_EQ(scripted.value->multiplier, 1.5f);
    EXPECT_EQ(scripted.value->reward, 7);
    EXPECT_EQ(f.Credits(), 12);

    // A refusal by the server resolves the promise with success false rather than rejecting it,
    // and the bet is not deducted from the client's balance.
    f.Answer("RollSlotMachine", {{"code", 400}, {"error", "invalid bet"}});
    Captured<Result> refused;
    refused.Take(slots.Spin(5));
    f.Frames(4);
    ASSERT_TRUE(refused.value);
    EXPECT_FALSE(refused.value->success);
    EXPECT_EQ(f.Credits(), 12);
}

TEST(Lottery, DailyClockRunsOnRealTimeSinceTheAnswer) {
    LotteryFixture f;
    const std::int64_t n = f.Now();
    // The server's `now` is set 1000 s behind the test's Unix clock. A handler that used the local
    // clock would see the raffle 100 s away instead of 1100 s.
    f.Answer("GetDailyLotteryData", {{"nextRaffleId", 3},
                                     {"tickets", sdk::Json::array()},
                                     {"raffleHistory", sdk::Json::array()},
                                     {"nextRaffleTimestamp", n + 100},
                                     {"rewardIsReady", false},
                                     {"now", n - 1000}});
    f.StartLottery();
    auto& daily = f.lottery->Daily();
    const std::int64_t serverNow = daily.Now();
    // Whole seconds are counted: 0.9 s stays within the same second, and 0.9 + 0.2 = 1.1 s moves
    // the clock on by exactly one.
    f.timer->Jump(0.9);  // real time without frames (and without moving the Unix second)
    EXPECT_EQ(daily.Now(), serverNow);
    f.timer->Jump(0.2);
    EXPECT_EQ(daily.Now(), serverNow + 1);
    // The raffle is 1100 s of server time away: enrolment is open until its last minute.
    EXPECT_TRUE(daily.CanEnroll());
    // Lands exactly on the limit: with 1099 s left, for example, the jump is 1039 s. Enrolment is
    // already closed at 60 s, yet the raffle does not count as ended.
    f.timer->Jump(static_cast<double>(daily.GetTimeTillNextRaffle().TotalSeconds()) - 60);
    EXPECT_EQ(daily.GetTimeTillNextRaffle().TotalSeconds(), 60);
    EXPECT_FALSE(daily.CanEnroll());
    EXPECT_FALSE(daily.IsCurrentRaffleEnded());
}

TEST(Lottery, PastRaffleWithoutResultsIsAskedForAboutOnceASecond) {
    LotteryFixture f;
    const std::int64_t n = f.Now();
    // The raffle time is 30 s past and no reward is ready, so the client has to keep asking. Keys
    // left out, such as the tickets and the history, are accepted.
    f.Answer("GetDailyLotteryData", {{"nextRaffleTimestamp", n - 30}, {"rewardIsReady", false}, {"now", n}});
    f.StartLottery();
    const size_t first = f.Calls("GetDailyLotteryData");
    ASSERT_EQ(first, 1u);
    // After 0.5 s no new request may go out; 0.5 + 0.7 = 1.2 s passes the one-second pause once,
    // so exactly one follows.
    f.timer->Advance(0.5, 0.05);
    EXPECT_EQ(f.Calls("GetDailyLotteryData"), first);
    f.timer->Advance(0.7, 0.05);
    EXPECT_EQ(f.Calls("GetDailyLotteryData"), first + 1);
    EXPECT_TRUE(f.lottery->Daily().IsCurrentRaffleEnded());
}

TEST(Lottery, TicketsFillTheRaffleAndTheClaimPaysOut) {
    LotteryFixture f;
    f.StartLottery();
    auto& daily = f.lottery->Daily();
    int updates = 0;
    daily.OnDataUpdated().Subscribe([&] { ++updates; });
    for (int i = 0; i < 5; ++i) {
        Captured<CloudScriptResponseCode> code;
        // Four different numbers within 1 to 55, as the config asks. The last ticket, at i = 4, is
        // 5, 14, 24, 34. Each accepted ticket raises the update event once.
        code.Take(daily.RegisterTicket({1 + i, 10 + i, 20 + i, 30 + i}));
        f.Frames(4);
        ASSERT_EQ(code.value, CloudScriptResponseCode::OK) << i;
    }
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(daily.GetCurrentTickets().size(), 5u);
    EXPECT_EQ(daily.GetAvailableTicketAmountLeft(), 0);
    EXPECT_EQ(daily.State(), lot::DailyLotteryState::WaitingForRaffleResults);
    {
        ScopedLogCapture log;
        Captured<CloudScriptResponseCode> sixth;
        // The raffle holds five tickets, so this one is turned down. The refusal arrives as a
        // resolved code, not as a rejection.
        sixth.Take(daily.RegisterTicket({2, 3, 4, 5}));
        f.Frames(4);
        EXPECT_EQ(sixth.value, CloudScriptResponseCode::BadRequest);
    }
    // The raffle is drawn once its time has come; the claim forces the balance the server credited.
    f.timer->Jump(24 * 3600 + 5);
    f.Frames(12);
    ASSERT_TRUE(daily.Data()->rewardIsReady);
    EXPECT_EQ(daily.State(), lot::DailyLotteryState::ReadyToClaimReward);
    Captured<lot::models::DailyRaffleResult> claimed;
    daily.ClaimReward()->Done([&](const lot::models::DailyRaffleResult& r) { claimed.value = r; });
    f.Frames(4);
    ASSERT_TRUE(claimed.value);
    EXPECT_EQ(claimed.value->ActualNumbers.size(), 4u);
    EXPECT_EQ(claimed.value->PlayerTickets.size(), 5u);
    // The balance is noted before a frame can bring the refreshed one. If the claim had set a
    // wrong amount, the server's answer would change it and the two values would differ.
    f.wallet->Refresh();
    const int forced = f.Credits();
    f.Frames(4);
    EXPECT_EQ(f.Credits(), forced);
    EXPECT_EQ(daily.State(), lot::DailyLotteryState::AcceptingTickets);
}

TEST(Lottery, ClaimAnswersWithoutRaffleOrWalletAndRefusals) {
    LotteryFixture f;
    f.StartLottery();
    auto& daily = f.lottery->Daily();
    // An answer with just a total is still a valid claim: the numbers stay empty, the timestamp is
    // 0, and the missing wallet leads to one fresh read of the balance.
    f.Answer("ClaimDailyLotteryReward", {{"code", 200}, {"totalReward", 4}});
    const size_t reads = f.Calls("GetWallet");
    Captured<lot::models::DailyRaffleResult> claimed;
    daily.ClaimReward()->Done([&](const lot::models::DailyRaffleResult& r) { claimed.value = r; });
    f.Frames(4);
    ASSERT_TRUE(claimed.value);
    EXPECT_TRUE(claimed.value->ActualNumbers.empty());
    EXPECT_EQ(claimed.value->UnixTimestamp, 0);
    EXPECT_EQ(claimed.value->TotalReward, 4);
    EXPECT_EQ(f.Calls("GetWallet"), reads + 1);

    struct Case {
        const char* name;
        std::optional<sdk::Json> answer;
        std::optional<sdk::BackendFault> fault;
        std::string message;
    } cases[] = {
        {"refused", sdk::Json{{"code", 409}, {"error", "nothing to claim"}}, std::nullopt, "nothing to claim"},
        {"offline", std::nullopt, sdk::BackendFault{.failCode = 1123, .uses = 1}, "NoInternet"},
    };
    // A failed claim rejects the promise, with the server's error text or the connection message.
    // The 409 answer stays registered in the second case, so the fault has to take its place for
    // NoInternet to appear.
    for (const auto& c : cases) {
        if (c.answer) f.Answer("ClaimDailyLotteryReward", *c.answer);
        if (c.fault) f.Client().AddFault("ClaimDailyLotteryReward", *c.fault);
        std::string message;
        daily.ClaimReward()->Catch([&](const std::exception_ptr& e) { message = MessageOf(e); });
        f.Frames(4);
        EXPECT_EQ(message, c.message) << c.name;
    }
}

TEST(LotteryTitleData, TheEmbeddedServerServesTheShippedEntryUntilTheTitleHasItsOwn) {
    backendtest::BackendFixture f([](qorvane::playfab::BackendConfig& c) {
        c.titleData["LotteryConfig"] = platform::json::Dom::parse(
            R"({"instantLotteries":[{"id":"fortune_wheel","maximumAttempts":2,"possibleRewards":[{"amount":9,"chance":1}]}],
                "dailyLottery":{"maximumTicketsPerRaffle":3}})");
    });
    qorvane::core::RegisterMetaLayer();
    f.StartLoggedIn();
    auto config = std::make_shared<lot::configs::LotteryConfig>();
    // Set before loading because the entry has no such key: loading writes the values it finds
    // into the existing object and leaves the others as they were.
    config->dailyLottery.historySize = 12;
    f.configs->LoadConfig(config);
    f.Frames(4);
    ASSERT_EQ(config->instantLotteries.size(), 1u);
    EXPECT_EQ(config->instantLotteries[0].maximumAttempts, 2);
    EXPECT_EQ(config->instantLotteries[0].possibleRewards[0].amount, 9);
    EXPECT_EQ(config->dailyLottery.maximumTicketsPerRaffle, 3);
    EXPECT_EQ(config->dailyLottery.historySize, 12);  // absent: kept

    // The title's own entry now takes the place of the configured one. The same config object is
    // loaded again, which shows that a list is replaced and not appended to: one lottery, not two.
    f.Server().SetTitleData("T1", "LotteryConfig", R"({"instantLotteries":[{"id":"other","maximumAttempts":4}]})");
    f.configs->LoadConfig(config);
    f.Frames(4);
    ASSERT_EQ(config->instantLotteries.size(), 1u);
    EXPECT_EQ(config->instantLotteries[0].id, "other");
}
