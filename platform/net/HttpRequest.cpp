/*
 * Hands a request to a client at most once and reports its state; moving the bytes is the client's
 * work. Send must come first, since Abort has no effect before it.
 */
#include "platform/net/HttpRequest.h"

#include <curl/curl.h>

#include "platform/base/Errors.h"
#include "platform/net/HttpClient.h"

namespace platform::net {

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url)));
}

HttpRequest::~HttpRequest() = default;

void HttpRequest::Send(CompletionCallback onComplete, HttpClient* client) {
    if (sent_) throw InvalidOperationException("The request has been sent already");
    sent_ = true;
    onComplete_ = std::move(onComplete);
    client_ = client ? client : &HttpClient::Shared();
    // shared_from_this() needs an owning shared_ptr; the private constructor makes Get the way to
    // obtain one.
    client_->Start(shared_from_this());
}

void HttpRequest::Abort() {
    if (!sent_ || done_) return;
    abortRequested_ = true;
}

float HttpRequest::downloadProgress() const {
    if (done_) return 1.0f;
    int64_t length = contentLength_;
    if (handle_) {
        curl_off_t announced = -1;
        if (curl_easy_getinfo(static_cast<CURL*>(handle_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK)
            length = static_cast<int64_t>(announced);
    }
    // An unknown length is still -1 here. With 50 of 200 bytes received the share is 0.25.
    if (length <= 0) return 0.0f;
    const double share = static_cast<double>(data_.size()) / static_cast<double>(length);
    return share >= 1.0 ? 1.0f : static_cast<float>(share);
}

}  // namespace platform::net
