#pragma once
// Plain HTTP GET requests whose outcome comes back as promises, settled on the main thread in a
// frame after the call. A network failure, a time-out or an HTTP error status rejects with the
// request's error text; an answer without usable content rejects with "Empty response".
//
// The module contract (IModule) is added to the bases once the kernel's module bases exist.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/modules/FixedTypeName.h"
#include "kernel/promises/Promise.h"
#include "platform/gfx/Image.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

// A downloaded picture, decoded into pixels for the UI layer to upload as a texture.
using Texture = platform::gfx::Image;

class INetworkManager {
public:
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<INetworkManager>& record);
    virtual ~INetworkManager() = default;

    // The body as text, with a time-out of `timeoutSeconds` whole seconds (0 or less: none).
    virtual IPromisePtr<std::string> Get(const std::string& url, int timeoutSeconds = 5) = 0;
    // The body decoded as a picture, over http or https only, bounded in size and time (the built-in
    // module: NetworkManager::kMaxImageBytes within kImageTimeoutSeconds).
    virtual IPromisePtr<std::shared_ptr<Texture>> DownloadImage(const std::string& url) = 0;
    // The body's bytes; no time-out. While it runs, `progressBytes` hears each new count of bytes
    // received and the promise's progress each new fraction done (never the same value twice, and
    // never the starting 0).
    virtual IPromisePtr<std::vector<uint8_t>> DownloadRaw(const std::string& url,
                                                          std::function<void(int64_t)> progressBytes = nullptr) = 0;
};

}  // namespace vantor::core

template <>
struct platform::reflect::TypeName<vantor::core::INetworkManager>
    : vantor::core::FixedTypeName<"Vantor.Core.INetworkManager", "Vantor.Core"> {};
