/*
 * Turns the module's config into an open backend connection. GetInitPromise checks the mode and
 * its one relevant setting, fills a selection, and opens the connection with two callbacks, one
 * for delayed work and one for handing work to the main thread. Bad settings and exceptions from
 * opening become rejected promises. Settings are checked before anything is opened, so a refused
 * config leaves connection_ unset and Client() returns null.
 */
#include "services/backend/BackendModule.h"
#include "services/backend/ConfigurableModule.h"

#include "kernel/app/IApp.h"
#include "platform/device/DataFolder.h"
#include "platform/json/RecordBuilder.h"
#include "kernel/dispatcher/Dispatcher.h"

namespace qorvane::playfab {

namespace sdk = platform::sdk::backend;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

namespace {

// A plain file name: no folder part, nothing that leaves the data folder.
bool IsPlainFileName(const std::string& name) {
    // "../x.sqlite" fails on its slash, while "a..b" passes. The null character is tested because
    // a std::string can hold one in the middle, where a C-style path would end early.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

void BackendConfig::Describe(platform::json::RecordBuilder<BackendConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("mode", &BackendConfig::mode)
        .Field("file", &BackendConfig::file)
        .Field("endpoint", &BackendConfig::endpoint)
        .Field("titleData", &BackendConfig::titleData);
}

// Members are destroyed in reverse order of declaration, so alive_ goes before connection_:
// actions still waiting on the timer already count as expired while the connection shuts down.
// Keep alive_ declared last.
BackendModule::~BackendModule() = default;

IPromisePtr<> BackendModule::GetInitPromise() {
    auto config = GetModuleConfig<BackendConfig>();
    // Without a config the defaults apply, which means the "embedded" mode; that mode leaves both
    // the path and the endpoint of the selection untouched.
    if (!config) config = std::make_shared<BackendConfig>();
    sdk::BackendSelection selection;
    if (config->mode == "embedded+file") {
        if (!IsPlainFileName(config->file))
            return Promise<>::Rejected(platform::MakeError<platform::ArgumentException>(
                "The backend's file must be a plain file name in the data folder: \"" + config->file + "\""));
        std::error_code ec;
        // The overload with an error code is used because this runs outside the try block below,
        // where a filesystem exception would escape instead of rejecting the promise.
        std::filesystem::create_directories(platform::device::DataFolder::Path(), ec);
        selection.databasePath = (platform::device::DataFolder::Path() / config->file).string();
    } else if (config->mode == "http") {
        const std::string refusal = sdk::HttpBackendClient::CheckEndpoint(config->endpoint);
        if (!refusal.empty())
            return Promise<>::Rejected(
                platform::MakeError<platform::ArgumentException>("The backend's endpoint is refused: " + refusal));
        selection.endpoint = config->endpoint;
    } else if (config->mode != "embedded") {
        return Promise<>::Rejected(platform::MakeError<platform::ArgumentException>(
            "Unknown backend mode \"" + config->mode + "\"; use embedded, embedded+file or http"));
    }
    auto schedule = [alive = std::weak_ptr<bool>(alive_), this](double seconds, std::function<void()> action) {
        vantor::core::ITimer* timer = app ? app->Timer() : nullptr;
        if (!timer || alive.expired()) return;
        // A delay of zero or less still goes through the timer, so the action is never called
        // directly from inside schedule.
        auto wait = seconds > 0 ? timer->WaitForUnscaled(static_cast<float>(seconds)) : timer->WaitForMainThread();
        // The module can be destroyed during the wait, so alive is tested again when it ends.
        wait->Done([alive, action = std::move(action)] {
            if (!alive.expired()) action();
        });
    };
    auto post = [](std::function<void()> action) { vantor::core::Dispatcher::RunOnMainThread(std::move(action)); };
    // The block also covers the title data, so a failure while handing over an entry rejects init
    // too.
    try {
        connection_ = sdk::BackendConnection::Open(selection, schedule, post);
        if (sdk::EmbeddedBackendServer* server = connection_->Server())
            for (const auto& [key, value] : config->titleData) server->SetDefaultTitleData(key, value.dump());
    } catch (const std::exception& e) {
        return Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>(
            std::string("The backend cannot be opened: ") + e.what()));
    }
    return Promise<>::Resolved();
}

void BackendModule::Describe(platform::json::RecordBuilder<BackendModule>& record) {
    record.Base<vantor::core::Module>().Interface<IBackendSdk>();
    // Adds the config's type name and a factory that calls M(link); this needs the constructors
    // inherited through "using Module::Module".
    DescribeConfigurable<BackendModule, BackendConfig>(record);
}

}  // namespace qorvane::playfab
