/*
 * Plain data records for the lottery settings, with LotteryConfig at the root owning the instant
 * lotteries, the raffle and the slot machine by value. Each record carries its type name, its
 * module name and a Describe hook through which the JSON layer learns its fields. The handlers
 * share one LotteryConfig through a shared pointer and look values up at each call, so they hold
 * no settings of their own. The member defaults are what a handler works with when it is given no
 * config at all.
 */
#pragma once
// The lottery module's config: what the client reads (the instant lotteries' ids, attempts,
// conditions and prizes, the raffle's ticket limit and switch) and the server's rules, which travel
// with the same title data entry "LotteryConfig" and replace these values at init.
#include <string>
#include <string_view>
#include <vector>

#include "kernel/modules/ModuleConfig.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::lotterysdk::configs {

struct RewardConfig {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Configs.RewardConfig";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<RewardConfig>& record);

    int amount = 0;
    int chance = 0;
};

// A default Condition has no type and a target of 0, so it is inactive and never locks its
// lottery.
struct Condition {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Configs.Condition";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<Condition>& record);

    std::string type;
    int targetAmount = 0;

    // Active when it names a type and a target.
    bool IsActive() const { return targetAmount != 0 && !type.empty(); }
};

struct InstantLotteryConfig {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Configs.InstantLotteryConfig";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<InstantLotteryConfig>& record);

    // Joins this entry to the server's state of the same id. Lookups stop at the first match, so a
    // duplicate id further down the list is never reached.
    std::string id;
    // The attempts left are this minus the state's attemptsMade: 3 allowed and 1 made leaves 2.
    int maximumAttempts = 0;
    int cooldownMinutes = 0;
    std::vector<RewardConfig> possibleRewards;
    Condition condition;
    bool isSuper = false;
    bool giveConsolatoryPrize = false;
    int minConsolatoryPrize = 0;
    int maxConsolatoryPrize = 0;
};

struct RewardForNumberGuess {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Configs.RewardForNumberGuess";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<RewardForNumberGuess>& record);

    int numbersGuessed = 0;
    int reward = 0;
};

struct DailyLotteryConfig {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Configs.DailyLotteryConfig";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<DailyLotteryConfig>& record);

    std::vector<RewardForNumberGuess> rewardsPerGuessedNumber;
    // Also drives the raffle's state: with 5, the fifth held ticket turns AcceptingTickets into
    // WaitingForRaffleResults.
    int maximumTicketsPerRaffle = 5;
    int numbersToPickAmount = 4;
    int totalNumbersAmount = 55;
    int historySize = 30;
    int cooldownHours = 24;
    std::string titleId;
    bool resetCounterOnDaySkip = true;
    // 24 * 60 * 60 seconds, one day.
    int dayInSeconds = 86400;
    bool enabled = true;
};

struct SlotMachineReward {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Configs.SlotMachineReward";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<SlotMachineReward>& record);

    int chance = 0;
    float multiplier = 0;
};

struct SlotMachineConfig {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Configs.SlotMachineConfig";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<SlotMachineConfig>& record);

    std::vector<SlotMachineReward> slots;
};

class LotteryConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Configs.LotteryConfig";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<LotteryConfig>& record);

    std::vector<InstantLotteryConfig> instantLotteries;
    DailyLotteryConfig dailyLottery;
    SlotMachineConfig slotMachine;
    bool showWithdrawButton = false;
    bool testMode = false;
    // Separate from the field of the same name in dailyLottery, which defaults to true; setting
    // one leaves the other alone.
    bool resetCounterOnDaySkip = false;
    int dayInSeconds = 5184000;
};

}  // namespace qorvane::lotterysdk::configs
