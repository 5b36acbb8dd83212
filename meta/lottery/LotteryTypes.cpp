/*
 * Binds the lottery's plain structs to named record keys and enters them, with the lottery module
 * itself, in the type registry. Each Describe pairs string keys with member pointers, and the
 * response types that report a result first pull in Response through Base, so its two keys are
 * written down once. RegisterLotteryTypes ties it together: it hands the record types to
 * DescribeRecord, then registers the ILottery interface and the Lottery class with its
 * dependencies, config type and factory. The keys are literals independent of the C++ names, so
 * renaming a member leaves them alone, while editing a key changes the record's format.
 */
#include "meta/lottery/LotteryTypes.h"

#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "meta/lottery/Lottery.h"
#include "meta/wallet/IWalletManager.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"
#include "services/backend/ICloudConfigManager.h"
#include "services/backend/ICloudScriptManager.h"

namespace qorvane::lotterysdk {

namespace configs {

// The calls chain because Field returns something that offers Field again; a new member needs one
// more link with its key and its member pointer, or it is not part of the described record.
void RewardConfig::Describe(platform::json::RecordBuilder<RewardConfig>& record) {
    record.Field("amount", &RewardConfig::amount).Field("chance", &RewardConfig::chance);
}

void Condition::Describe(platform::json::RecordBuilder<Condition>& record) {
    record.Field("type", &Condition::type).Field("targetAmount", &Condition::targetAmount);
}

// No relation between the values is expressed here, for instance that minConsolatoryPrize stays at
// or below maxConsolatoryPrize, so code reading the config cannot take such a rule from this
// description.
void InstantLotteryConfig::Describe(platform::json::RecordBuilder<InstantLotteryConfig>& record) {
    record.Field("id", &InstantLotteryConfig::id)
        .Field("maximumAttempts", &InstantLotteryConfig::maximumAttempts)
        .Field("cooldownMinutes", &InstantLotteryConfig::cooldownMinutes)
        .Field("possibleRewards", &InstantLotteryConfig::possibleRewards)
        .Field("condition", &InstantLotteryConfig::condition)
        .Field("isSuper", &InstantLotteryConfig::isSuper)
        .Field("giveConsolatoryPrize", &InstantLotteryConfig::giveConsolatoryPrize)
        .Field("minConsolatoryPrize", &InstantLotteryConfig::minConsolatoryPrize)
        .Field("maxConsolatoryPrize", &InstantLotteryConfig::maxConsolatoryPrize);
}

void RewardForNumberGuess::Describe(platform::json::RecordBuilder<RewardForNumberGuess>& record) {
    record.Field("numbersGuessed", &RewardForNumberGuess::numbersGuessed)
        .Field("reward", &RewardForNumberGuess::reward);
}

// resetCounterOnDaySkip and dayInSeconds exist in LotteryConfig as well. They are separate members
// of separate types, so a value given for one does not reach the other.
void DailyLotteryConfig::Describe(platform::json::RecordBuilder<DailyLotteryConfig>& record) {
    record.Field("rewardsPerGuessedNumber", &DailyLotteryConfig::rewardsPerGuessedNumber)
        .Field("maximumTicketsPerRaffle", &DailyLotteryConfig::maximumTicketsPerRaffle)
        .Field("numbersToPickAmount", &DailyLotteryConfig::numbersToPickAmount)
        .Field("totalNumbersAmount", &DailyLotteryConfig::totalNumbersAmount)
        .Field("historySize", &DailyLotteryConfig::historySize)
        .Field("cooldownHours", &DailyLotteryConfig::cooldownHours)
        .Field("titleId", &DailyLotteryConfig::titleId)
        .Field("resetCounterOnDaySkip", &DailyLotteryConfig::resetCounterOnDaySkip)
        .Field("dayInSeconds", &DailyLotteryConfig::dayInSeconds)
        .Field("enabled", &DailyLotteryConfig::enabled);
}

void SlotMachineReward::Describe(platform::json::RecordBuilder<SlotMachineReward>& record) {
    record.Field("chance", &SlotMachineReward::chance).Field("multiplier", &SlotMachineReward::multiplier);
}

void SlotMachineConfig::Describe(platform::json::RecordBuilder<SlotMachineConfig>& record) {
    record.Field("slots", &SlotMachineConfig::slots);
}

// Base adds whatever ModuleConfig describes, so the settings common to modules need not be listed
// again here.
void LotteryConfig::Describe(platform::json::RecordBuilder<LotteryConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("instantLotteries", &LotteryConfig::instantLotteries)
        .Field("dailyLottery", &LotteryConfig::dailyLottery)
        .Field("slotMachine", &LotteryConfig::slotMachine)
        .Field("showWithdrawButton", &LotteryConfig::showWithdrawButton)
        .Field("testMode", &LotteryConfig::testMode)
        .Field("resetCounterOnDaySkip", &LotteryConfig::resetCounterOnDaySkip)
        .Field("dayInSeconds", &LotteryConfig::dayInSeconds);
}

}  // namespace configs

namespace models {

// The returned views point to string literals and so stay valid for the whole run. The switch has
// no default branch, which lets a compiler with switch warnings report an enumerator that has no
// name here.
std::string_view EnumName(LotteryResultType type) {
    switch (type) {
        case LotteryResultType::Success: return "Success";
        case LotteryResultType::ConnectionError: return "ConnectionError";
        case LotteryResultType::AdFailure: return "AdFailure";
        case LotteryResultType::UnknownError: return "UnknownError";
        case LotteryResultType::InvalidRequest: return "InvalidRequest";
    }
    // Reached by a value outside the listed enumerators, such as an integer cast to
    // LotteryResultType; the caller then gets an empty view.
    return "";
}

// Shared through Base<Response> by the daily reward, ticket registration, instant enrolment and
// slot machine responses, so a change to either key reaches all four.
void Response::Describe(platform::json::RecordBuilder<Response>& record) {
    record.Field("code", &Response::code).Field("error", &Response::error);
}

void InstantLotteryState::Describe(platform::json::RecordBuilder<InstantLotteryState>& record) {
    record.Field("attemptsMade", &InstantLotteryState::attemptsMade)
        .Field("unlockTimestamp", &InstantLotteryState::unlockTimestamp)
        .Field("id", &InstantLotteryState::id)
        .Field("conditionCounter", &InstantLotteryState::conditionCounter);
}

void Ticket::Describe(platform::json::RecordBuilder<Ticket>& record) {
    record.Field("id", &Ticket::id).Field("numbers", &Ticket::numbers);
}

void TicketResult::Describe(platform::json::RecordBuilder<TicketResult>& record) {
    record.Field("ticket", &TicketResult::ticket)
        .Field("numbersGuessed", &TicketResult::numbersGuessed)
        .Field("reward", &TicketResult::reward);
}

void DailyRaffle::Describe(platform::json::RecordBuilder<DailyRaffle>& record) {
    record.Field("id", &DailyRaffle::id)
        .Field("numbers", &DailyRaffle::numbers)
        .Field("timestamp", &DailyRaffle::timestamp);
}

// The key is ticketResults here but ticketsResults, with an extra s, in
// DailyLotteryRewardResponse. They are two different keys, so one cannot stand in for the other.
void DailyRaffleHistory::Describe(platform::json::RecordBuilder<DailyRaffleHistory>& record) {
    record.Field("id", &DailyRaffleHistory::id)
        .Field("ticketResults", &DailyRaffleHistory::ticketResults)
        .Field("raffle", &DailyRaffleHistory::raffle);
}

void DailyLotteryData::Describe(platform::json::RecordBuilder<DailyLotteryData>& record) {
    record.Field("nextRaffleId", &DailyLotteryData::nextRaffleId)
        .Field("tickets", &DailyLotteryData::tickets)
        .Field("raffleHistory", &DailyLotteryData::raffleHistory)
        .Field("nextRaffleTimestamp", &DailyLotteryData::nextRaffleTimestamp)
        .Field("rewardIsReady", &DailyLotteryData::rewardIsReady)
        .Field("now", &DailyLotteryData::now);
}

void DailyLotteryRewardResponse::Describe(platform::json::RecordBuilder<DailyLotteryRewardResponse>& record) {
    record.Base<Response>()
        .Field("data", &DailyLotteryRewardResponse::data)
        .Field("totalReward", &DailyLotteryRewardResponse::totalReward)
        .Field("ticketsResults", &DailyLotteryRewardResponse::ticketsResults)
        .Field("raffle", &DailyLotteryRewardResponse::raffle)
        .Field("wallet", &DailyLotteryRewardResponse::wallet);
}

// There is no Base<Response> here, so by this description a summary has no code or error of its
// own, unlike the reward response above.
void DailyLotterySummary::Describe(platform::json::RecordBuilder<DailyLotterySummary>& record) {
    record.Field("data", &DailyLotterySummary::data);
}

}  // namespace models

// The parameter can use the short type name because the qualified function name before it has
// already opened the scope of the nested class.
void InstantLotteryHandler::InstantLotteryData::Describe(platform::json::RecordBuilder<InstantLotteryData>& record) {
    record.Field("instantLotteries", &InstantLotteryData::instantLotteries);
}

void InstantLotteryHandler::EnrollInstantLotteryResponse::Describe(
    platform::json::RecordBuilder<EnrollInstantLotteryResponse>& record) {
    record.Base<models::Response>()
        .Field("reward", &EnrollInstantLotteryResponse::reward)
        .Field("state", &EnrollInstantLotteryResponse::state)
        .Field("affectedLotteries", &EnrollInstantLotteryResponse::affectedLotteries)
        .Field("wallet", &EnrollInstantLotteryResponse::wallet);
}

void DailyLotteryHandler::RegisterTicketResponse::Describe(
    platform::json::RecordBuilder<RegisterTicketResponse>& record) {
    record.Base<models::Response>().Field("data", &RegisterTicketResponse::data);
}

void SlotMachineHandler::SlotMachineResponse::Describe(platform::json::RecordBuilder<SlotMachineResponse>& record) {
    record.Base<models::Response>()
        .Field("reward", &SlotMachineResponse::reward)
        .Field("multiplier", &SlotMachineResponse::multiplier)
        .Field("wallet", &SlotMachineResponse::wallet);
}

// Can be called repeatedly on one registry, since later calls return at the first check. Nothing
// is remembered outside the registry, so a second registry needs a call of its own.
void RegisterLotteryTypes(platform::reflect::TypeRegistry& registry) {
    using namespace configs;
    using namespace models;
    namespace json = platform::json;
    // ILottery stands for the whole set because it is registered below, after the records.
    // Registering it anywhere else beforehand would make this function skip all the record types
    // and Lottery too.
    if (registry.IsRegistered<ILottery>()) return;
    // Each struct with a Describe above has a line in this list. Adding a Describe alone is not
    // enough: without a line here this function does not enter the type.
    json::DescribeRecord<RewardConfig>(registry);
    json::DescribeRecord<Condition>(registry);
    json::DescribeRecord<InstantLotteryConfig>(registry);
    json::DescribeRecord<RewardForNumberGuess>(registry);
    json::DescribeRecord<DailyLotteryConfig>(registry);
    json::DescribeRecord<SlotMachineReward>(registry);
    json::DescribeRecord<SlotMachineConfig>(registry);
    json::DescribeRecord<LotteryConfig>(registry);
    json::DescribeRecord<Response>(registry);
    json::DescribeRecord<InstantLotteryState>(registry);
    json::DescribeRecord<Ticket>(registry);
    json::DescribeRecord<TicketResult>(registry);
    json::DescribeRecord<DailyRaffle>(registry);
    json::DescribeRecord<DailyRaffleHistory>(registry);
    json::DescribeRecord<DailyLotteryData>(registry);
    json::DescribeRecord<DailyLotteryRewardResponse>(registry);
    json::DescribeRecord<DailyLotterySummary>(registry);
    // From here on the types are nested in the handlers and need qualified names, as the using
    // directives open only configs and models.
    json::DescribeRecord<InstantLotteryHandler::InstantLotteryData>(registry);
    json::DescribeRecord<InstantLotteryHandler::EnrollInstantLotteryResponse>(registry);
    json::DescribeRecord<DailyLotteryHandler::RegisterTicketResponse>(registry);
    json::DescribeRecord<SlotMachineHandler::SlotMachineResponse>(registry);

    using vantor::core::DependsOnModules;
    // The interface gets an entry of its own, apart from the class, with IModule as its parent;
    // Lottery refers to it below through Interface<ILottery>.
    registry.Register<ILottery>().Interface<vantor::core::IModule>();
    // Dependencies are listed by interface, so this entry does not name the classes that implement
    // them. The Configurable mark holds the config type's name as an owned string taken from
    // kTypeName, so it follows a change made there.
    registry.Register<Lottery>()
        .Base<vantor::core::Module>()
        .Interface<ILottery>()
        .Mark(DependsOnModules::Key, DependsOnModules::Of<wallet::IWalletManager, vantor::core::ICloudScriptManager,
                                                          vantor::core::ICloudConfigManager>())
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(LotteryConfig::kTypeName))
        .template FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& link) {
                // The lambda captures nothing: each call builds a new Lottery from the link it
                // receives, and the factory keeps no instance to share.
                return std::make_shared<Lottery>(link);
            });
}

}  // namespace qorvane::lotterysdk
