#pragma once
// The lottery module over the embedded reference server: the meta fixture (logged in, the wallet
// module) plus the lottery with a title-data config, its real time following the test's timer and
// the server's clock following the test's Unix clock.
#include <memory>
#include <string>
#include <vector>

#include "meta/lottery/Lottery.h"
#include "tests/meta/wallet/MetaBackendFixture.h"

namespace lotterytest {

using namespace metatest;
namespace lot = qorvane::lotterysdk;

// Two instant lotteries (the wheel and one with a condition), the raffle and the slot machine.
inline const char* kTitleLotteryConfig = R"({
  "instantLotteries": [
    {"id": "fortune_wheel", "maximumAttempts": 5, "cooldownMinutes": 60,
     "possibleRewards": [{"amount": 100, "chance": 1}, {"amount": 0, "chance": 3}],
     "condition": {"type": "", "targetAmount": 0},
     "giveConsolatoryPrize": true, "minConsolatoryPrize": 1, "maxConsolatoryPrize": 3},
    {"id": "levels_lottery", "maximumAttempts": 1, "cooldownMinutes": 10,
     "possibleRewards": [{"amount": 10, "chance": 1}],
     "condition": {"type": "levels", "targetAmount": 10}}
  ],
  "dailyLottery": {"maximumTicketsPerRaffle": 5, "numbersToPickAmount": 4, "totalNumbersAmount": 55,
                   "cooldownHours": 24, "rewardsPerGuessedNumber": [{"numbersGuessed": 1, "reward": 2}]},
  "slotMachine": {"slots": [{"chance": 1, "multiplier": 2}]}
})";

struct LotteryFixture : MetaBackendFixture {
    std::shared_ptr<lot::configs::LotteryConfig> config = std::make_shared<lot::configs::LotteryConfig>();
    std::shared_ptr<lot::Lottery> lottery;
    IPromisePtr<> lotteryInit;

    // `titleData`: the "LotteryConfig" entry ("" for none).
    explicit LotteryFixture(const std::string& titleData = kTitleLotteryConfig) {
        Server().SetClock([c = clock] { return c->Now().Value(); });
        Server().SetRandomSeed(7);
        if (!titleData.empty()) Server().SetTitleData("T1", "LotteryConfig", titleData);
        StartLoggedIn();
        StartWallet();
        Frames(3);
    }
    ~LotteryFixture() { lottery.reset(); }

    void StartLottery() {
        lottery = std::make_shared<lot::Lottery>(std::make_shared<HeldConfigLink>(config));
        lottery->SetRealtime([t = timer] { return t->unscaled; });
        lottery->SetUp(&app);
        lotteryInit = lottery->Init();
        app.AddReady(lottery);
        Frames(4);
    }
    std::int64_t Now() { return clock->Now().Value(); }
    // Replaces a function's answer on the server.
    void Answer(const std::string& function, sdk::Json answer) {
        Server().RegisterFunction(function, [answer](sdk::FunctionContext&, const sdk::Json&) { return answer; });
    }
    int Credits() { return wallet->Credits().Value(); }
};

template <typename T>
struct Captured {
    std::optional<T> value;
    void Take(const IPromisePtr<T>& promise) {
        promise->Done([this](const T& v) { value = v; });
    }
};

}  // namespace lotterytest
