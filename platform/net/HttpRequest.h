#pragma once
// One HTTP GET, as a phone engine's web request: create it, optionally set a time-out, Send it,
// and read its outcome once it is done.
//
// Sending never completes inside the call: the request runs in an HttpClient that is polled once
// per frame on the main thread, and the completion callback runs from such a poll. Only http and
// https addresses are fetched, redirects are followed up to MaxRedirects and only to http or https,
// and TLS certificates and host names are always verified. An address of another kind fails as a
// network error (in a later poll, like every other failure).
//
// Outcome: a network error (no connection, time-out, refused address or redirect, abort) sets
// isNetworkError; an answer with a status of 400 or more sets isHttpError and keeps the body. The
// error text is set in both cases.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {

class HttpClient;

namespace detail {
// Where one transfer writes its body, and its size limit (0: none).
struct BodySink {
    std::vector<uint8_t>* data = nullptr;
    uint64_t maxBytes = 0;
    bool overflowed = false;
};
}  // namespace detail

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    using CompletionCallback = std::function<void(HttpRequest&)>;
    static constexpr int MaxRedirects = 5;

    static std::shared_ptr<HttpRequest> Get(std::string url);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Whole seconds for the entire transfer, from Send on the client's clock; 0 (the default) or
    // less sets none. A request that runs longer fails at the next poll after its time ran out.
    void SetTimeout(int seconds) { timeoutSeconds_ = seconds < 0 ? 0 : seconds; }
    int timeout() const { return timeoutSeconds_; }
    // The most body bytes taken; a longer body fails the request ("... exceeds N bytes"). 0 (the
    // default): no limit.
    void SetMaxBytes(uint64_t bytes) { maxBytes_ = bytes; }
    uint64_t maxBytes() const { return maxBytes_; }

    // Starts the request on `client` (the shared client when null). `onComplete` runs once, on the
    // main thread, from a later poll. Sending a request twice throws InvalidOperationException.
    void Send(CompletionCallback onComplete = nullptr, HttpClient* client = nullptr);
    // Ends a running request: it completes with the network error "Request aborted" at the next
    // poll. Does nothing once the request is done or before it is sent.
    void Abort();

    const std::string& url() const { return url_; }
    bool isSent() const { return sent_; }
    bool isDone() const { return done_; }
    bool isNetworkError() const { return networkError_; }
    bool isHttpError() const { return httpError_; }
    // "" when the request succeeded.
    const std::string& error() const { return error_; }
    // The final status code (after redirects); 0 before an answer.
    long responseCode() const { return responseCode_; }

    // The body received so far (all of it once done).
    const std::vector<uint8_t>& data() const { return data_; }
    std::string text() const { return std::string(data_.begin(), data_.end()); }
    uint64_t downloadedBytes() const { return data_.size(); }
    // 0..1: the share of the announced body length received; 0 while the length is unknown and 1
    // once the request is done.
    float downloadProgress() const;

private:
    friend class HttpClient;
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    void Fail(std::string error) {
        networkError_ = true;
        error_ = std::move(error);
    }

    std::string url_;
    int timeoutSeconds_ = 0;
    uint64_t maxBytes_ = 0;
    double startedAt_ = 0;  // the client's clock at Send
    bool sent_ = false;
    bool done_ = false;
    bool networkError_ = false;
    bool httpError_ = false;
    bool abortRequested_ = false;
    std::string error_;
    long responseCode_ = 0;
    std::string statusLine_;
    int64_t contentLength_ = -1;
    std::vector<uint8_t> data_;
    CompletionCallback onComplete_;
    HttpClient* client_ = nullptr;
    void* handle_ = nullptr;  // the transfer while it runs
    detail::BodySink sink_;
    char errorBuffer_[256] = {};
};

}  // namespace platform::net
