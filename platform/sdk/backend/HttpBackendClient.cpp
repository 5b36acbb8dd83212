/*
 * Carries backend calls as HTTP POSTs, with one worker thread driving all transfers through a
 * libcurl multi handle. Send packs a call into a Transfer, queues it under mutex_ and wakes the
 * worker. Run takes the queue over, lets libcurl feed the answer to Collect and turns the end of
 * each transfer into a CallOutcome. The outcome travels back through post_, and the reply is
 * skipped if the client is gone by then. The worker starts last in the constructor and is joined
 * in the destructor before the multi handle is freed.
 */
#include "platform/sdk/backend/HttpBackendClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/sdk/backend/BackendEnvelope.h"

namespace platform::sdk::backend {

// Owns everything libcurl holds raw pointers to during a transfer: the body, the header list, the
// error buffer and the object itself as callback data. It is therefore kept behind a unique_ptr,
// so its address stays the same while it moves from the queue to the running list.
struct HttpBackendClient::Transfer {
    std::string url;
    std::string body;
    std::string sessionHeader;
    Reply reply;
    std::string answer;
    size_t limit = 0;
    // Lets Run tell an abort made by Collect from other failures, since libcurl reports it only as
    // a write error.
    bool tooLarge = false;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle must already be out of the multi handle when this runs, which Run sees to
    // before it drops a transfer.
    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

namespace {

// libcurl's global set-up has to come before its other calls. The once_flag lets several clients,
// even on different threads, share a single run of it.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Runs on the worker thread, inside curl_multi_perform. An answer of exactly the limit is
// accepted: with a limit of 1000 and 900 bytes held, a chunk of 100 is kept, while one of 200 is
// dropped whole.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpBackendClient::Transfer*>(user);
    size_t bytes = size * count;
    if (transfer->answer.size() + bytes > transfer->limit) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer
    }
    transfer->answer.append(data, bytes);
    return bytes;
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters, because tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// Returns an empty string for a usable endpoint and otherwise the reason it is refused. The
// lower-case copy serves only the scheme test, and its offsets also fit the original because the
// length does not change.
std::string HttpBackendClient::CheckEndpoint(const std::string& endpoint) {
    std::string lower = Lower(endpoint);
    size_t hostStart = 0;
    if (lower.rfind("http://", 0) == 0) {
        hostStart = 7;
    } else if (lower.rfind("https://", 0) == 0) {
        hostStart = 8;
    } else {
        return "the backend endpoint must be an http or https URL";
    }
    for (unsigned char c : endpoint) {
        if (c <= 0x20 || c == 0x7f) return "the backend endpoint holds a space or a control character";
    }
    // Send appends the call's path to the endpoint, and after a ? or # that path would end up in
    // the query or fragment.
    if (endpoint.find_first_of("?#") != std::string::npos) return "the backend endpoint must not have a query";
    // The host part, port included, runs up to the first slash after the scheme, or to the end
    // without one. For http and a four-letter host, hostStart is 7 and the slash is at 11, which
    // gives 4 characters.
    size_t hostEnd = endpoint.find('/', hostStart);
    std::string host =
        endpoint.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (host.empty() || host[0] == ':' || host.find('@') != std::string::npos)
        return "the backend endpoint needs a host (and no user name)";
    return "";
}

HttpBackendClient::HttpBackendClient(HttpBackendSettings settings, Post post)
    : settings_(std::move(settings)), post_(std::move(post)) {
    std::string problem = CheckEndpoint(settings_.endpoint);
    if (!problem.empty()) throw std::invalid_argument(problem);
    while (!settings_.endpoint.empty() && settings_.endpoint.back() == '/') settings_.endpoint.pop_back();
    InitCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("cannot start the HTTP transfers of the backend client");
    // Started last, since Run uses multi_ at once and a constructor that throws earlier then
    // leaves no running thread behind.
    worker_ = std::thread([this] { Run(); });
}

HttpBackendClient::~HttpBackendClient() {
    // The order matters. Dropping alive_ silences replies already posted, stopping_ is set before
    // the wake-up so that the worker sees it, and the join comes before the cleanup because the
    // worker still uses the multi handle. Calls not finished by now get no reply.
    alive_.reset();
    stopping_ = true;
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpBackendClient::Send(const std::string& call, Json request, Reply reply) {
    auto transfer = std::make_unique<Transfer>();
    transfer->url = settings_.endpoint + kCallPathPrefix + call;
    transfer->body = request.dump();
    // The header is built now, so a later change of the ticket does not affect a call already
    // queued. Without a ticket it stays empty and is not sent.
    if (!SessionTicket().empty()) transfer->sessionHeader = std::string(kSessionHeader) + ": " + SessionTicket();
    transfer->limit = settings_.maxAnswerBytes;
    // The reply runs on the main thread, and only while this client lives.
    std::weak_ptr<bool> alive = alive_;
    Post post = post_;
    transfer->reply = [alive, post, reply = std::move(reply)](CallOutcome outcome) {
        post([alive, reply, outcome = std::move(outcome)]() mutable {
            if (alive.expired()) return;
            reply(std::move(outcome));
        });
    };
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(transfer));
    }
    // Without the wake-up a new call could wait until the worker's poll times out, up to a second.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpBackendClient::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> running;
    // The size test comes first, because such a transfer also has a failed result and would
    // otherwise be reported as an unreachable backend. An HTTP error status is still CURLE_OK, so
    // it goes to ReadEnvelope together with its body.
    auto finish = [&](Transfer& t, CURLcode result) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        CallOutcome outcome;
        if (t.tooLarge) {
            outcome = CallOutcome::Fail(
                BackendError::Make(BackendErrorCode::InvalidResponse, "the backend's answer is too large"));
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            outcome = CallOutcome::Fail(
                BackendError::Make(BackendErrorCode::ServiceUnavailable, "the backend did not answer in time"));
        } else if (result != CURLE_OK) {
            // libcurl does not fill the error buffer for every failure; an empty one falls back to
            // the general text of the code.
            std::string why = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
            outcome = CallOutcome::Fail(
                BackendError::Make(BackendErrorCode::ServiceUnavailable, "cannot reach the backend: " + why));
        } else {
            outcome = ReadEnvelope(t.answer, static_cast<int>(status));
        }
        t.reply(std::move(outcome));
    };

