#pragma once
// The in-process backend client, the default transport: one install's session with an
// EmbeddedBackendServer in the same process. The server answers at once, and the client hands the
// answer over later through the scheduler the host gives (the next frame, or after a delay in
// unscaled seconds), never inside the call.
//
// The fault plan makes a call misbehave on purpose, per call name, per function name or for every
// call: a delay, no answer at all, a failure with a code, an empty login payload, a function
// result of none or not JSON. Offline fails every call with ServiceUnavailable (1123) before it
// reaches the server. A call that fails or never reaches the server leaves nothing on it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/backend/EmbeddedBackendServer.h"

namespace platform::sdk::backend {

struct BackendFault {
    enum class Result { Keep, None, NotJson };

    // Added to the answer's delay, in unscaled seconds.
    double delaySeconds = 0;
    // The server runs the call, but its answer never comes.
    bool neverAnswer = false;
    // Fails the call with this code (and the table's name) without running it on the server.
    std::optional<int> failCode{};
    std::string failMessage = "simulated failure";
    // A login answers without InfoResultPayload.
    bool emptyPayload = false;
    // A function call's FunctionResult becomes null (None) or a text that is no record (NotJson).
    Result functionResult = Result::Keep;
    // How many calls the fault applies to; 0: every call until the faults are cleared.
    int uses = 0;
};

class EmbeddedBackendClient : public JsonBackendClient {
public:
    // Runs `action` after `seconds` of unscaled time on the main thread; 0 means a later frame.
    using Scheduler = std::function<void(double seconds, std::function<void()> action)>;

    EmbeddedBackendClient(EmbeddedBackendServer& server, Scheduler schedule);
    // Answers still scheduled are dropped.
    ~EmbeddedBackendClient() override;

    // `key`: a call's wire name, a function's name (checked first), or "" for every call. Faults
    // of one key apply in the order added.
    void AddFault(const std::string& key, BackendFault fault);
    void ClearFaults() { faults_.clear(); }
    void SetOffline(bool offline) { offline_ = offline; }
    bool IsOffline() const { return offline_; }
    // The delay of every answer, in unscaled seconds (0: the next frame).
    void SetAnswerDelay(double seconds) { answerDelay_ = seconds; }

    EmbeddedBackendServer& Server() { return server_; }

protected:
    void Send(const std::string& call, Json request, Reply reply) override;

private:
    std::optional<BackendFault> TakeFault(const std::string& call, const Json& request);

    EmbeddedBackendServer& server_;
    Scheduler schedule_;
    std::map<std::string, std::vector<BackendFault>> faults_;
    bool offline_ = false;
    double answerDelay_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::sdk::backend
