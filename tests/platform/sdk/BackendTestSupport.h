#pragma once
// A server in memory with the reference functions, one client on a manual scheduler, and calls
// that pump frames until their answer arrives.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sdk/backend/EmbeddedBackendClient.h"
#include "platform/sdk/backend/ManualScheduler.h"
#include "platform/sdk/backend/ReferenceCloudFunctions.h"

namespace platform::sdk::backend::testing {

inline constexpr const char* kTitle = "T1";

struct Answer {
    std::optional<FunctionCallResult> result;
    std::optional<BackendError> error;
};

struct BackendFixture {
    explicit BackendFixture(const std::string& path = EmbeddedBackendServer::kInMemory) : server(path) {
        ReferenceCloudFunctions::Install(server);
        server.SetClock([this] { return clock; });
        client.SetTitleId(kTitle);
    }

    // Logs in with `customId` (making the account) and returns the player id.
    std::string Login(const std::string& customId, EmbeddedBackendClient* on = nullptr) {
        EmbeddedBackendClient& c = on ? *on : client;
        std::string player;
        c.LoginWithCustomId(
            {customId, "", true, {true, true}}, [&](const LoginResult& r) { player = r.PlayFabId; },
            [](const BackendError& e) { ADD_FAILURE() << "login failed: " << e.name << " " << e.message; });
        scheduler.Frame();
        return player;
    }

    // Runs a function through the client and waits up to `seconds` for its answer.
    Answer Call(const std::string& name, Json args = Json::object(), double seconds = 0) {
        Answer answer;
        auto refusal = client.ExecuteFunction(
            {name, std::move(args), false}, [&](const FunctionCallResult& r) { answer.result = r; },
            [&](const BackendError& e) { answer.error = e; });
        if (refusal) ADD_FAILURE() << "refused: " << *refusal;
        scheduler.Frame();
        if (seconds > 0) scheduler.Advance(seconds);
        return answer;
    }

    // The result of a function that must answer.
    Json Result(const std::string& name, Json args = Json::object()) {
        Answer answer = Call(name, std::move(args));
        if (!answer.result) {
            ADD_FAILURE() << name << " gave no result";
            return Json();
        }
        if (answer.result->Error) ADD_FAILURE() << name << ": " << answer.result->Error->Error;
        return answer.result->FunctionResult;
    }

    int64_t clock = 1'800'000'000;
    EmbeddedBackendServer server;
    ManualScheduler scheduler;
    EmbeddedBackendClient client{server, scheduler.AsScheduler()};
};

}  // namespace platform::sdk::backend::testing
