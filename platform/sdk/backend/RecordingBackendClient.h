#pragma once
// The recording fake of IBackendClient for unit tests: every call is kept with its request as
// JSON and stays unanswered until the test answers or fails it, so answers always come after the
// call. Answering a login with a `SessionTicket` logs the client in, as with a real transport.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/sdk/backend/JsonBackendClient.h"

namespace platform::sdk::backend {

class RecordingBackendClient : public JsonBackendClient {
public:
    struct SentCall {
        std::string call;
        Json request;
        // The session the call went out with ("" before a login).
        std::string session;
        bool answered = false;
    };

    const std::vector<SentCall>& Calls() const { return calls_; }
    // How many calls of that name were sent; for the two function calls `functionName` narrows
    // the count to one function.
    size_t CountOf(const std::string& call, const std::string& functionName = "") const;
    size_t PendingCount() const;

    // Answer call number `index` (in sending order); false when there is none or it was answered.
    bool Answer(size_t index, Json data);
    bool Fail(size_t index, BackendError error);
    // Answer the oldest unanswered call of that name (any name when empty).
    bool AnswerNext(const std::string& call, Json data);
    bool FailNext(const std::string& call, BackendError error);
    // A function call's usual answer: {"FunctionName", "FunctionResult": result}.
    bool AnswerNextFunction(Json result);

    // Starts or ends a session without a login round (tests that begin logged in).
    void SetLoggedIn(bool loggedIn) { SetSessionTicket(loggedIn ? "fake-session" : ""); }

protected:
    void Send(const std::string& call, Json request, Reply reply) override;

private:
    bool Settle(size_t index, CallOutcome outcome);
    long FindNext(const std::string& call) const;

    std::vector<SentCall> calls_;
    std::vector<Reply> replies_;
};

}  // namespace platform::sdk::backend
