/*
 * Runs HTTP GET transfers side by side on one libcurl multi handle, without blocking the caller.
 * Start puts a request in active_, or in pending_ if it failed before a transfer began. Poll,
 * called from the runtime's network slot or directly, gathers failed, aborted, completed and
 * overdue requests, marks them done and then runs their callbacks. An easy handle belongs to its
 * request from Start until Release. The lists have no lock, so one client's calls must not overlap
 * across threads.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpUrl.h"
#include "platform/runtime/Runtime.h"

namespace platform::net {

namespace {

constexpr const char* AllowedProtocols = "http,https";

// libcurl's global setup must come before its other calls and is shared by the whole process, so
// call_once covers several clients. A failure is logged and not retried.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) Log::Error(std::string("HTTP client: curl_global_init failed: ") + curl_easy_strerror(code));
    });
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<detail::BodySink*>(user);
    const size_t bytes = size * count;
    // Returning less than given makes the transfer fail (a write error).
    if (sink->maxBytes > 0 && sink->data->size() + bytes > sink->maxBytes) {
        // curl reports just a generic write error, and this flag lets Finish name the real cause.
        sink->overflowed = true;
        return 0;
    }
    sink->data->insert(sink->data->end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + bytes);
    return bytes;
}

// curl calls this for each header line, including those of redirect responses. Every new status
// line replaces the last, so the final response's line remains for error text.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto* statusLine = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        statusLine->assign(line);
    }
    // Lines that are not kept must still be reported as consumed, or curl would fail the transfer.
    return bytes;
}

}  // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    // The easy handles must leave the multi handle before it is destroyed.
    AbortAll();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

bool HttpClient::EnsureMulti() {
    if (multi_) return true;
    InitCurlOnce();
    multi_ = curl_multi_init();
    return multi_ != nullptr;
}

HttpClient& HttpClient::Shared() {
    // Never deleted, so the shared client remains usable while other static objects are destroyed
    // at exit.
    static HttpClient* shared = new HttpClient();
    return *shared;
}

// Start times and timeout checks both read this clock, so switch it while no transfer is active;
// otherwise the differences mix two time bases.
void HttpClient::SetClock(std::function<double()> now) { clock_ = std::move(now); }

double HttpClient::Now() const {
    if (clock_) return clock_();
    // A steady clock keeps timeouts unaffected by changes to the system time.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void HttpClient::HookIntoRuntime() {
    if (!hook_.expired()) return;
    Runtime* runtime = Runtime::Current();
    // Without a current runtime, requests advance only when somebody calls Poll directly.
    if (!runtime) return;
    // The sentinel lives inside the runtime's callback list: once that runtime is gone, hook_
    // expires and the next Send hooks into the runtime current then.
    auto sentinel = std::make_shared<int>(0);
    hook_ = sentinel;
    runtime->AddHook(FrameSlot::Network, [this, sentinel] { Poll(); });
}

// Early failures go to pending_ instead of calling back at once, so onComplete_ never runs inside
// Start and the caller sees one order of events for success and failure.
void HttpClient::Start(std::shared_ptr<HttpRequest> request) {
    HookIntoRuntime();
    if (!HttpUrl::IsAllowed(request->url_)) {
        const std::string scheme = HttpUrl::Scheme(request->url_);
        request->Fail(scheme.empty() ? std::string("Unsupported URL: only http and https addresses can be requested")
                                     : "Unsupported URL scheme \"" + scheme + "\": only http and https are allowed");
        pending_.push_back(std::move(request));
        return;
    }
    if (!EnsureMulti()) {
        request->Fail("HTTP client: curl_multi_init failed");
        pending_.push_back(std::move(request));
        return;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        request->Fail("Cannot create the HTTP transfer");
        pending_.push_back(std::move(request));
        return;
    }
    HttpRequest& r = *request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, AllowedProtocols);
    // The URL check above covers just the first address. This applies the same limit to every
    // redirect target.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, AllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(HttpRequest::MaxRedirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, in addition to the chain check
    // enabled by VERIFYPEER.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Stops curl from using signals, which would affect the whole process in a threaded program.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tessary");
    if (!trustedCertificates_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, trustedCertificates_.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    r.sink_ = detail::BodySink{&r.data_, r.maxBytes_, false};
    // curl keeps raw pointers to the sink, status line and error buffer inside the request. The
    // shared pointer in active_ keeps them alive until Release closes the handle.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r.sink_);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r.statusLine_);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.errorBuffer_);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
    const CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    if (added != CURLM_OK) {
        // The handle never joined the multi handle and is not yet stored in the request, so it is
        // closed here directly instead of through Release.
        curl_easy_cleanup(easy);
        request->Fail(std::string("Cannot start the HTTP transfer: ") + curl_multi_strerror(added));
        pending_.push_back(std::move(request));
        return;
    }
    r.handle_ = easy;
    r.startedAt_ = Now();
    active_.push_back(std::move(request));
}

// The announced length must be read before cleanup destroys the handle, and the handle must leave
// the multi handle before it is closed. Clearing handle_ makes a second call do nothing.
void HttpClient::Release(HttpRequest& request) {
    if (!request.handle_) return;
    CURL* easy = static_cast<CURL*>(request.handle_);
    curl_off_t announced = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK)
        request.contentLength_ = static_cast<int64_t>(announced);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    curl_easy_cleanup(easy);
    request.handle_ = nullptr;
}

void HttpClient::Finish(const std::shared_ptr<HttpRequest>& request, int curlResult) {
    HttpRequest& r = *request;
    long code = 0;
    curl_easy_getinfo(static_cast<CURL*>(r.handle_), CURLINFO_RESPONSE_CODE, &code);
    r.responseCode_ = code;
    // Overflow is tested first because it also arrives as a curl error and would otherwise get a
    // vague message.
    if (curlResult != CURLE_OK && r.sink_.overflowed) {
        r.Fail("The response body exceeds " + std::to_string(r.maxBytes_) + " bytes");
    } else if (curlResult != CURLE_OK) {
        // curl does not fill the buffer for every error, so its general text for the code is the
        // fallback.
        const char* text = r.errorBuffer_[0] ? r.errorBuffer_ : curl_easy_strerror(static_cast<CURLcode>(curlResult));
        r.Fail(text);
    } else if (code >= 400) {
        r.httpError_ = true;
        r.error_ = r.statusLine_.empty() ? "HTTP error " + std::to_string(code) : r.statusLine_;
    }
    Release(r);
}

void HttpClient::Poll() {
    // Taking the list out first means that a request failing in Start during a callback lands in
    // the emptied pending_ and waits for the next Poll.
    std::vector<std::shared_ptr<HttpRequest>> finished = std::move(pending_);
    pending_.clear();

    // Aborts are handled before curl runs, so an aborted request receives no more data.
    for (auto it = active_.begin(); it != active_.end();) {
        if ((*it)->abortRequested_) {
            Release(**it);
            (*it)->Fail("Request aborted");
            finished.push_back(std::move(*it));
            it = active_.erase(it);
        } else {
            ++it;
        }
    }

    if (!active_.empty()) {
        int running = 0;
        curl_multi_perform(static_cast<CURLM*>(multi_), &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(active_.begin(), active_.end(),
                                   [&](const auto& r) { return r->handle_ == message->easy_handle; });
            if (it == active_.end()) continue;
            std::shared_ptr<HttpRequest> request = std::move(*it);
            active_.erase(it);
            // Finish removes the handle from the multi handle, which invalidates the message, so
            // the result is passed by value and message is not used afterwards.
            Finish(request, message->data.result);
            finished.push_back(std::move(request));
        }
    }

    // Runs after completions are collected, so a transfer that finished in this pass is not
    // reported as timed out.
    EndOverdue(finished);

    // The whole batch is marked before the first callback, so a callback looking at another
    // request in it sees that one done too.
    for (auto& request : finished) request->done_ = true;
    for (auto& request : finished) {
        // Moving the callback out makes it run at most once and drops what it captured afterwards,
        // which may include the request itself.
        auto callback = std::move(request->onComplete_);
        request->onComplete_ = nullptr;
        if (!callback) continue;
        try {
            callback(*request);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

void HttpClient::EndOverdue(std::vector<std::shared_ptr<HttpRequest>>& finished) {
    if (active_.empty()) return;
    const double now = Now();
    for (auto it = active_.begin(); it != active_.end();) {
        HttpRequest& r = **it;
        // A timeout of 0 or less disables the limit. A 30 s request started at 100 ends at the
        // first Poll where the clock reads 130 or more.
        if (r.timeoutSeconds_ > 0 && now - r.startedAt_ >= r.timeoutSeconds_) {
            long code = 0;
            curl_easy_getinfo(static_cast<CURL*>(r.handle_), CURLINFO_RESPONSE_CODE, &code);
            r.responseCode_ = code;
            Release(r);
            r.Fail("Operation timed out after " + std::to_string(r.timeoutSeconds_) + " s with " +
                   std::to_string(r.data_.size()) + " bytes received");
            finished.push_back(std::move(*it));
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns at once when there is nothing to wait for or when Poll already has work: a failed start
// or an abort. Otherwise it sleeps until a socket is ready or the time is up; moving the data is
// left to Poll.
void HttpClient::WaitForActivity(int milliseconds) {
    if (!pending_.empty() || active_.empty()) return;
    for (const auto& r : active_)
        if (r->abortRequested_) return;
    int ready = 0;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, milliseconds < 0 ? 0 : milliseconds, &ready);
}

// Ends everything silently: callbacks are dropped rather than called, and the requests are neither
// failed nor marked done. Anyone waiting on done_ must not rely on it after this.
void HttpClient::AbortAll() {
    for (auto& request : active_) {
        Release(*request);
        request->onComplete_ = nullptr;
    }
    for (auto& request : pending_) request->onComplete_ = nullptr;
    active_.clear();
    pending_.clear();
}

}  // namespace platform::net