    while (!stopping_) {
        std::deque<std::unique_ptr<Transfer>> fresh;
        {
            std::lock_guard lock(mutex_);
            // The swap keeps the lock short, so Send is not held up while the handles are set up.
            fresh.swap(queued_);
        }
        for (auto& t : fresh) {
            t->easy = curl_easy_init();
            CURL* e = t->easy;
            t->headers = curl_slist_append(t->headers, "Content-Type: application/json");
            if (!t->sessionHeader.empty()) t->headers = curl_slist_append(t->headers, t->sessionHeader.c_str());
            curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
            // Keeps libcurl from using signals for its timeouts, which do not suit a process with
            // several threads.
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // libcurl keeps this pointer without copying the text, so the body must outlive the
            // transfer.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
            curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
            if (!settings_.trustedCertificates.empty())
                curl_easy_setopt(e, CURLOPT_CAINFO, settings_.trustedCertificates.c_str());
            if (curl_multi_add_handle(multi, e) != CURLM_OK) {
                // A handle that was not added will never show up among the finished messages, so
                // its reply has to be given here.
                finish(*t, CURLE_FAILED_INIT);
                continue;
            }
            running.push_back(std::move(t));
        }

        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* done = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
            // Copied before the handle is removed, because the message is no longer valid after
            // that.
            CURLcode result = message->data.result;
            curl_multi_remove_handle(multi, message->easy_handle);
            auto it = std::find_if(running.begin(), running.end(), [&](const auto& t) { return t.get() == done; });
            if (it == running.end()) continue;
            finish(**it, result);
            // Destroys the Transfer and its easy handle, which is why the handle was taken out of
            // the multi handle first.
            running.erase(it);
        }
        // Sleeps until a socket is ready, libcurl has a timeout due, a wake-up arrives or a second
        // has passed.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Detaches what is still running, so that the destructors of the list can free the easy
    // handles. These transfers end without a reply.
    for (auto& t : running) curl_multi_remove_handle(multi, t->easy);
}

}  // namespace platform::sdk::backend
