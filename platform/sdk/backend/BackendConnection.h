#pragma once
// The backend a game install talks to, chosen by its settings: the embedded reference server
// (the default; a SQLite file in the data folder, or in memory) with the in-process client, or a
// remote endpoint over HTTP (`tessary-backend` or another server of the same protocol).
#include <memory>
#include <string>

#include "platform/sdk/backend/EmbeddedBackendClient.h"
#include "platform/sdk/backend/HttpBackendClient.h"

namespace platform::sdk::backend {

struct BackendSelection {
    // "" for the embedded server; otherwise the http or https URL of a backend.
    std::string endpoint;
    // The embedded server's store: a file path, or "" to keep nothing (in memory).
    std::string databasePath;
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
};

class BackendConnection {
public:
    // Opens the selected backend. Throws std::invalid_argument for a refused endpoint and the
    // store's error when the database cannot be opened.
    static std::unique_ptr<BackendConnection> Open(const BackendSelection& selection,
                                                   EmbeddedBackendClient::Scheduler schedule,
                                                   HttpBackendClient::Post post);

    IBackendClient& Client() { return *client_; }
    // The embedded server (null over HTTP), for tools and tests.
    EmbeddedBackendServer* Server() { return server_.get(); }
    bool IsEmbedded() const { return server_ != nullptr; }

private:
    BackendConnection() = default;
    std::unique_ptr<EmbeddedBackendServer> server_;
    std::unique_ptr<IBackendClient> client_;
};

}  // namespace platform::sdk::backend
