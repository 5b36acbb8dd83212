/*
 * Carries calls to a backend server in the same process and hands the answers over later through
 * the host's scheduler. Send picks at most one planned fault, settles the outcome at once, then
 * schedules the reply, so server state changes before the caller hears of it.
 */
#include "platform/sdk/backend/EmbeddedBackendClient.h"

namespace platform::sdk::backend {

EmbeddedBackendClient::EmbeddedBackendClient(EmbeddedBackendServer& server, Scheduler schedule)
    : server_(server), schedule_(std::move(schedule)) {}

// Destroying alive_ expires the weak pointers held by scheduled answers, which then do nothing.
EmbeddedBackendClient::~EmbeddedBackendClient() = default;

void EmbeddedBackendClient::AddFault(const std::string& key, BackendFault fault) {
    faults_[key].push_back(std::move(fault));
}

std::optional<BackendFault> EmbeddedBackendClient::TakeFault(const std::string& call, const Json& request) {
    std::vector<std::string> keys;
    // The contains check must come before the lookup, since operator[] on a const Json requires
    // the key to exist.
    if ((call == calls::kExecuteFunction || call == calls::kExecuteCloudScript) && request.is_object() &&
        request.contains("FunctionName") && request["FunctionName"].is_string())
        keys.push_back(request["FunctionName"].get<std::string>());
    keys.push_back(call);
    keys.push_back("");
    for (const auto& key : keys) {
        auto it = faults_.find(key);
        if (it == faults_.end() || it->second.empty()) continue;
        BackendFault fault = it->second.front();
        // The copy is taken first because this may erase the fault. With uses = 2 it serves two
        // calls; with 0 it stays and hides later faults of its key.
        if (it->second.front().uses > 0 && --it->second.front().uses == 0) it->second.erase(it->second.begin());
        return fault;
    }
    return std::nullopt;
}

void EmbeddedBackendClient::Send(const std::string& call, Json request, Reply reply) {
    // Taken before the offline check, so offline calls use up faults too.
    std::optional<BackendFault> fault = TakeFault(call, request);
    double delay = answerDelay_ + (fault ? fault->delaySeconds : 0);
    CallOutcome outcome;
    if (offline_) {
        outcome = CallOutcome::Fail(
            BackendError::Make(BackendErrorCode::ServiceUnavailable, "the backend cannot be reached (offline)"));
    } else if (fault && fault->failCode) {
        outcome = CallOutcome::Fail(BackendError::Make(*fault->failCode, fault->failMessage));
    } else {
        delay += server_.AnswerDelay(call, request);
        outcome = server_.Handle(SessionTicket(), call, request);
        if (fault && !outcome.error) {
            if (fault->emptyPayload && call == calls::kLoginWithCustomId) outcome.data.erase("InfoResultPayload");
            if (fault->functionResult == BackendFault::Result::None) outcome.data["FunctionResult"] = nullptr;
            if (fault->functionResult == BackendFault::Result::NotJson) outcome.data["FunctionResult"] = "oops";
        }
        // Comes after Handle, so the server keeps the call's effects although reply never runs.
        if (fault && fault->neverAnswer) return;
    }
    // The action captures no pointer to the client, so it can run after the client is gone.
    std::weak_ptr<bool> alive = alive_;
    schedule_(delay, [alive, reply = std::move(reply), outcome = std::move(outcome)]() mutable {
        if (alive.expired()) return;
        reply(std::move(outcome));
    });
}

}  // namespace platform::sdk::backend
