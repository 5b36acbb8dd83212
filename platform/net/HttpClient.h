#pragma once
// The transfers of HttpRequest: one libcurl multi handle, driven by Poll() on the main thread.
//
// The shared client hooks itself into the current Runtime's Network slot when a request is
// sent, so every frame polls it; when the runtime changes it hooks into the new one at the next
// Send. Without a runtime, the owner of the loop calls Poll() itself. Nothing here locks: all calls
// belong to the main thread. libcurl (and the TLS library under it) is set up at the first request
// that gets as far as a transfer, not when the client is made: a run that sends nothing never loads
// their configuration.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {

class HttpRequest;

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client (made on first use, never destroyed).
    static HttpClient& Shared();

    // Advances every transfer without blocking and runs the completion callbacks of the requests
    // that finished (also of those refused or aborted since the last poll).
    void Poll();
    // Waits up to `milliseconds` until a transfer has something to do (data, a time-out of its
    // own), without running any callback; returns at once when nothing runs. For loops that idle
    // between frames, such as headless runs and tests.
    void WaitForActivity(int milliseconds);

    // The clock request time-outs are measured on, in seconds; null restores the default (the
    // system's steady clock). Tests drive it by hand.
    void SetClock(std::function<double()> now);
    double Now() const;

    // The certificate authorities that HTTPS servers are checked against: a PEM file, used instead
    // of the system's bundle by requests started from now on; "" restores the system's bundle.
    // Verification itself stays on.
    void SetTrustedCertificates(std::string pemFile) { trustedCertificates_ = std::move(pemFile); }

    // Requests sent and not yet completed.
    size_t ActiveCount() const { return active_.size() + pending_.size(); }
    // Drops every running request without calling its callback (shutdown).
    void AbortAll();

private:
    friend class HttpRequest;
    void Start(std::shared_ptr<HttpRequest> request);
    void HookIntoRuntime();
    void Finish(const std::shared_ptr<HttpRequest>& request, int curlResult);
    // Fails the running requests whose time-out has passed.
    void EndOverdue(std::vector<std::shared_ptr<HttpRequest>>& finished);
    void Release(HttpRequest& request);
    // Sets up libcurl and the multi handle on first use; false when that failed.
    bool EnsureMulti();

    void* multi_ = nullptr;                              // null until the first transfer
    std::vector<std::shared_ptr<HttpRequest>> active_;   // in the multi handle
    std::vector<std::shared_ptr<HttpRequest>> pending_;  // refused before starting; complete at the next poll
    std::weak_ptr<int> hook_;                            // alive while a runtime's Network hook polls us
    std::function<double()> clock_;                      // null: the steady clock
    std::string trustedCertificates_;                    // "": the system's bundle
};

}  // namespace platform::net
