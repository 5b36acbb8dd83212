#pragma once
// The lottery module's three handlers: instant lotteries (single draws such as the fortune wheel),
// the daily raffle and the slot machine. Each calls its cloud functions through the cloud-function
// module (whose calls never fail; the transport code comes first, then the function's own `code`)
// and pushes every new balance an answer carries into the wallet. Handlers are made anew by every
// (re)load of the module; answers that arrive for a handler already replaced are dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/helpers/Duration.h"
#include "kernel/promises/IPromise.h"
#include "kernel/promises/TypedPromise.h"
#include "meta/lottery/LotteryConfig.h"
#include "meta/lottery/LotteryModels.h"
#include "platform/base/Event.h"
#include "services/backend/CloudScriptTypes.h"

namespace vantor::core {
class ICloudScriptManager;
class ITimer;
}  // namespace vantor::core

namespace qorvane::wallet {
class IWalletManager;
}

namespace qorvane::lotterysdk {

// The time sources the handlers read: the device's Unix second, the engine's real time since
// start-up (seconds) and the timer module for unscaled waits.
struct LotteryClock {
    std::function<std::int64_t()> now;
    std::function<double()> realtime;
    vantor::core::ITimer* timer = nullptr;
};

class LotteryHandler {
public:
    LotteryHandler(std::shared_ptr<vantor::core::ICloudScriptManager> scriptsModule,
                   std::shared_ptr<wallet::IWalletManager> walletModule, std::shared_ptr<configs::LotteryConfig> cfg,
                   LotteryClock clockSources);
    virtual ~LotteryHandler() = default;

protected:
    // The answer's balance when it carries a wallet, else a fresh read of the wallet.
    void ApplyWallet(const std::optional<wallet::Wallet>& answer) const;

    std::shared_ptr<vantor::core::ICloudScriptManager> scripts;
    std::shared_ptr<wallet::IWalletManager> wallet;
    std::shared_ptr<configs::LotteryConfig> config;
    LotteryClock clock;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class InstantLotteryHandler : public LotteryHandler {
public:
    struct InstantLotteryData {
        static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.InstantLotteryHandler+InstantLotteryData";
        static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
        static void Describe(platform::json::RecordBuilder<InstantLotteryData>& record);

        std::vector<models::InstantLotteryState> instantLotteries;
    };
    struct EnrollInstantLotteryResponse : models::Response {
        static constexpr std::string_view kTypeName =
            "Qorvane.LotterySDK.InstantLotteryHandler+EnrollInstantLotteryResponse";
        static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
        static void Describe(platform::json::RecordBuilder<EnrollInstantLotteryResponse>& record);

        int reward = 0;
        models::InstantLotteryState state;
        std::vector<models::InstantLotteryState> affectedLotteries;
        std::optional<wallet::Wallet> wallet;
    };

    using LotteryHandler::LotteryHandler;

    // Shared by every handler (and so kept across re-initialisations).
    static platform::Event<const models::InstantLotteryState&>& OnInstantLotteryChanged();

    vantor::core::IPromisePtr<models::LotteryResult> Enroll(const std::string& id);
    vantor::core::Duration GetLotteryCooldown(const std::string& id) const;
    const std::vector<models::InstantLotteryState>& GetLotteries() const { return instantLotteriesBuffer; }
    bool IsOnCooldown(const std::string& id) const;
    int GetLotteryAttemptsLeft(const std::string& id) const;
    const configs::InstantLotteryConfig* GetConfig(const std::string& id) const;
    vantor::core::IPromisePtr<std::vector<models::InstantLotteryState>> FetchLotteries();
    bool IsLocked(const std::string& id, std::pair<int, int>& progress) const;
    void UpdateLottery(const models::InstantLotteryState& state);

    // The retry counter of enrolments (calls that ended in an unexpected code).
    int Attempts() const { return attempts; }

private:
    void EnrollInto(const std::string& id, const vantor::core::PromisePtr<models::LotteryResult>& out);
    const models::InstantLotteryState* Find(const std::string& id) const;

    std::vector<models::InstantLotteryState> instantLotteriesBuffer;
    int attempts = 0;
};

enum class DailyLotteryState : std::int32_t {
    AcceptingTickets = 0,
    WaitingForRaffleResults = 1,
    ReadyToClaimReward = 2,
};
std::string_view EnumName(DailyLotteryState state);

class DailyLotteryHandler : public LotteryHandler {
public:
    struct RegisterTicketResponse : models::Response {
        static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.DailyLotteryHandler+RegisterTicketResponse";
        static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
        static void Describe(platform::json::RecordBuilder<RegisterTicketResponse>& record);

        std::optional<models::DailyLotteryData> data;
    };

    using LotteryHandler::LotteryHandler;

    platform::Event<>& OnDataUpdated() { return onDataUpdated; }
    DailyLotteryState State() const;
    // The raffles in the data as they stand when walked, oldest first.
    const std::vector<models::DailyRaffleHistory>& GetHistory() const;
    std::optional<models::DailyRaffleHistory> GetLastRaffle() const;
    // Negative once the raffle time has passed; zero without data.
    vantor::core::Duration GetTimeTillNextRaffle() const;
    bool CanEnroll() const;
    const configs::DailyLotteryConfig& GetConfig() const { return config->dailyLottery; }
    // The server's Unix second: its answer's `now` advanced by the real time since it arrived.
    std::int64_t Now() const;
    bool IsCurrentRaffleEnded() const;
    int GetAvailableTicketAmountLeft() const;
    const std::vector<models::Ticket>& GetCurrentTickets() const;
    vantor::core::IPromisePtr<vantor::core::CloudScriptResponseCode> RegisterTicket(std::vector<int> numbers);
    vantor::core::IPromisePtr<models::DailyRaffleResult> ClaimReward();
    vantor::core::IPromisePtr<> FetchLotteryData();

    const std::optional<models::DailyLotteryData>& Data() const { return data; }

private:
    void Store(const models::DailyLotteryData& answer);
    // Fetches again once the next raffle should have been drawn (at least one second from now).
    void RefetchAfterRaffle();
    std::int64_t SecondsTillNextRaffle() const;

    double secondsSinceLastServerTimeReceived = 0;
    platform::Event<> onDataUpdated;
    std::optional<models::DailyLotteryData> data;
};

class SlotMachineHandler : public LotteryHandler {
public:
    struct SlotMachineResponse : models::Response {
        static constexpr std::string_view kTypeName = "Qorvane.LotterySDK.SlotMachineHandler+SlotMachineResponse";
        static constexpr std::string_view kModuleName = "Qorvane.LotterySDK";
        static void Describe(platform::json::RecordBuilder<SlotMachineResponse>& record);

        int reward = 0;
        float multiplier = 0;
        std::optional<wallet::Wallet> wallet;
    };
    struct SlotMachineResult {
        bool success = false;
        float multiplier = 0;
        int reward = 0;
    };

    using LotteryHandler::LotteryHandler;

    vantor::core::IPromisePtr<SlotMachineResult> Spin(int betAmount);
    const configs::SlotMachineConfig& GetConfig() const { return config->slotMachine; }
};

}  // namespace qorvane::lotterysdk
