/*
 * Gives localization tests an isolated environment. The fixture points the data folder at a
 * temporary folder, pins the device language to English and starts a save storage, then undoes
 * this after the test. Tests build sheets from literal rows with Sheet and hand them to
 * NewManager, which joins them to the fixture's storage and an optional network manager. The
 * storage is passed as a raw pointer, so a manager should be gone before TearDown destroys it.
 */
#pragma once
// Shared pieces of the localization tests: a temporary data folder with its preference store and
// save storage, a debug-logging manager, and sheets built in code.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assets/localization/GoogleLocalizationSheet.h"
#include "assets/localization/LocalizationConfig.h"
#include "assets/localization/LocalizationManager.h"
#include "assets/localization/LocalizationTypes.h"
#include "assets/save/SaveStorageManager.h"
#include "platform/base/Log.h"
#include "platform/device/DataFolder.h"
#include "platform/device/SystemLanguage.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/TempFolder.h"

namespace loctest {

using platform::device::DeviceLanguage;
using vantor::core::GoogleLocalizationSheet;
using vantor::core::LocalizationConfig;
using vantor::core::LocalizationManager;

inline std::shared_ptr<GoogleLocalizationSheet> Sheet(const std::string& name, std::vector<std::string> rows,
                                                      std::string url = "", bool onLoad = false) {
    auto sheet = std::make_shared<GoogleLocalizationSheet>();
    sheet->SetName(name);
    sheet->downloadedSheet = std::move(rows);
    sheet->publishedGoogleSheetUrl = std::move(url);
    sheet->downloadSheetOnLoad = onLoad;
    return sheet;
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, so a test cannot tell it from an empty file.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        vantor::core::RegisterLocalizationTypes();
        // Both overrides are set before the storage is created, so that it starts up under them.
        platform::device::DataFolder::SetOverride(folder);
        platform::device::SystemLanguage::SetOverride(DeviceLanguage::English);
        storage = std::make_unique<vantor::core::SaveStorageManager>();
        storage->Init();
    }
    void TearDown() override {
        platform::device::SystemLanguage::SetOverride(std::nullopt);
        // The storage goes while the data folder override still stands, the reverse of SetUp.
        storage.reset();
        platform::device::DataFolder::ClearOverride();
    }

    // A manager with its debug log on; `configure` adjusts the config first.
    std::unique_ptr<LocalizationManager> NewManager(std::vector<std::shared_ptr<vantor::core::LocalizationSheet>> sheets,
                                                    vantor::core::INetworkManager* net = nullptr,
                                                    bool onlyEnglish = true) {
        auto config = std::make_shared<LocalizationConfig>();
        config->enableDebugLog = true;
        config->onlyEnglish = onlyEnglish;
        auto manager = std::make_unique<LocalizationManager>(config);
        manager->SetUp(storage.get(), net, std::move(sheets));
        return manager;
    }

    platform::ScopedLogCapture log;
    testsupport::TempPrefs tempPrefs{"localization-test"};
    // Initialised from tempPrefs, so it has to stay below it: members are initialised in
    // declaration order.
    const std::filesystem::path& folder = tempPrefs.folder();
    std::unique_ptr<vantor::core::SaveStorageManager> storage;
};

}  // namespace loctest
