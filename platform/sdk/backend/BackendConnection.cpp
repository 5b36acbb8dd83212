/*
 * Builds the client for the selected backend and, when the endpoint is empty, the in-process
 * server behind it.
 */
#include "platform/sdk/backend/BackendConnection.h"

#include "platform/sdk/backend/ReferenceCloudFunctions.h"

namespace platform::sdk::backend {

std::unique_ptr<BackendConnection> BackendConnection::Open(const BackendSelection& selection,
                                                           EmbeddedBackendClient::Scheduler schedule,
                                                           HttpBackendClient::Post post) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<BackendConnection> connection(new BackendConnection());
    if (selection.endpoint.empty()) {
        connection->server_ = std::make_unique<EmbeddedBackendServer>(
            selection.databasePath.empty() ? EmbeddedBackendServer::kInMemory : selection.databasePath);
        // Installed before the client exists, so that no call can reach the server without these
        // functions.
        ReferenceCloudFunctions::Install(*connection->server_);
        // The client works on the server held here; server_ is declared before client_, so the
        // client is destroyed first.
        connection->client_ = std::make_unique<EmbeddedBackendClient>(*connection->server_, std::move(schedule));
    } else {
        // Only this branch uses the post function, and only the embedded one uses the scheduler.
        HttpBackendSettings settings;
        settings.endpoint = selection.endpoint;
        settings.connectTimeoutMs = selection.connectTimeoutMs;
        settings.totalTimeoutMs = selection.totalTimeoutMs;
        connection->client_ = std::make_unique<HttpBackendClient>(std::move(settings), std::move(post));
    }
    return connection;
}

}  // namespace platform::sdk::backend
