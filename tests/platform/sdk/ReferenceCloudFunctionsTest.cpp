/*
 * Calls the reference cloud functions through the client and checks wallets, progress rewards,
 * lotteries, the slot machine and reports. Game rules come from title data written as JSON, and
 * player state builds up on the server from one call to the next, so the steps inside a test can't
 * be reordered. Expected refusals arrive as a code and an error text inside a normal function
 * result, not as failed calls. Time is the fixture's clock, moved by hand to reach cooldowns and
 * raffles. Where chance is involved, the odds are fixed or the expected payout is worked out from
 * the answer.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/platform/sdk/BackendTestSupport.h"

namespace platform::sdk::backend {
namespace {

using testing::BackendFixture;
using testing::kTitle;

// The constructor logs in, so every call has a session, and keeps the player id for the server's
// direct setters. Credits() reads the balance through GetWallet, the same way a game client would.
struct Functions : BackendFixture {
    Functions() { me = Login("DEV-1"); }
    int64_t Credits() { return Result("GetWallet")["glimmetCredits"].get<int64_t>(); }
    std::string me;
};

// With no title data set, a function may well answer with a refusal code. Only the shape counts:
// an object, and no thrown error, which Result would report.
TEST(ReferenceCloudFunctions, EveryFunctionAnswersAnObjectOnAnEmptyTitle) {
    Functions f;
    // Lists the functions called with something other than an empty object. Argument types differ:
    // SpendGlimmets takes JSON as text, and EnrollInstantLottery takes the bare lottery id.
    std::map<std::string, Json> args = {
        {"SpendGlimmets", "{\"amount\":1}"},
        {"GetVersion", {{"bundleId", "com.example"}}},
        {"UploadProgress", {{"achievements", Json::array()}, {"quests", Json::array()}}},
        {"ClaimQuestReward", {{"data", {{"id", "q"}}}, {"version", 1}, {"bundle", "b"}}},
        {"ClaimAchievementReward", {{"data", {{"id", "a"}}}, {"version", 1}, {"bundle", "b"}}},
        {"EnrollInstantLottery", "wheel"},
        {"RegisterDailyLottery", {{"id", 0}, {"numbers", {1, 2, 3, 4}}}},
        {"RollSlotMachine", {{"bet", 1}}},
    };
    // Adding or removing a reference function means changing this number. A new one that needs
    // arguments also needs an entry in the table above.
    EXPECT_EQ(ReferenceCloudFunctions::Names().size(), 18u);
    for (const auto& name : ReferenceCloudFunctions::Names()) {
        Json result = f.Result(name, args.count(name) ? args[name] : Json::object());
        EXPECT_TRUE(result.is_object()) << name << ": " << result.dump();
    }
}

TEST(ReferenceCloudFunctions, WalletSpendAndVersion) {
    Functions f;
    f.server.SetWallet(f.me, 100, 3);
    EXPECT_EQ(f.Result("GetWallet"), (Json{{"glimmetCredits", 100}, {"creditsWithdrawn", 3}, {"country", "US"}}));
    f.server.SetCountry(f.me, "DE");
    EXPECT_EQ(f.Result("GetWallet")["country"], "DE");

    // The rows share one wallet and run in order: 100 - 30 leaves 70, every refused amount leaves
    // it at 70, and spending exactly 70 empties it. Text that isn't JSON and the fraction 1.5 are
    // refused like zero and negative amounts.
    struct Case {
        Json args;
        int code;
        int64_t balance;
    } cases[] = {{"{\"amount\":30}", 200, 70}, {"{\"amount\":71}", 400, 70}, {"{\"amount\":0}", 400, 70},
                 {"{\"amount\":-5}", 400, 70}, {"not json", 400, 70},        {"{\"amount\":1.5}", 400, 70},
                 {"{\"amount\":70}", 200, 0}};
    for (const auto& c : cases) {
        Json result = f.Result("SpendGlimmets", c.args);
        EXPECT_EQ(result["code"], c.code) << c.args.dump();
        EXPECT_EQ(f.Credits(), c.balance) << c.args.dump();
    }
    EXPECT_EQ(f.Result("SpendGlimmets", "{\"amount\":80}")["error"], "insufficient funds");

    f.server.SetLiveVersion("com.example", "1.2");
    EXPECT_EQ(f.Result("GetVersion", {{"bundleId", "com.example"}}), (Json{{"code", 200}, {"version", "1.2"}}));
    // A bundle without a live version is an ordinary answer with code 404, not a failed call.
    EXPECT_EQ(f.Result("GetVersion", {{"bundleId", "com.other"}})["code"], 404);
}

TEST(ReferenceCloudFunctions, ProgressIsStoredAndQuestRewardsAreCreditedOnce) {
    Functions f;
    // Before any upload the summary has zero progress and an empty md5.
    EXPECT_EQ(f.Result("GetProgressSummary"), (Json{{"totalProgress", 0}, {"md5", ""}}));
    Json record = {{"achievements", Json::array()},
                   {"quests",
                    {{{"unlockTimestamp", 0},
                      {"id", "q1"},
                      {"rewardClaimed", false},
                      {"progress", 3},
                      {"completedTimesAmount", 0}}}},
                   {"totalProgress", 7},
                   {"md5", "AAAAAAAAAAAAAAAAAAAAAA=="},
                   {"bundle", "com.example"},
                   {"version", 42}};
    EXPECT_EQ(f.Result("UploadProgress", record)["code"], 200);
    // The summary repeats the uploaded totals. The 7 is taken as sent, not worked out from the
    // quest's progress of 3.
    EXPECT_EQ(f.Result("GetProgressSummary"), (Json{{"totalProgress", 7}, {"md5", "AAAAAAAAAAAAAAAAAAAAAA=="}}));
    EXPECT_EQ(f.Result("GetProgress"), record);

    // q1 pays 10 once at progress 3. r1 pays 5 each time progress reaches 2, with 24 hours between
    // claims.
    f.server.SetTitleData(kTitle, "ProgressTrackerConfig", R"({"quests":[
        {"id":"q1","targetAmount":3,"reward":10,"repeatable":false},
        {"id":"r1","targetAmount":2,"reward":5,"repeatable":true,"cooldownHours":24}]})");
    // A claim sends the client's own copy of the quest. The server judges it against the config
    // and against what it has recorded itself.
    auto claim = [&](Json quest) {
        return f.Result("ClaimQuestReward", {{"data", quest}, {"version", 42}, {"bundle", "com.example"}});
    };
    Json q1 = record["quests"][0];
    // One short of the target of 3, so the claim is a conflict and pays nothing.
    Json early = q1;
    early["progress"] = 2;
    EXPECT_EQ(claim(early), (Json{{"code", 409}, {"error", "not completed"}}));
    Json claimed = claim(q1);
    EXPECT_EQ(claimed["code"], 200);
    EXPECT_EQ(claimed["quest"]["rewardClaimed"], true);
    EXPECT_EQ(claimed["wallet"]["glimmetCredits"], 10);
    // The copy in q1 still says that the reward is unclaimed. The server goes by its own record,
    // so resending an old copy can't pay twice.
    EXPECT_EQ(claim(q1), (Json{{"code", 409}, {"error", "already claimed"}}));
    // An id the config does not know is a bad request, not a conflict.
    EXPECT_EQ(claim({{"id", "nope"}, {"progress", 99}}), (Json{{"code", 400}, {"error", "unknown quest"}}));
    EXPECT_EQ(f.Credits(), 10);

    Json r1 = {
        {"unlockTimestamp", 0}, {"id", "r1"}, {"rewardClaimed", false}, {"progress", 2}, {"completedTimesAmount", 0}};
    Json first = claim(r1)["quest"];
    // After a repeatable claim the quest starts over: progress returns to 0, the completion count
    // rises to 1, and the unlock time lies 24 * 3600 = 86400 seconds ahead.
    EXPECT_EQ(first, (Json{{"unlockTimestamp", f.clock + 24 * 3600},
                           {"id", "r1"},
                           {"rewardClaimed", false},
                           {"progress", 0},
                           {"completedTimesAmount", 1}}));
    // This copy is up to date apart from the new progress, so the only thing stopping the claim is
    // the cooldown.
    Json again = first;
    again["progress"] = 2;
    EXPECT_EQ(claim(again), (Json{{"code", 409}, {"error", "on cooldown"}}));
    // The cooldown is running for this copy too, but the outdated completion count is reported
    // first.
    EXPECT_EQ(claim(r1)["error"], "already claimed");  // a stale copy from before the first claim
    f.server.AdvanceClock(24 * 3600 + 1);
    EXPECT_EQ(claim(again)["quest"]["completedTimesAmount"], 2);
    // 10 for q1 and 5 for each of the two r1 claims make 20.
    EXPECT_EQ(f.Credits(), 20);
    // The stored copy follows the claims.
    EXPECT_EQ(f.Result("GetProgress")["quests"].size(), 2u);
}

// Steps are claimed one after another, and the client sends back the achievement it got from the
// last claim. No progress is uploaded beforehand, so the claim data alone is enough to start.
TEST(ReferenceCloudFunctions, AchievementStepsAreClaimedInTurn) {
    Functions f;
    f.server.SetTitleData(kTitle, "ProgressTrackerConfig", R"({"achievements":[{"id":"a1","steps":[
        {"reward":5,"startAmount":0,"targetAmount":10},{"reward":7,"startAmount":10,"targetAmount":20}]}]})");
    auto claim = [&](Json data) { return f.Result("ClaimAchievementReward", {{"data", data}, {"version", 1}}); };
    Json start = {{"steps", {{{"rewardClaimed", false}, {"progress", 9}}}}, {"currentStep", 0}, {"id", "a1"}};
    EXPECT_EQ(claim(start), (Json{{"code", 409}, {"error", "not completed"}}));
    start["steps"][0]["progress"] = 10;
    Json one = claim(start);
    // Claiming step 0 marks it as claimed and adds step 1, which starts with the progress of 10
    // already reached.
    EXPECT_EQ(
        one["achievement"],
        (Json{{"steps", {{{"rewardClaimed", true}, {"progress", 10}}, {{"rewardClaimed", false}, {"progress", 10}}}},
              {"currentStep", 1},
              {"id", "a1"}}));
    EXPECT_EQ(claim(start), (Json{{"code", 409}, {"error", "already claimed"}}));
    Json next = one["achievement"];
    // Progress may overshoot: 25 still completes the step that ends at 20.
    next["steps"][1]["progress"] = 25;
    Json two = claim(next);
    // With two steps configured, currentStep 2 means that all are done. No third step is added,
    // and a further claim finds nothing. The wallet holds 5 + 7 = 12.
    EXPECT_EQ(two["achievement"]["currentStep"], 2);
    EXPECT_EQ(two["achievement"]["steps"].size(), 2u);
    EXPECT_EQ(two["wallet"]["glimmetCredits"], 12);
    EXPECT_EQ(claim(two["achievement"]), (Json{{"code", 409}, {"error", "no step to claim"}}));
}

TEST(ReferenceCloudFunctions, InstantLotteriesCountAttemptsCooldownsAndConditions) {
    Functions f;
    // The wheel's 900 has chance 0, so each draw pays 5 and the results are certain. "ad" opens
    // only after two ReportRewardedAd calls.
    f.server.SetTitleData(kTitle, "LotteryConfig", R"({"instantLotteries":[
        {"id":"wheel","maximumAttempts":2,"cooldownMinutes":60,"possibleRewards":[{"amount":5,"chance":1},{"amount":900,"chance":0}]},
        {"id":"ad","maximumAttempts":1,"cooldownMinutes":1,"possibleRewards":[{"amount":3,"chance":1}],
         "condition":{"type":"ReportRewardedAd","targetAmount":2}}]})");
    Json listed = f.Result("GetInstantLotteries")["instantLotteries"];
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], (Json{{"attemptsMade", 0}, {"unlockTimestamp", 0}, {"id", "wheel"}, {"conditionCounter", 0}}));

    Json one = f.Result("EnrollInstantLottery", "wheel");
    EXPECT_EQ(one["code"], 200);
    EXPECT_EQ(one["reward"], 5);
    EXPECT_EQ(one["state"]["attemptsMade"], 1);
    EXPECT_EQ(one["affectedLotteries"], Json::array());
    // The second attempt reaches the maximum of 2 and starts the cooldown of 60 minutes, which is
    // 3600 seconds. Until then the unlock time plays no part.
    Json two = f.Result("EnrollInstantLottery", "wheel");
    EXPECT_EQ(two["state"]["unlockTimestamp"], f.clock + 3600);
    EXPECT_EQ(f.Result("EnrollInstantLottery", "wheel"), (Json{{"code", 400}, {"error", "on cooldown"}}));
    EXPECT_EQ(f.Credits(), 10);
    // The clock stands exactly on the unlock time, which already counts as unlocked. Reading the
    // list is enough to show the attempts back at 0.
    f.clock += 3600;
    EXPECT_EQ(f.Result("GetInstantLotteries")["instantLotteries"][0]["attemptsMade"], 0);

    EXPECT_EQ(f.Result("EnrollInstantLottery", "ad")["error"], "condition not met");
    // The condition counts calls to the function named by its type, whatever placement they
    // report.
    for (int i = 0; i < 2; ++i) f.Result("ReportRewardedAd", {{"placement", "unit-9"}});
    EXPECT_EQ(f.Result("GetInstantLotteries")["instantLotteries"][1]["conditionCounter"], 2);
    Json ad = f.Result("EnrollInstantLottery", "ad");
    EXPECT_EQ(ad["code"], 200);
    // A successful draw uses up the condition, so the next one needs two new reports.
    EXPECT_EQ(ad["state"]["conditionCounter"], 0);
    EXPECT_EQ(f.Result("EnrollInstantLottery", "nope")["error"], "unknown lottery");
}

// Two numbers out of three are picked per ticket, with at most two tickets per raffle and a raffle
// every hour. The test buys tickets, passes the raffle, claims, and then skips several periods.
TEST(ReferenceCloudFunctions, DailyRaffleRollsForwardAndPaysOnce) {
    Functions f;
    f.server.SetTitleData(kTitle, "LotteryConfig", R"({"dailyLottery":{"numbersToPickAmount":2,
        "totalNumbersAmount":3,"maximumTicketsPerRaffle":2,"cooldownHours":1,
        "rewardsPerGuessedNumber":[{"numbersGuessed":1,"reward":10},{"numbersGuessed":2,"reward":50}]}})");
    Json data = f.Result("GetDailyLotteryData");
    // The first read sets up raffle 1, one cooldown after the current time.
    int64_t raffleTime = f.clock + 3600;
    EXPECT_EQ(data, (Json{{"nextRaffleId", 1},
                          {"tickets", Json::array()},
                          {"raffleHistory", Json::array()},
                          {"nextRaffleTimestamp", raffleTime},
                          {"rewardIsReady", false},
                          {"now", f.clock}}));

    auto ticket = [&](std::vector<int> numbers) {
        return f.Result("RegisterDailyLottery", {{"id", 0}, {"numbers", numbers}});
    };
    // None of these refusals uses up a ticket: both tickets can still be registered afterwards.
    struct Case {
        std::vector<int> numbers;
        const char* error;
    } refused[] = {{{1, 1}, "numbers must differ"}, {{1, 4}, "number out of range"}, {{1}, "wrong amount of numbers"}};
    for (const auto& c : refused) EXPECT_EQ(ticket(c.numbers)["error"], c.error);
    EXPECT_EQ(ticket({1, 2})["data"]["tickets"].size(), 1u);
    // The numbers are stored in ascending order, so {3, 2} comes back as {2, 3}. Ticket ids count
    // from 1.
    EXPECT_EQ(ticket({3, 2})["data"]["tickets"][1], (Json{{"id", 2}, {"numbers", {2, 3}}}));
    EXPECT_EQ(ticket({1, 3})["error"], "no tickets left");
    EXPECT_EQ(f.Result("ClaimDailyLotteryReward")["error"], "no reward");

    // The raffle is due at its exact timestamp. While the reward is unclaimed, the tickets and the
    // old raffle time stay and new tickets are refused, so the player must claim before playing
    // on.
    f.clock = raffleTime;
    Json ready = f.Result("GetDailyLotteryData");
    EXPECT_EQ(ready["rewardIsReady"], true);
    EXPECT_EQ(ready["nextRaffleTimestamp"], raffleTime);
    EXPECT_EQ(ready["tickets"].size(), 2u);
    EXPECT_EQ(ticket({1, 2})["error"], "claim the last raffle's reward first");

    Json claim = f.Result("ClaimDailyLotteryReward");
    ASSERT_EQ(claim["code"], 200);
    // The draw is random, so the payout is worked out from the numbers in the answer. Using a set
    // also shows that the two drawn numbers differ.
    std::set<int> drawn;
    for (const auto& n : claim["raffle"]["numbers"]) drawn.insert(n.get<int>());
    EXPECT_EQ(drawn.size(), 2u);
    int64_t expected = 0;
    for (const auto& result : claim["ticketsResults"]) {
        int guessed = 0;
        for (const auto& n : result["ticket"]["numbers"]) guessed += static_cast<int>(drawn.count(n.get<int>()));
        EXPECT_EQ(result["numbersGuessed"], guessed);
        // Two hits pay 50 and one pays 10. With tickets {1, 2} and {2, 3}, a draw of {1, 2} gives
        // 50 + 10 = 60, and {1, 3} gives 10 + 10 = 20.
        expected += guessed == 2 ? 50 : guessed == 1 ? 10 : 0;
    }
    EXPECT_EQ(claim["totalReward"], expected);
    EXPECT_EQ(claim["wallet"]["glimmetCredits"], expected);
    EXPECT_EQ(claim["data"]["raffleHistory"].size(), 1u);
    EXPECT_EQ(claim["data"]["nextRaffleTimestamp"], raffleTime + 3600);
    // The claim moved on to the next raffle, so a second claim pays nothing.
    EXPECT_EQ(f.Result("ClaimDailyLotteryReward")["error"], "no reward");

    // A player without tickets moves on to the next period.
    f.clock = raffleTime + 3 * 3600 + 5;
    Json later = f.Result("GetDailyLotteryData");
    EXPECT_EQ(later["rewardIsReady"], false);
    // Raffles keep their hourly grid. At three hours and five seconds past the first one, the next
    // is at four hours, not one hour from now.
    EXPECT_EQ(later["nextRaffleTimestamp"], raffleTime + 4 * 3600);
    // The skipped raffles had no tickets, so the balance is unchanged and there is nothing to
    // claim.
    EXPECT_EQ(f.Credits(), expected);
}

TEST(ReferenceCloudFunctions, SlotMachineReports) {
    Functions f;
    f.server.SetWallet(f.me, 10, 0);
    // A single slot with chance 1 makes every roll win 2.5 times the bet.
    f.server.SetTitleData(kTitle, "LotteryConfig", R"({"slotMachine":{"slots":[{"chance":1,"multiplier":2.5}]}})");
    Json roll = f.Result("RollSlotMachine", {{"bet", 3}});
    // 3 * 2.5 = 7.5 is cut down to 7, and the bet is taken off as well: 10 - 3 + 7 = 14.
    EXPECT_EQ(roll["reward"], 7);
    EXPECT_EQ(roll["multiplier"], 2.5);
    EXPECT_EQ(roll["wallet"]["glimmetCredits"], 14);
    EXPECT_EQ(f.Result("RollSlotMachine", {{"bet", 0}})["error"], "invalid bet");
    // 15 is one more than the balance of 14, so a bet can't exceed what the wallet holds.
    EXPECT_EQ(f.Result("RollSlotMachine", {{"bet", 15}})["error"], "invalid bet");

    Json referrer = {{"referrer", "utm_source=x"}, {"buildNumber", 42}, {"isPartnerAppInstalled", false}};
    f.Result("ReportInstallReferrer", referrer);
    // Sending the same referrer report again stores nothing new. Only the one with the changed
    // referrer is added, which makes 2.
    f.Result("ReportInstallReferrer", referrer);
    referrer["referrer"] = "utm_source=y";
    f.Result("ReportInstallReferrer", referrer);
    EXPECT_EQ(f.server.Reports("ReportInstallReferrer").size(), 2u);

    Json counts = {{"requests", 3},     {"timeout10Sec", 1}, {"timeout20Sec", 1},
                   {"timeout30Sec", 0}, {"timeout60Sec", 0}, {"buildNumber", 42}};
    EXPECT_EQ(f.Result("ReportRewardedAdRequest", counts), (Json{{"code", 200}}));
    f.Result("ReportRewardedAdRequest", counts);
    // A negative count is refused as a whole: the totals stay at 3 + 3 = 6 requests and 1 + 1 = 2
    // timeouts, and no third report is stored.
    counts["requests"] = -1;
    EXPECT_EQ(f.Result("ReportRewardedAdRequest", counts)["code"], 400);
    Json totals = f.server.PlayerState(f.me, "adRequestTotals");
    EXPECT_EQ(totals["requests"], 6);
    EXPECT_EQ(totals["timeout10Sec"], 2);
    EXPECT_EQ(f.server.Reports("ReportRewardedAdRequest").size(), 2u);
}

}  // namespace
}  // namespace platform::sdk::backend
