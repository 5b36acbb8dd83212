#pragma once
// The settled state of a promise, captured by shared pointer so a late answer never writes into a
// finished test frame.
#include <memory>
#include <optional>
#include <string>

#include "BackendFixture.h"

namespace backendtest {

template <class T>
struct Outcome {
    bool settled = false;
    std::optional<T> value;
    std::string error;
    bool Resolved() const { return settled && value.has_value(); }
    bool Rejected() const { return settled && !value.has_value(); }
};

template <class T>
std::shared_ptr<Outcome<T>> Watch(const IPromisePtr<T>& promise) {
    auto out = std::make_shared<Outcome<T>>();
    promise
        ->Done([out](const T& value) {
            out->settled = true;
            out->value = value;
        })
        .Catch([out](const std::exception_ptr& e) {
            out->settled = true;
            out->error = MessageOf(e);
        });
    return out;
}

inline std::shared_ptr<Outcome<bool>> Watch(const IPromisePtr<>& promise) {
    auto out = std::make_shared<Outcome<bool>>();
    promise
        ->Done([out] {
            out->settled = true;
            out->value = true;
        })
        .Catch([out](const std::exception_ptr& e) {
            out->settled = true;
            out->error = MessageOf(e);
        });
    return out;
}

// A session of `customId` straight on the server (a player the test sets up by hand).
inline std::string ServerLogin(platform::sdk::backend::EmbeddedBackendServer& server, const std::string& customId,
                               const std::string& titleId = "T1") {
    namespace sdk = platform::sdk::backend;
    sdk::Json request = sdk::LoginWithCustomIdRequest{customId, titleId, true, {true, true}};
    auto outcome = server.Handle("", sdk::calls::kLoginWithCustomId, request);
    return outcome.data.value("SessionTicket", "");
}

}  // namespace backendtest
