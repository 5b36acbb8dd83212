/*
 * Runs the localization manager on sheets whose rows come from the sheet itself, from a cache file
 * in the test folder, or from a download served by a loopback HTTP server. GetInitPromise starts
 * the loading. Download results arrive while frames run, so the tests step the runtime with
 * FrameLoop until a promise settles or the cache file appears. The later tests cover sheet order,
 * the saved language, icons and the sheets shipped with the sources, and need no server.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "assets/localization/ShippedLocalizationSheets.h"
#include "assets/localization/SheetText.h"
#include "assets/net/NetworkManager.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Runtime.h"
#include "tests/assets/localization/LocalizationTestSupport.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/TempFolder.h"

using namespace loctest;
using nettest::FrameLoop;
using nettest::LoopbackServer;
using platform::LogLevel;
using vantor::core::PromiseState;

namespace {

using Rows = std::vector<std::string>;

class LocalizationManagerTest : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        // The handler reads body when a request comes in, so a test can change the answer by
        // assigning body before it starts a download.
        server.server().Get("/main", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(body, "text/tab-separated-values");
        });
        // Blocks until the test calls Release, which keeps a download open for as long as the test
        // needs. It does not add to requests.
        server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            server.WaitForRelease();
            res.set_content(body, "text/tab-separated-values");
        });
        server.Start();
    }
    // Transfers still open are aborted first, before the base fixture is taken down and the
    // members they use are destroyed.
    void TearDown() override {
        platform::net::HttpClient::Shared().AbortAll();
        LocalizationFixture::TearDown();
    }

    std::string DownUrl() const { return "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/main"; }

    LoopbackServer server;
    platform::Runtime runtime;
    vantor::core::NetworkManager net;
    // Gives the stored key k a new text and adds k2, which the stored rows lack, so a lookup tells
    // which rows were used. The CRLF line ends check that no carriage return stays on a cell.
    std::string body = "KEY\tEnglish\r\nk\tnew\r\nk2\tx\r\n";
    // Atomic because the server handles requests on another thread than the one the test reads
    // from.
    std::atomic<int> requests{0};
};

TEST_F(LocalizationManagerTest, LazyDownloadAddsKeysNowAndReplacesTextsAtTheNextStart) {
    {
        auto manager = NewManager({Sheet("Main", {"KEY\tEnglish", "k\told"}, server.Url("/main"))}, &net);
        auto init = manager->GetInitPromise();
        EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);  // lazy: the stored rows at once
        EXPECT_EQ(manager->GetText("k"), "old");
        // Init has already resolved and cannot signal the end of the download, so the test waits
        // for the cache file instead.
        ASSERT_TRUE(FrameLoop(runtime, [&] { return std::filesystem::exists(folder / "Main_sheet.tsv"); }));
        // A lazy download fills in missing keys but leaves a text already in use alone, so k stays
        // "old" while k2 appears.
        EXPECT_EQ(manager->GetText("k"), "old");
        EXPECT_EQ(manager->GetText("k2"), "x");  // no carriage return left on the last cell
        EXPECT_EQ(ReadText(folder / "Main_sheet.tsv"), body);
    }
    // Next start, server down: the cache file is the stored rows.
    auto manager = NewManager({Sheet("Main", {"KEY\tEnglish", "k\told"}, DownUrl(), true)}, &net);
    auto init = manager->GetInitPromise();
    ASSERT_TRUE(FrameLoop(runtime, [&] { return init->CurrentState() != PromiseState::Pending; }));
    EXPECT_EQ(manager->GetText("k"), "new");
    EXPECT_EQ(manager->GetText("k2"), "x");
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(LocalizationManagerTest, DownloadOnLoadHoldsTheInitUntilTheDownloadEnds) {
    auto manager = NewManager({Sheet("Main", {"KEY\tEnglish", "k\told"}, server.Url("/slow"), true)}, &net);
    auto init = manager->GetInitPromise();
    // Five frames pass while the server holds its answer; an init that did not wait would have
    // resolved by now.
    runtime.StepFrames(5, 1.0f / 60.0f);
    EXPECT_EQ(init->CurrentState(), PromiseState::Pending);
    // Has to come before the loop below, since the handler does not answer until then.
    server.Release();
    ASSERT_TRUE(FrameLoop(runtime, [&] { return init->CurrentState() != PromiseState::Pending; }));
    EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(manager->GetText("k"), "new");
}

TEST_F(LocalizationManagerTest, SheetsDownloadOneAfterAnother) {
    auto manager = NewManager({Sheet("Slow", {"KEY\tEnglish"}, server.Url("/slow"), true),
                               Sheet("Main", {"KEY\tEnglish"}, server.Url("/main"), true)},
                              &net);
    auto init = manager->GetInitPromise();
    runtime.StepFrames(5, 1.0f / 60.0f);
    // Only /main counts requests, so 0 here means that the second download has not started, and 1
    // after the release that it ran once.
    EXPECT_EQ(requests, 0);  // the second sheet waits for the first
    server.Release();
    ASSERT_TRUE(FrameLoop(runtime, [&] { return init->CurrentState() != PromiseState::Pending; }));
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(manager->GetText("k2"), "x");
}

TEST_F(LocalizationManagerTest, ALazyDownloadEndingAfterUnloadChangesNothing) {
    auto manager = NewManager({Sheet("Main", {"KEY\tEnglish", "k\told"}, server.Url("/slow"))}, &net);
    // Called for its effect: it starts the download, which is still held by the server when the
    // manager is destroyed on the next line.
    manager->GetInitPromise();
    manager.reset();
    server.Release();
    // The file shows that the download ran to its end without the manager; the empty error log
    // shows that its late result was dropped quietly.
    ASSERT_TRUE(FrameLoop(runtime, [&] { return std::filesystem::exists(folder / "Main_sheet.tsv"); }));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

// An empty answer counts as no answer. Neither case may leave a cache file, because at the next
// start it would be read in place of the stored rows, and neither is logged as an error.
TEST_F(LocalizationManagerTest, FailedOrEmptyDownloadsUseTheStoredRows) {
    struct Case {
        const char* what;
        std::string body;
        bool down;
    };
    const Case cases[] = {{"empty body", "", false}, {"server down", "unused", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        body = c.body;
        log->Clear();
        auto manager = NewManager({Sheet("Main", {"KEY\tEnglish", "k\tstored"}, c.down ? DownUrl() : server.Url("/main"), true)}, &net);
        auto init = manager->GetInitPromise();
        ASSERT_TRUE(FrameLoop(runtime, [&] { return init->CurrentState() != PromiseState::Pending; }));
        EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
        EXPECT_EQ(manager->GetText("k"), "stored");
        EXPECT_FALSE(std::filesystem::exists(folder / "Main_sheet.tsv"));
        EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    }
}

TEST_F(LocalizationManagerTest, CacheFileThatCannotBeWrittenIsReportedAndTheRowsUsed) {
    // A folder at the path of the cache file makes writing there fail, and the entry inside it
    // keeps the folder from being removed as an empty one.
    std::filesystem::create_directories(folder / "Main_sheet.tsv" / "blocked");
    auto manager = NewManager({Sheet("Main", {"KEY\tEnglish", "k\told"}, server.Url("/main"), true)}, &net);
    auto init = manager->GetInitPromise();
    ASSERT_TRUE(FrameLoop(runtime, [&] { return init->CurrentState() != PromiseState::Pending; }));
    // The downloaded rows are used although they could not be kept.
    EXPECT_EQ(manager->GetText("k"), "new");
    const Rows errors = log->Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 tests for a prefix; the rest of the message is left open.
    EXPECT_EQ(errors[0].rfind("Cannot write localization file: ", 0), 0u) << errors[0];
}

TEST_F(LocalizationManagerTest, CacheFileWithByteOrderMarkAndCsvExtension) {
    auto sheet = Sheet("Texts", {"KEY,English", "k,asset"});
    // Decides both the file name and the separator, so it has to be set before the path is asked
    // for or rows are read.
    sheet->sheetExtension = vantor::core::SheetExtension::CSV;
    EXPECT_EQ(sheet->CacheFilePath(), folder / "Texts_sheet.csv");
    // Starts with a UTF-8 byte order mark, which must be dropped or the first header cell would
    // not read KEY. The stream is a temporary and closes at the end of the statement, so the file
    // is complete before it is read.
    std::ofstream(folder / "Texts_sheet.csv", std::ios::binary) << "\xEF\xBB\xBFKEY,English\r\nk,\"cached, quoted\"\r\n";
    // The rows keep their quotes; these go when a row is split into cells, and the comma inside
    // them does not start a new cell.
    EXPECT_EQ(sheet->GetCachedSheet(), (Rows{"KEY,English", "k,\"cached, quoted\""}));
    auto manager = NewManager({sheet}, &net);
    manager->GetInitPromise();
    EXPECT_EQ(manager->GetText("k"), "cached, quoted");
}

// A sheet whose load fails, to show that the next sheets still load.
class FailingSheet : public vantor::core::LocalizationSheet {
public:
    // Rejects at once, so the whole load in the test below settles without a frame.
    vantor::core::IPromisePtr<Rows> LoadSheet(vantor::core::INetworkManager*, LazyLoad) override {
        return vantor::core::Promise<Rows>::Rejected(std::make_exception_ptr(platform::Exception("boom")));
    }
};

TEST_F(LocalizationManagerTest, SheetsLoadInOrderAndAFailingOneIsSkipped) {
    auto bad = std::make_shared<FailingSheet>();
    bad->SetName("Bad");
    // k stands in two sheets and the earlier one wins. k3 is only in the sheet after the failing
    // one, so finding it proves that loading went on.
    auto manager = NewManager({Sheet("First", {"KEY\tEnglish", "k\tfirst"}), bad, Sheet("Second", {"KEY\tEnglish", "k\tsecond", "k3\tthird"})}, &net);
    auto init = manager->GetInitPromise();
    EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(manager->GetText("k"), "first");
    EXPECT_EQ(manager->GetText("k3"), "third");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "LocalizationManager: Error while loading Bad: boom"));
}

TEST_F(LocalizationManagerTest, LanguageChoiceIsSavedAndRestored) {
    platform::device::SystemLanguage::SetOverride(DeviceLanguage::French);
    {
        auto manager = NewManager({}, nullptr, /*onlyEnglish=*/false);
        int changes = 0;
        // Added before GetInitPromise, because the first choice of a language is made there and
        // already raises the event.
        manager->AddOnLanguageChanged([&] { ++changes; });
        manager->GetInitPromise();
        EXPECT_EQ(manager->CurrentLanguage(), DeviceLanguage::French);
        EXPECT_EQ(changes, 1);
        ASSERT_TRUE(storage->Exists<LocalizationManager::SelectedLanguage>());
        // Compared as a number because that ties the test to the enum's values: 14 for French, 15
        // for German. Renumbering the enum fails here.
        EXPECT_EQ(static_cast<int>(storage->Load<LocalizationManager::SelectedLanguage>().language), 14);
        manager->SetLanguage(DeviceLanguage::German);
        EXPECT_EQ(changes, 2);
        EXPECT_EQ(static_cast<int>(storage->Load<LocalizationManager::SelectedLanguage>().language), 15);
    }
    // The saved choice wins over the device and raises nothing; it survives a write and a reload.
    storage->WriteSaveToDisk();
    // The block above has ended the first manager before its storage is replaced. The new storage
    // starts from disk, so the choice has to come through the saved file.
    storage = std::make_unique<vantor::core::SaveStorageManager>();
    storage->Init();
    auto manager = NewManager({}, nullptr, false);
    int changes = 0;
    manager->AddOnLanguageChanged([&] { ++changes; });
    manager->GetInitPromise();
    EXPECT_EQ(manager->CurrentLanguage(), DeviceLanguage::German);
    EXPECT_EQ(changes, 0);
}

