#pragma once
// The built-in localization module behind ILocalizationManager.
//
// Init (GetInitPromise): the language is the saved choice (SelectedLanguage in the save storage's
// unlinked bucket), else English (config `onlyEnglish`) or the device's language, saved at once.
// Then the sheets are loaded strictly one after another; the init resolves after the last one,
// whatever happened to each. The first text met for a (language, key) pair wins: later rows,
// later sheets and rows that arrive later (a lazy download) only add missing keys.
//
// Logging: warnings (each distinct text once per manager) and the errors "Invalid google sheet!",
// "Cannot parse language ..." and "Invalid format for localization key ...!" appear only with the
// config's `enableDebugLog`; "LocalizationManager: Error while parsing/loading ..." and the cache
// write failure are always logged at error level.
//
// Module wiring: construct with the config, SetUp with the save storage, the network manager and
// the preloaded sheets (in the asset cache's order), then GetInitPromise once. As a module of the
// App (a configurable one: its manifest links the "Configs/LocalizationConfig" asset, preloaded
// with the "Prewarm" label), SetUp(app) takes the config asset, the App's save storage and network
// manager (both awaited before the init) and, when no sheets were given, the sheets shipped in the
// content folder's "localization" folder. Main thread only.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assets/helpers/LocalizedText.h"
#include "assets/localization/ILocalizationManager.h"
#include "assets/localization/LocalizationConfig.h"
#include "assets/localization/LocalizationSheet.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class ISaveStorage;
class INetworkManager;

class LocalizationManager : public Module, public ILocalizationManager {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.LocalizationManager";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<LocalizationManager>& record);
    // The saved choice of language (a value record of the save).
    struct SelectedLanguage {
        static constexpr std::string_view kTypeName = "Vantor.Core.LocalizationManager+SelectedLanguage";
        static constexpr std::string_view kModuleName = "Vantor.Core";
        // Its saved fields, for the type registry.
        static void Describe(platform::json::RecordBuilder<SelectedLanguage>& record);
        static constexpr bool kValueRecord = true;
        platform::device::DeviceLanguage language = platform::device::DeviceLanguage::Afrikaans;
    };

    static constexpr std::string_view EmptyKeyText = "#empty_localization_key";

    LocalizationManager();
    explicit LocalizationManager(std::shared_ptr<LocalizationConfig> config);
    // As a configurable module: the config asset comes through the link, loaded first thing in the
    // init (a link without a LocalizationConfig leaves the defaults of a new config).
    explicit LocalizationManager(std::shared_ptr<ModuleConfigLink> configLink);
    ~LocalizationManager() override;

    // Module hooks. `storage` and `net` may be null (no saved choice; no downloads).
    void SetUp(ISaveStorage* storage, INetworkManager* net, std::vector<std::shared_ptr<LocalizationSheet>> sheets);
    using Module::SetUp;
    // Starts the init once; later calls return the same promise.
    IPromisePtr<> GetInitPromise() override;

    // ILocalizationManager
    std::vector<platform::device::DeviceLanguage> GetAvailableLanguages() const override;
    platform::device::DeviceLanguage CurrentLanguage() const override { return currentLanguage_; }
    std::string GetText(std::string_view key) override;
    std::string GetText(std::string_view key, const FormatArguments& args) override;
    platform::SubscriptionToken AddOnLanguageChanged(std::function<void()> handler) override;
    bool RemoveOnLanguageChanged(platform::SubscriptionToken token) override;
    void SetLanguage(platform::device::DeviceLanguage language) override;
    std::string GetLanguageIcon(platform::device::DeviceLanguage language) const override;

    // Adds the texts of `rows` (row 0 the header) to the tables. Rows with more cells than the
    // header are reported as "LocalizationManager: Error while parsing <sheet>: ..." and read up
    // to the header's width.
    void ParseSheet(const LocalizationSheet::Rows& rows, char separator, std::string_view sheetName);

    // GetText(key, args) as the helpers' text lookup.
    LocalizedText AsLocalizedText();

    const LocalizationConfig& Config() const { return *config_; }
    bool DebugLogEnabled() const { return config_->enableDebugLog; }

protected:
    void OnSetUp(IApp* app) override;

private:
    struct Lookup {
        std::string text;
        bool found = false;
    };
    Lookup Find(std::string_view key, platform::device::DeviceLanguage language);
    // Chooses the language and loads the sheets one after another (the config is known by then).
    void StartInit();
    void LoadSheet(size_t index);
    void Warn(const std::string& text);
    void DebugError(const std::string& text) const;

    platform::device::DeviceLanguage currentLanguage_ = platform::device::DeviceLanguage::English;
    PromisePtr<> downloadPromise_;
    std::vector<std::shared_ptr<LocalizationSheet>> sheets_;
    std::set<std::string, std::less<>> warnings_;
    std::map<platform::device::DeviceLanguage, std::unordered_map<std::string, std::string>> dict_;
    std::shared_ptr<LocalizationConfig> config_;
    platform::Event<> onLanguageChanged_;
    ISaveStorage* storage_ = nullptr;
    INetworkManager* net_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vantor::core
