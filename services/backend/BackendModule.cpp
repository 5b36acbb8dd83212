#include "services/backend/BackendModule.h"

#include "kernel/app/IApp.h"
#include "platform/device/DataFolder.h"
#include "platform/json/RecordBuilder.h"
#include "platform/sdk/backend/EmbeddedBackendClient.h"
#include "platform/sdk/backend/EmbeddedBackendServer.h"
#include "platform/sdk/backend/ReferenceCloudFunctions.h"

namespace qorvane::playfab {

namespace sdk = platform::sdk::backend;
using vantor::core::IPromise;
using vantor::core::Promise;

namespace {

// A plain file name: no folder part, nothing that leaves the data folder.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

void BackendConfig::Describe(platform::json::RecordBuilder<BackendConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("mode", &BackendConfig::mode)
        .Field("file", &BackendConfig::file)
        .Field("endpoint", &BackendConfig::endpoint);
}

BackendModule::~BackendModule() {
    // The client's scheduled answers refer to the server: the client goes first.
    client_.reset();
    server_.reset();
}

std::shared_ptr<IPromise<>> BackendModule::GetInitPromise() {
    auto config = GetModuleConfig<BackendConfig>();
    if (!config) config = std::make_shared<BackendConfig>();
    std::string path = sdk::EmbeddedBackendServer::kInMemory;
    if (config->mode == "embedded+file") {
        if (!IsPlainFileName(config->file))
            return Promise<>::Rejected(platform::MakeError<platform::ArgumentException>(
                "The backend's file must be a plain file name in the data folder: \"" + config->file + "\""));
        std::error_code ec;
        std::filesystem::create_directories(platform::device::DataFolder::Path(), ec);
        path = (platform::device::DataFolder::Path() / config->file).string();
    } else if (config->mode == "http") {
        return Promise<>::Rejected(platform::MakeError<platform::NotSupportedException>(
            "The HTTP backend transport is not available in this build"));
    } else if (config->mode != "embedded") {
        return Promise<>::Rejected(platform::MakeError<platform::ArgumentException>(
            "Unknown backend mode \"" + config->mode + "\"; use embedded, embedded+file or http"));
    }
    server_ = std::make_unique<sdk::EmbeddedBackendServer>(path);
    sdk::ReferenceCloudFunctions::Install(*server_);
    auto schedule = [alive = std::weak_ptr<bool>(alive_), this](double seconds, std::function<void()> action) {
        vantor::core::ITimer* timer = app ? app->Timer() : nullptr;
        if (!timer || alive.expired()) return;
        auto wait = seconds > 0 ? timer->WaitForUnscaled(static_cast<float>(seconds)) : timer->WaitForMainThread();
        wait->Done([alive, action = std::move(action)] {
            if (!alive.expired()) action();
        });
    };
    client_ = std::make_unique<sdk::EmbeddedBackendClient>(*server_, schedule);
    return Promise<>::Resolved();
}

}  // namespace qorvane::playfab
