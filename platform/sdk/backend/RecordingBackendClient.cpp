/*
 * Records calls instead of transporting them and lets the owner settle each one later with chosen
 * data or an error. Send appends to calls_ and replies_ together, so one index names a call in
 * both. The answering and failing methods find an index and end in Settle, the one place a reply
 * runs.
 */
#include "platform/sdk/backend/RecordingBackendClient.h"

namespace platform::sdk::backend {

namespace {
bool IsFunctionCall(const std::string& call) {
    return call == calls::kExecuteFunction || call == calls::kExecuteCloudScript;
}
}  // namespace

void RecordingBackendClient::Send(const std::string& call, Json request, Reply reply) {
    // Keeps the ticket as it was at sending; a later login or logout does not alter the record.
    calls_.push_back({call, std::move(request), SessionTicket(), false});
    replies_.push_back(std::move(reply));
}

size_t RecordingBackendClient::CountOf(const std::string& call, const std::string& functionName) const {
    size_t count = 0;
    for (const auto& sent : calls_) {
        if (sent.call != call) continue;
        // A function name given with any other kind of call matches nothing, so the count is 0.
        if (!functionName.empty() && (!IsFunctionCall(call) || sent.request.value("FunctionName", "") != functionName))
            continue;
        ++count;
    }
    return count;
}

size_t RecordingBackendClient::PendingCount() const {
    size_t count = 0;
    for (const auto& sent : calls_) count += sent.answered ? 0 : 1;
    return count;
}

bool RecordingBackendClient::Settle(size_t index, CallOutcome outcome) {
    if (index >= calls_.size() || calls_[index].answered) return false;
    // Marked and moved out before the reply runs, because the reply may send again, which can
    // reallocate both lists, or try to settle this same call, which then returns false.
    calls_[index].answered = true;
    Reply reply = std::move(replies_[index]);
    replies_[index] = nullptr;
    if (reply) reply(std::move(outcome));
    return true;
}

// Finds the oldest unanswered call; an empty name matches any call, and -1 means none is waiting.
long RecordingBackendClient::FindNext(const std::string& call) const {
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (!calls_[i].answered && (call.empty() || calls_[i].call == call)) return static_cast<long>(i);
    }
    return -1;
}

bool RecordingBackendClient::Answer(size_t index, Json data) { return Settle(index, CallOutcome::Ok(std::move(data))); }

bool RecordingBackendClient::Fail(size_t index, BackendError error) {
    return Settle(index, CallOutcome::Fail(std::move(error)));
}

bool RecordingBackendClient::AnswerNext(const std::string& call, Json data) {
    long index = FindNext(call);
    return index >= 0 && Answer(static_cast<size_t>(index), std::move(data));
}

bool RecordingBackendClient::FailNext(const std::string& call, BackendError error) {
    long index = FindNext(call);
    return index >= 0 && Fail(static_cast<size_t>(index), std::move(error));
}

bool RecordingBackendClient::AnswerNextFunction(Json result) {
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].answered || !IsFunctionCall(calls_[i].call)) continue;
        // Wraps the bare result as a function call's answer, echoing the name from the request.
        Json answer = {{"FunctionName", calls_[i].request.value("FunctionName", "")},
                       {"FunctionResult", std::move(result)}};
        return Answer(i, std::move(answer));
    }
    return false;
}

}  // namespace platform::sdk::backend