TEST_F(LocalizationManagerTest, OnlyEnglishPicksEnglishOnAFirstStart) {
    platform::device::SystemLanguage::SetOverride(DeviceLanguage::French);
    // onlyEnglish is on unless a test turns it off, so the French device is ignored. The resulting
    // English is saved like a choice of the player.
    auto manager = NewManager({});
    manager->GetInitPromise();
    EXPECT_EQ(manager->CurrentLanguage(), DeviceLanguage::English);
    EXPECT_EQ(storage->Load<LocalizationManager::SelectedLanguage>().language, DeviceLanguage::English);
}

TEST_F(LocalizationManagerTest, AvailableLanguagesAndIcons) {
    auto config = std::make_shared<LocalizationConfig>();
    // German is listed twice on purpose of the checks below: the language list keeps order and
    // duplicates, the icon comes from the first match, and a language not listed has an empty
    // icon.
    config->availableLanguages = {{DeviceLanguage::German, "Icons/de"}, {DeviceLanguage::English, "Icons/en"},
                                  {DeviceLanguage::German, "Icons/de2"}};
    LocalizationManager manager(config);
    EXPECT_EQ(manager.GetAvailableLanguages(),
              (std::vector<DeviceLanguage>{DeviceLanguage::German, DeviceLanguage::English, DeviceLanguage::German}));
    EXPECT_EQ(manager.GetLanguageIcon(DeviceLanguage::German), "Icons/de");
    EXPECT_EQ(manager.GetLanguageIcon(DeviceLanguage::French), "");
}

