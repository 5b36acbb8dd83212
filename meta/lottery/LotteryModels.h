/*
 * Holds the lottery data that passes between the cloud functions, the handlers and their callers.
 * Answers that carry a verdict derive from Response, while the others are judged by the transport
 * code alone. DailyLotteryData is the raffle's full snapshot: the ticket and claim answers can
 * bring a fresh one, which replaces the one the handler holds. LotteryResult and DailyRaffleResult
 * have no Describe, as the handlers fill them in and pass them to callers.
 */
#pragma once
// The lottery cloud functions' records. Answers are read by the plain mapper, so the field names are
// the wire format; members an answer lacks keep these defaults (a response without `code` fails).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meta/wallet/Wallet.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::lotterysdk::models {

// An enrolment ends in one of the other four; AdFailure is not among its outcomes.
enum class LotteryResultType : std::int32_t {
    Success = 0,
    ConnectionError = 1,
    AdFailure = 2,
    UnknownError = 3,
    InvalidRequest = 4,
};
std::string_view EnumName(LotteryResultType type);

struct Response {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Models.Response";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<Response>& record);

    int code = 500;
    std::string error;
};

// The player's side of one instant lottery. The id joins it to its config, where attemptsMade is
// set against maximumAttempts and conditionCounter against the condition's targetAmount.
struct InstantLotteryState {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Models.InstantLotteryState";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<InstantLotteryState>& record);

    int attemptsMade = 0;
    // A Unix second. The default 0 lies in the past for any real clock, so a state without it has
    // no cooldown. With 1000 here, a `now` of 940 leaves 60 and a `now` of 1000 leaves 0.
    std::int64_t unlockTimestamp = 0;
    std::string id;
    int conditionCounter = 0;

    // Seconds left until `unlockTimestamp` at `now`; zero once it lies in the past.
    std::int64_t GetCooldown(std::int64_t now) const { return unlockTimestamp < now ? 0 : unlockTimestamp - now; }
};

struct Ticket {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Models.Ticket";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<Ticket>& record);

    // Stays 0 in a ticket the client sends, where only the numbers are filled in.
    int id = 0;
    std::vector<int> numbers;
};

struct TicketResult {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Models.TicketResult";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<TicketResult>& record);

    Ticket ticket;
    int numbersGuessed = 0;
    int reward = 0;
};

struct DailyRaffle {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Models.DailyRaffle";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<DailyRaffle>& record);

    int id = 0;
    std::vector<int> numbers;
    std::int64_t timestamp = 0;
};

struct DailyRaffleHistory {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Models.DailyRaffleHistory";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<DailyRaffleHistory>& record);

    int id = 0;
    std::vector<TicketResult> ticketResults;
    DailyRaffle raffle;
};

struct DailyLotteryData {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Models.DailyLotteryData";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<DailyLotteryData>& record);

    int nextRaffleId = 0;
    std::vector<Ticket> tickets;
    std::vector<DailyRaffleHistory> raffleHistory;
    // On the same server clock as `now` below; compare it with the handler's Now(), not with the
    // device's time.
    std::int64_t nextRaffleTimestamp = 0;
    // Takes effect only once the raffle time has passed and the player holds tickets. While it is
    // true, a fetch does not schedule the next one.
    bool rewardIsReady = false;
    // The server's second when it answered. It ages from the moment it arrives, so the handler
    // stores it with a real-time reading.
    std::int64_t now = 0;
};

struct DailyLotteryRewardResponse : Response {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Models.DailyLotteryRewardResponse";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<DailyLotteryRewardResponse>& record);

    // Empty when the answer has no snapshot, and the handler then keeps the one it has. A missing
    // wallet is different: it causes a fresh read of the balance.
    std::optional<DailyLotteryData> data;
    int totalReward = 0;
    std::vector<TicketResult> ticketsResults;
    std::optional<DailyRaffle> raffle;
    std::optional<wallet::Wallet> wallet;
};

struct DailyLotterySummary {
    static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.Models.DailyLotterySummary";
    static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
    static void Describe(platform::json::RecordBuilder<DailyLotterySummary>& record);

    std::optional<DailyLotteryData> data;
};

struct LotteryResult {
    // Starts as a failure, so a result nobody filled in cannot pass for a win. A missing cloud
    // module and a reloaded handler both answer with this default.
    LotteryResultType type = LotteryResultType::ConnectionError;
    int rewardAmount = 0;
};

// One claimed raffle: the drawn numbers, the player's tickets with their results, the sum won and
// the raffle's time.
struct DailyRaffleResult {
    std::vector<int> ActualNumbers;
    std::vector<TicketResult> PlayerTickets;
    // Copied from the server's total, not added up from the tickets above.
    int TotalReward = 0;
    std::int64_t UnixTimestamp = 0;
};

}  // namespace qorvane::lotterysdk::models
