/*
 * Sends HTTP GET requests through one client and turns each completion into a settled promise.
 * Every download follows the same path: create the promise, set up the request, send it, and let
 * the callback first rule out a failed request and then judge the content. The completion
 * callbacks capture the promise and, for pictures, the decoder, but not the manager. Raw downloads
 * also poll the running request once per frame to report progress, apart from the callback that
 * settles the promise.
 */
#include "assets/net/NetworkManager.h"

#include "kernel/modules/ModuleAttributes.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/runtime/Runtime.h"

namespace vantor::core {

namespace {

using platform::net::HttpRequest;

constexpr const char* EmptyResponse = "Empty response";

// Rejects with the request's error text when it failed; true when it did.
template <typename T>
bool RejectOnFailure(const HttpRequest& request, Promise<T>& promise) {
    // Returning true means the promise is already rejected, so the calling callback must stop
    // there and not settle it again.
    if (!request.isNetworkError() && !request.isHttpError()) return false;
    promise.Reject(std::make_exception_ptr(platform::Exception(request.error())));
    return true;
}

}  // namespace

NetworkManager::NetworkManager() : NetworkManager(platform::net::HttpClient::Shared()) {}

// The decoder lives inside a function so that it is built on first use, whichever static
// initialiser asks for it first. Returning a reference lets SetDefaultImageDecoder replace it in
// place.
NetworkManager::ImageDecoder& DefaultDecoder() {
    static NetworkManager::ImageDecoder decoder;
    return decoder;
}

NetworkManager::NetworkManager(platform::net::HttpClient& client) : client_(&client), decoder_(DefaultDecoder()) {}

void NetworkManager::SetDefaultImageDecoder(ImageDecoder decoder) { DefaultDecoder() = std::move(decoder); }

// There is nothing to prepare, so whoever waits for this module can go on at once.
IPromisePtr<> NetworkManager::GetInitPromise() { return Promise<>::Resolved(); }

IPromisePtr<std::string> NetworkManager::Get(const std::string& url, int timeoutSeconds) {
    auto promise = Promise<std::string>::Create();
    auto request = HttpRequest::Get(url);
    request->SetTimeout(timeoutSeconds);
    request->Send(
        [promise](HttpRequest& done) {
            if (RejectOnFailure(done, *promise)) return;
            std::string text = done.text();
            // A successful status is not enough: a 200 answer with an empty body is rejected too.
            if (text.empty())
                promise->Reject(std::make_exception_ptr(platform::Exception(EmptyResponse)));
            else
                promise->Resolve(std::move(text));
        },
        client_);
    return promise;
}

IPromisePtr<std::shared_ptr<Texture>> NetworkManager::DownloadImage(const std::string& url) {
    auto promise = Promise<std::shared_ptr<Texture>>::Create();
    auto request = HttpRequest::Get(url);
    // Picture addresses often come from other players: bounded in size and time.
    request->SetMaxBytes(kMaxImageBytes);
    request->SetTimeout(kImageTimeoutSeconds);
    request->Send(
        [promise, decoder = decoder_](HttpRequest& done) {
            if (RejectOnFailure(done, *promise)) return;
            std::shared_ptr<Texture> texture;
            // Without a decoder or without bytes the texture stays null and takes the same
            // rejection as a picture that cannot be decoded.
            if (decoder && !done.data().empty()) {
                // An exception leaving the callback here would skip both the Reject and the
                // Resolve below and leave the caller waiting.
                try {
                    texture = decoder(std::span<const uint8_t>(done.data()));
                } catch (...) {
                    texture = nullptr;  // not a picture: no texture, as the engine's image handler gives
                }
            }
            if (!texture || texture->Empty())
                promise->Reject(std::make_exception_ptr(platform::Exception(EmptyResponse)));
            else
                promise->Resolve(std::move(texture));
        },
        client_);
    return promise;
}

IPromisePtr<std::vector<uint8_t>> NetworkManager::DownloadRaw(const std::string& url,
                                                              std::function<void(int64_t)> progressBytes) {
    auto promise = Promise<std::vector<uint8_t>>::Create();
    auto request = HttpRequest::Get(url);
    request->Send(
        [promise](HttpRequest& done) {
            if (RejectOnFailure(done, *promise)) return;
            // The body is not checked for content here, so an empty answer resolves with an empty
            // vector.
            promise->Resolve(done.data());
        },
        client_);

    // The progress routine: once now, then once per frame until the request is done.
    struct Progress {
        std::shared_ptr<HttpRequest> request;
        PromisePtr<std::vector<uint8_t>> promise;
        std::function<void(int64_t)> progressBytes;
        int64_t lastBytes = 0;
        float lastFraction = 0.0f;
        platform::CallbackToken token = 0;
        bool ended = false;
        // True once the routine has ended.
        bool Step() {
            // Completion is tested before anything is reported, so bytes that arrive just before
            // the end may go unreported. Listeners should take the promise, not a fraction of 1 or
            // a full byte count, as the sign of completion.
            if (ended || request->isDone()) return ended = true;
            const auto bytes = static_cast<int64_t>(request->downloadedBytes());
            // Counts of 0, 512, 512 and 900 in successive frames call the listener twice, with 512
            // and 900.
            if (progressBytes && bytes != lastBytes) {
                lastBytes = bytes;
                progressBytes(bytes);
            }
            const float fraction = request->downloadProgress();
            // Progress goes out only while the promise is still open, because the completion
            // callback settles it independently of this routine.
            if (promise->CurrentState() == PromiseState::Pending && fraction != lastFraction) {
                lastFraction = fraction;
                promise->ReportProgress(fraction);
            }
            return false;
        }
    };
    auto progress = std::make_shared<Progress>();
    progress->request = request;
    progress->promise = promise;
    progress->progressBytes = std::move(progressBytes);
    // The first step runs inside the call itself, so the listener may be called before DownloadRaw
    // returns. A request that is already done needs no hook.
    if (!progress->Step()) {
        // Without a current runtime there are no further progress steps, but the promise is still
        // settled by the callback given to Send.
        if (auto* runtime = platform::Runtime::Current()) {
            // The callback holds the routine until it ends (or until the runtime goes away).
            progress->token = runtime->AddHook(platform::FrameSlot::Network, [progress] {
                if (!progress->Step()) return;
                // The token is read from the shared Progress because AddHook returns it only after
                // this callback has been created. Removing the hook lets go of the callback's hold
                // on the request and the promise.
                if (auto* current = platform::Runtime::Current()) current->RemoveCallback(progress->token);
            });
        }
    }
    return promise;
}

void NetworkManager::Describe(platform::json::RecordBuilder<NetworkManager>& record) {
    record.Base<Module>().Interface<INetworkManager>().Mark(ModuleMarks::DefaultModule);
}

}  // namespace vantor::core
