#pragma once
// The backend client over HTTP: each call is one POST of its request record to
// {endpoint}/Client/{CallName} (BackendEnvelope.h), the session ticket in a header after a login.
// Transfers run on one worker thread (libcurl's multi interface, so calls overlap); each answer
// is handed to the main thread through `post` (the kernel's Dispatcher in the game) and its
// callback runs there.
//
// Only http and https are spoken, redirects are not followed, and every request has a connect
// and a total time-out, so no answer is lost for ever: a transfer that fails or runs out of time
// answers ServiceUnavailable (1123). The endpoint is a full URL from configuration; call names are
// this client's own, so nothing from outside goes into the URL.
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sdk/backend/JsonBackendClient.h"

namespace platform::sdk::backend {

struct HttpBackendSettings {
    // "http://127.0.0.1:8080" or "https://backend.example/api"; no query or fragment.
    std::string endpoint;
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    // A larger answer fails the call.
    size_t maxAnswerBytes = 8u << 20;
    // PEM file of the certificate authorities for https; "" for the system's bundle.
    std::string trustedCertificates;
};

class HttpBackendClient : public JsonBackendClient {
public:
    // Hands an action to the main thread; callable from any thread.
    using Post = std::function<void(std::function<void()>)>;

    // Throws std::invalid_argument for an endpoint that is not an http or https URL.
    HttpBackendClient(HttpBackendSettings settings, Post post);
    // Stops the worker; answers not yet handed over are dropped, running transfers aborted.
    ~HttpBackendClient() override;

    // Checks an endpoint; returns the reason it is refused, or "" when it is usable.
    static std::string CheckEndpoint(const std::string& endpoint);
    const std::string& Endpoint() const { return settings_.endpoint; }

    // One call under way (opaque; the worker's own).
    struct Transfer;

protected:
    void Send(const std::string& call, Json request, Reply reply) override;

private:
    void Run();

    HttpBackendSettings settings_;
    Post post_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    void* multi_ = nullptr;
    std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> queued_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace platform::sdk::backend
