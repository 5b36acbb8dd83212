#pragma once
// The reference server's cloud functions: the wallet, the progress copy and its claims, the
// lotteries, the slot machine and the reports, on raw JSON (the wire format, not the client's
// records). Every function answers a JSON object; a refusal is {"code":400,"error":"..."} with
// the transport OK, except a quest or achievement claim that the item's state does not allow (not
// completed, on cooldown, already claimed), which answers {"code":409,"error":"..."}. The rules read title data "ProgressTrackerConfig" and "LotteryConfig" (the
// client configs' field names) and the server settings (live versions, countries).
//
// Server-side state, per player: "wallet" {glimmetCredits, creditsWithdrawn}, "progress" (the
// uploaded record, with claims applied), "instantLotteries" (id -> state), "dailyLottery"
// (tickets, pending result, history), "installReferrers", "adRequestTotals"; per title:
// "dailyRaffle" (the next raffle and the past draws).
//
// A lottery condition counts reports: a lottery whose condition `type` names a report function
// ("ReportRewardedAd") gains one on `conditionCounter` per such report, and an enrolment that
// needed the condition starts the count again.
#include "platform/sdk/backend/EmbeddedBackendServer.h"

namespace platform::sdk::backend {

struct ReferenceCloudFunctions {
    // The names of the functions Install registers, in table order.
    static const std::vector<std::string>& Names();
    static void Install(EmbeddedBackendServer& server);
};

}  // namespace platform::sdk::backend
