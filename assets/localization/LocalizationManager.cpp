/*
 * Builds one table of texts per language from the sheets and answers key lookups from them,
 * falling back to the default language and then to the key itself. GetInitPromise obtains the
 * config, StartInit settles the language, and LoadSheet walks the sheets by index, each finished
 * sheet starting the next until the promise resolves. ParseSheet fills the tables that Find reads,
 * so a lookup made before the init ends sees just the sheets parsed so far. Callbacks given to
 * promises and sheets hold a weak reference to alive_ and do nothing once the manager is gone.
 */
#include "assets/localization/LocalizationManager.h"

#include <filesystem>
#include <optional>

#include "assets/localization/SheetText.h"
#include "assets/localization/ShippedLocalizationSheets.h"
#include "assets/net/INetworkManager.h"
#include "assets/save/ISaveStorage.h"
#include "kernel/app/IApp.h"
#include "kernel/modules/ModuleAttributes.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/codec/Utf.h"
#include "platform/device/SystemLanguage.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

using platform::device::DeviceLanguage;

namespace {

// Turns each U+00A0, two bytes in UTF-8, into one plain space: the four bytes 'A' C2 A0 'B' become
// the three of "A B". Other bytes are copied one by one, so longer characters pass through
// unchanged.
std::string ReplaceNoBreakSpaces(std::string_view text) {
    static constexpr std::string_view NoBreakSpace = "\xC2\xA0";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text.substr(i, NoBreakSpace.size()) == NoBreakSpace) {
            out += ' ';
            i += NoBreakSpace.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

LocalizationManager::LocalizationManager() : LocalizationManager(std::make_shared<LocalizationConfig>()) {}

// A null config is replaced by a default one, because config_ is dereferenced without a check.
LocalizationManager::LocalizationManager(std::shared_ptr<LocalizationConfig> config)
    : config_(config ? std::move(config) : std::make_shared<LocalizationConfig>()) {}

LocalizationManager::LocalizationManager(std::shared_ptr<ModuleConfigLink> link)
    : Module(std::move(link)), config_(std::make_shared<LocalizationConfig>()) {}

// A callback that is running may still hold the flag, so it is set to false as well as released; a
// later check fails either way.
LocalizationManager::~LocalizationManager() { *alive_ = false; }

void LocalizationManager::SetUp(ISaveStorage* storage, INetworkManager* net,
                                std::vector<std::shared_ptr<LocalizationSheet>> sheets) {
    storage_ = storage;
    net_ = net;
    sheets_.clear();
    // Null sheets are dropped here because LoadSheet dereferences its sheet unchecked.
    for (auto& sheet : sheets)
        if (sheet) sheets_.push_back(std::move(sheet));
}

void LocalizationManager::OnSetUp(IApp* /*app*/) {
    if (!sheets_.empty()) return;
    platform::AssetSystem* assets = platform::AssetSystem::Current();
    if (!assets || !assets->catalog()) return;
    const std::filesystem::path folder = std::filesystem::path(assets->catalog()->contentFolder()) / "localization";
    if (!std::filesystem::exists(folder / "sheets.json")) return;
    // A failing Load leaves sheets_ empty: the set-up goes on and the init later resolves without
    // texts.
    try {
        for (auto& sheet : ShippedLocalizationSheets::Load(folder)) sheets_.push_back(std::move(sheet));
    } catch (...) {
        platform::Log::Exception(std::current_exception());
    }
}

IPromisePtr<> LocalizationManager::GetInitPromise() {
    if (downloadPromise_) return downloadPromise_;
    // Stored before any work starts, so a call made during the init, for example by a
    // language-change handler, gets this promise instead of starting a second init.
    downloadPromise_ = Promise<>::Create();
    auto promise = downloadPromise_;
    if (!ConfigLink()) {
        StartInit();
        return promise;
    }
    // The config asset (at once when it was preloaded). Without it the defaults of a new config
    // stay; an asset of another type counts as none.
    std::weak_ptr<bool> alive = alive_;
    GetModuleConfigAsync<LocalizationConfig>()
        ->Done([this, alive](const std::shared_ptr<LocalizationConfig>& config) {
            auto living = alive.lock();
            if (!living || !*living) return;
            if (config) config_ = config;
            StartInit();
        })
        .Catch([this, alive](const std::exception_ptr& failure) {
            auto living = alive.lock();
            if (!living || !*living) return;
            platform::Log::Error("LocalizationManager: Cannot load config: " + platform::Describe(failure));
            StartInit();
        });
    return promise;
}

void LocalizationManager::StartInit() {
    // As the App's module: its save storage and network manager, ready before this init.
    if (IApp* owner = GetApp()) {
        // What SetUp was given wins over the App's own storage and network manager.
        if (!storage_) storage_ = owner->Storage();
        if (!net_) net_ = owner->Net();
    }
    // A saved choice is assigned directly, without raising the event or saving it again. A first
    // start goes through SetLanguage, which does both.
    if (storage_ && storage_->Exists<SelectedLanguage>())
        currentLanguage_ = storage_->Load<SelectedLanguage>().language;
    else
        SetLanguage(config_->onlyEnglish ? DeviceLanguage::English : platform::device::SystemLanguage::Current());
    LoadSheet(0);
}

// With two sheets, LoadSheet(0) leads to LoadSheet(1) and then LoadSheet(2), which finds no sheet
// and resolves the init. An empty list resolves at once.
void LocalizationManager::LoadSheet(size_t index) {
    if (index >= sheets_.size()) {
        downloadPromise_->Resolve();
        return;
    }
    std::shared_ptr<LocalizationSheet> sheet = sheets_[index];
    // The name and separator are copied into the callbacks, so rows arriving late can be parsed
    // without asking the sheet again.
    const std::string name = sheet->name();
    const char separator = sheet->Separator();
    std::weak_ptr<bool> alive = alive_;

    // Serves both the promised rows and those a lazy download delivers later. A parsing exception
    // is logged here, so it does not stop the chain of sheets.
    auto parse = [this, alive, separator, name](const LocalizationSheet::Rows& rows) {
        auto living = alive.lock();
        if (!living || !*living) return;
        try {
            ParseSheet(rows, separator, name);
        } catch (const std::exception& e) {
            platform::Log::Error("LocalizationManager: Error while parsing " + name + ": " + e.what());
        }
    };

    IPromisePtr<LocalizationSheet::Rows> rows;
    try {
        // A throw here means there is no promise to wait on, so the chain is moved on by hand in
        // the handler.
        rows = sheet->LoadSheet(net_, parse);
    } catch (const std::exception& e) {
        platform::Log::Error("LocalizationManager: Error while loading " + name + ": " + e.what());
        LoadSheet(index + 1);
        return;
    }
    rows->Done([this, alive, parse, index](const LocalizationSheet::Rows& loaded) {
            auto living = alive.lock();
            if (!living || !*living) return;
            // Parsed before the next sheet starts, since the first text stored for a key stays.
            parse(loaded);
            LoadSheet(index + 1);
        })
        .Catch([this, alive, name, index](const std::exception_ptr& error) {
            auto living = alive.lock();
            if (!living || !*living) return;
            platform::Log::Error("LocalizationManager: Error while loading " + name + ": " + platform::MessageOf(error));
            LoadSheet(index + 1);
        });
}

void LocalizationManager::ParseSheet(const LocalizationSheet::Rows& rows, char separator, std::string_view sheetName) {
    if (rows.empty()) {
        DebugError("Invalid google sheet!");
        return;
    }
    LocalizationSheet::Rows work = rows;
    // The mark is removed from a copy, as the rows belong to the caller. In a CSV header, a mark
    // before an opening quote would hide that quote, and a comma inside the cell would then shift
    // the language columns.
    work[0] = std::string(platform::codec::StripUtf8Bom(work[0]));
    SheetText::RowReader reader(work, separator);
    std::vector<std::string> header = reader.Next();
    // One entry per header column; entry 0 stays empty because that column holds the keys.
    std::vector<std::optional<DeviceLanguage>> languages(header.size());
    for (size_t k = 0; k < header.size(); ++k) {
        header[k] = ReplaceNoBreakSpaces(header[k]);
        if (k > 0) languages[k] = platform::device::ParseDeviceLanguage(platform::codec::TrimWhiteSpace(header[k]));
    }

    while (!reader.AtEnd()) {
        // Taken before Next moves on, since a quoted CSV record can span several lines. It counts
        // from 1, with the header as row 1.
        const size_t line = reader.Index() + 1;
        const std::vector<std::string> cells = reader.Next();
        // A blank line or a lone key has no text to add.
        if (cells.size() < 2) continue;
        const std::string key = platform::codec::TrimWhiteSpace(cells[0]);
        size_t width = cells.size();
        if (width > header.size()) {
            platform::Log::Error(platform::Format(
                "LocalizationManager: Error while parsing {0}: row {1} has {2} cells but the header has {3}; "
                "the cells past the header are ignored",
                sheetName, line, cells.size(), header.size()));
            // With a header of 3 cells and a row of 5, columns 1 and 2 are read; going further
            // would index past the end of languages.
            width = header.size();
        }
        for (size_t k = 1; k < width; ++k) {
            if (!languages[k]) {
                DebugError("Cannot parse language " + header[k]);
                continue;
            }
            // The table is created even when the cell is empty, so Find then reports a missing key
            // and not a missing language.
            auto& table = dict_[*languages[k]];
            // An empty cell stays unstored, so a later row or sheet can still supply the text.
            if (cells[k].empty()) continue;
            table.try_emplace(key, cells[k]);
        }
    }
}

LocalizationManager::Lookup LocalizationManager::Find(std::string_view key, DeviceLanguage language) {
    // Just a key of length zero gets the placeholder; one made of white space is trimmed and
    // looked up.
    if (key.empty()) return {std::string(EmptyKeyText), false};
    std::string trimmed = platform::codec::TrimWhiteSpace(key);
    auto table = dict_.find(language);
    if (table == dict_.end()) {
        Warn(platform::Format("{0} is not localized!", platform::device::EnumName(language)));
        return {std::move(trimmed), false};
    }
    auto entry = table->second.find(trimmed);
    if (entry != table->second.end()) return {entry->second, true};
    Warn(platform::Format("Localization key <b>{0}</b> for <b>{1}</b> is not localized!", trimmed,
                          platform::device::EnumName(language)));
    return {std::move(trimmed), false};
}

// If the current language lacks the key, the default language's text is returned; if that lacks it
// too, the result is the trimmed key from the second Find.
std::string LocalizationManager::GetText(std::string_view key) {
    Lookup current = Find(key, currentLanguage_);
    if (current.found) return std::move(current.text);
    Warn("Using default language for key <b>" + std::string(key) + "</b>!");
    return Find(key, config_->defaultLanguage).text;
}

// When the arguments do not fit the text, the unformatted text is returned, placeholders included.
std::string LocalizationManager::GetText(std::string_view key, const FormatArguments& args) {
    std::string text = GetText(key);
    FormatResult formatted = CompositeFormat::TryFormat(text, args);
    if (formatted) return std::move(formatted.text);
    DebugError("Invalid format for localization key " + std::string(key) + "!");
    return text;
}

std::vector<DeviceLanguage> LocalizationManager::GetAvailableLanguages() const {
    std::vector<DeviceLanguage> languages;
    for (const Language& entry : config_->availableLanguages) languages.push_back(entry.language);
    return languages;
}

platform::SubscriptionToken LocalizationManager::AddOnLanguageChanged(std::function<void()> handler) {
    return onLanguageChanged_.Subscribe(std::move(handler));
}

bool LocalizationManager::RemoveOnLanguageChanged(platform::SubscriptionToken token) {
    return onLanguageChanged_.Unsubscribe(token);
}

// The language is set before the event so that handlers calling GetText get the new texts.
// Choosing the current language again still raises the event and saves.
void LocalizationManager::SetLanguage(DeviceLanguage language) {
    currentLanguage_ = language;
    onLanguageChanged_.Raise();
    if (storage_) storage_->Save<SelectedLanguage>(SelectedLanguage{language});
}

std::string LocalizationManager::GetLanguageIcon(DeviceLanguage language) const {
    for (const Language& entry : config_->availableLanguages)
        if (entry.language == language) return entry.icon;
    return "";
}

// The returned function may outlive the manager; it then gives back the key as passed and ignores
// the arguments.
LocalizedText LocalizationManager::AsLocalizedText() {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive](std::string_view key, const FormatArguments& args) {
        auto living = alive.lock();
        if (!living || !*living) return std::string(key);
        return GetText(key, args);
    };
}

// The text is recorded before the log setting is checked, so one first met with the log off is not
// written later either.
void LocalizationManager::Warn(const std::string& text) {
    if (!warnings_.insert(text).second) return;
    if (DebugLogEnabled()) platform::Log::Warning(text);
}

void LocalizationManager::DebugError(const std::string& text) const {
    if (DebugLogEnabled()) platform::Log::Error(text);
}

void LocalizationManager::SelectedLanguage::Describe(
    platform::json::RecordBuilder<LocalizationManager::SelectedLanguage>& record) {
    record.Field("language", &SelectedLanguage::language);
}

// The factory uses the link constructor, so a manager created through it loads its config in
// GetInitPromise.
void LocalizationManager::Describe(platform::json::RecordBuilder<LocalizationManager>& record) {
    record.Base<Module>()
        .Interface<ILocalizationManager>()
        .Type()
        .FactoryWith<std::shared_ptr<ModuleConfigLink>>(
            [](const std::shared_ptr<ModuleConfigLink>& link) { return std::make_shared<LocalizationManager>(link); })
        .Mark(ModuleMarks::Configurable, std::string(LocalizationConfig::kTypeName))
        .Mark(ModuleMarks::DefaultModule)
        .Mark(DependsOnModules::Key, DependsOnModules::Of<ISaveStorage, INetworkManager>());
}

}  // namespace vantor::core
