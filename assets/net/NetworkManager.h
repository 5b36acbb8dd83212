#pragma once
// The built-in network module behind INetworkManager, on the platform HTTP client. It keeps no
// state between requests: each request lives until it completes, nothing cancels or retries it,
// and a completion settles its promise even when the caller lost interest. It logs nothing itself
// (a rejected typed promise is written to the engine log by the promise).
//
// Pictures (DownloadImage) are fetched over http or https only, at most kMaxImageBytes within
// kImageTimeoutSeconds; a larger or slower answer rejects with the transfer's error.
// Pictures are decoded by the decoder the app installs (SetImageDecoder; the SDL back end's
// ImageCodec in the game); without one, or when the bytes are no picture, DownloadImage rejects
// with "Empty response", as for an answer without a picture.
//
// Module hooks: the module has no config; GetInitPromise resolves at once. Raw downloads report
// progress from the Network slot of the current runtime, first right after sending and then once
// per frame until the request is done.
#include <functional>
#include <memory>
#include <span>

#include "assets/net/INetworkManager.h"
#include "kernel/modules/Module.h"
#include "platform/json/RecordBuilderFwd.h"

namespace platform::net {
class HttpClient;
}

namespace vantor::core {

class NetworkManager : public Module, public INetworkManager {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.NetworkManager";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<NetworkManager>& record);
    using ImageDecoder = std::function<std::shared_ptr<Texture>(std::span<const uint8_t> bytes)>;
    // A picture download fails beyond these: 2 MiB of body, 20 s in all.
    static constexpr uint64_t kMaxImageBytes = 2 * 1024 * 1024;
    static constexpr int kImageTimeoutSeconds = 20;

    // On the shared HTTP client.
    NetworkManager();
    explicit NetworkManager(platform::net::HttpClient& client);

    IPromisePtr<> GetInitPromise() override;
    // The decoder new managers start with (the app installs its picture codec here).
    static void SetDefaultImageDecoder(ImageDecoder decoder);
    void SetImageDecoder(ImageDecoder decoder) { decoder_ = std::move(decoder); }

    IPromisePtr<std::string> Get(const std::string& url, int timeoutSeconds = 5) override;
    IPromisePtr<std::shared_ptr<Texture>> DownloadImage(const std::string& url) override;
    IPromisePtr<std::vector<uint8_t>> DownloadRaw(const std::string& url,
                                                  std::function<void(int64_t)> progressBytes = nullptr) override;

private:
    platform::net::HttpClient* client_;
    ImageDecoder decoder_;
};

}  // namespace vantor::core
