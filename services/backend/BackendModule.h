#pragma once
// The App's backend client, chosen by its config:
//   "embedded"       the reference server in this process, its store in memory (the default);
//   "embedded+file"  the same with its store in `file`, a file name in the data folder, so accounts
//                    and their data stay across runs;
//   "http"           the backend behind `endpoint` (an http or https URL), e.g. `tessary-backend`;
//                    connect and total time-outs of 5 s and 15 s, so no answer is waited for for ever.
// Answers of the embedded client come on later frames through the App's timer (its delays in
// unscaled time); answers over HTTP are handed to the main thread through the kernel's Dispatcher.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "kernel/modules/Module.h"
#include "platform/json/Dom.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/sdk/backend/BackendConnection.h"
#include "services/backend/IBackendSdk.h"

namespace qorvane::playfab {

class BackendConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.BackendConfig";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static void Describe(platform::json::RecordBuilder<BackendConfig>& record);

    std::string mode = "embedded";
    std::string file = "backend.sqlite";
    std::string endpoint;
    // The game's title data (key -> the config's JSON) that the embedded server serves while its
    // title has no entry of its own under that key; not used over http.
    std::map<std::string, platform::json::Dom> titleData;
};

class BackendModule : public vantor::core::Module, public IBackendSdk {
public:
    static void Describe(platform::json::RecordBuilder<BackendModule>& record);
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.BackendModule";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";

    using Module::Module;
    ~BackendModule() override;

    vantor::core::IPromisePtr<> GetInitPromise() override;
    platform::sdk::backend::IBackendClient* Client() override { return connection_ ? &connection_->Client() : nullptr; }
    // The embedded server (nothing in the http mode).
    platform::sdk::backend::EmbeddedBackendServer* Server() { return connection_ ? connection_->Server() : nullptr; }

private:
    std::unique_ptr<platform::sdk::backend::BackendConnection> connection_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::playfab