TEST_F(LocalizationManagerTest, ShippedSheetsCoverEveryLanguageOfTheirHeader) {
    const auto shipped = std::filesystem::path(TESSARY_SOURCE_DIR) / "content" / "localization";
    auto sheets = vantor::core::ShippedLocalizationSheets::Load(shipped);
    ASSERT_FALSE(sheets.empty());
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet->name());
        ASSERT_FALSE(sheet->downloadedSheet.empty());
        const size_t width = vantor::core::SheetText::SplitCells(sheet->downloadedSheet[0], sheet->Separator()).size();
        // One cell of the header is the key column, so a width of 3 means two languages.
        EXPECT_GE(width, 3u);  // English and at least one more language
        for (size_t i = 1; i < sheet->downloadedSheet.size(); ++i) {
            const auto cells = vantor::core::SheetText::SplitCells(sheet->downloadedSheet[i], sheet->Separator());
            // A row with a cell too few or too many would shift or lose a translation, and an
            // empty cell is a missing one. Row 0 is the header that sets the width.
            EXPECT_EQ(cells.size(), width) << sheet->downloadedSheet[i];
            for (const auto& cell : cells) EXPECT_FALSE(cell.empty()) << sheet->downloadedSheet[i];
        }
    }
    std::vector<std::shared_ptr<vantor::core::LocalizationSheet>> asSheets(sheets.begin(), sheets.end());
    auto manager = NewManager(asSheets);
    manager->GetInitPromise();
    manager->SetLanguage(DeviceLanguage::German);
    // Drops what the load and the language change may have logged, so the counts at the end cover
    // the lookups alone.
    log->Clear();
    // A missing key comes back as the key itself, so a result different from the key shows that a
    // German text was found. The 2 fills the placeholder, as in "2 Tg.".
    for (const char* key : {"#days", "#hours", "#minutes", "#seconds", "#ago", "#free", "#too_short"})
        EXPECT_NE(manager->GetText(key, {2}), key) << key;
    EXPECT_EQ(manager->GetText("#days", {2}), "2 Tg.");
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST(ShippedSheetsTest, MissingOrMalformedListsAreErrors) {
    const testsupport::TempFolder folder("shipped-sheets");
    EXPECT_THROW(vantor::core::ShippedLocalizationSheets::Load(folder), platform::NotFoundException);
    // The list now exists but names a file outside its folder, which is a format error and not a
    // missing file. The steps share one folder, and each write replaces the list before it.
    std::ofstream(folder / "sheets.json") << R"({"sheets":[{"name":"Main","file":"../outside.tsv"}]})";
    EXPECT_THROW(vantor::core::ShippedLocalizationSheets::Load(folder), platform::FormatException);
    std::ofstream(folder / "sheets.json") << R"({"sheets":[{"name":"Main","file":"Main.csv"}]})";
    std::ofstream(folder / "Main.csv") << "KEY,English\nk,v\n";
    auto sheets = vantor::core::ShippedLocalizationSheets::Load(folder);
    ASSERT_EQ(sheets.size(), 1u);
    // The sheet's format follows from the .csv ending of the file named in the list.
    EXPECT_EQ(sheets[0]->sheetExtension, vantor::core::SheetExtension::CSV);
    EXPECT_EQ(sheets[0]->downloadedSheet, (Rows{"KEY,English", "k,v"}));
}

}  // namespace
