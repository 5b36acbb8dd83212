#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"

namespace fs = std::filesystem;
using platform::prefs::FlushStep;
using platform::prefs::PreferenceStore;
using platform::prefs::PreferenceStoreOptions;
using platform::prefs::Prefs;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        Prefs::Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path File() const { return dir / "prefs.json"; }

    std::string Read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const fs::path& path, const std::string& text) const {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    std::vector<fs::path> Damaged() const {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) found.push_back(e.path());
        return found;
    }

    fs::path dir;
};

struct Crash {};

}  // namespace

TEST_F(PrefsTest, KindsAndValuesSurviveAReload) {
    const std::string text = "H4sI+/= \"quoted\" \\ \n \xF0\x9F\x98\x80";
    {
        PreferenceStore store(dir);
        store.SetString("save", text);
        store.SetString("empty", "");
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetInt("max", std::numeric_limits<int32_t>::max());
        store.SetInt("zero", 0);
        store.SetFloat("tenth", 0.1f);
        store.SetFloat("whole", 3.0f);
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("inf", -std::numeric_limits<float>::infinity());
        store.SetFloat("big", std::numeric_limits<float>::max());
        store.SetString("key with \"quotes\"", "v");
        ASSERT_TRUE(store.Save());
    }
    // The file names each value's kind; floats come from their single-precision text.
    auto json = nlohmann::ordered_json::parse(Read(File()));
    EXPECT_EQ(json["save"]["s"], text);
    EXPECT_EQ(json["zero"]["i"], 0);
    EXPECT_EQ(json["tenth"].dump(), "{\"f\":0.1}");
    EXPECT_EQ(json["nan"]["f"], "NaN");
    EXPECT_EQ(json["inf"]["f"], "-Infinity");

    PreferenceStore again(dir);
    EXPECT_FALSE(again.IsDirty());
    EXPECT_EQ(again.GetString("save"), text);
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_EQ(again.GetString("empty", "default"), "");
    EXPECT_EQ(again.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(again.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(again.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(again.GetFloat("whole"), 3.0f);
    EXPECT_TRUE(std::isnan(again.GetFloat("nan")));
    EXPECT_EQ(again.GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(again.GetFloat("big"), std::numeric_limits<float>::max());
    EXPECT_EQ(again.GetString("key with \"quotes\""), "v");

    // Another kind reads as the default; an int is not a float and not a text.
    EXPECT_EQ(again.GetFloat("zero", 7.5f), 7.5f);
    EXPECT_EQ(again.GetString("zero", "d"), "d");
    EXPECT_EQ(again.GetInt("whole", -1), -1);
    EXPECT_EQ(again.GetInt("save", 9), 9);
    EXPECT_EQ(again.GetInt("missing", 4), 4);
}

TEST_F(PrefsTest, DeletionsAreSavedAndCleanStoresDoNotWrite) {
    int flushes = 0;
    PreferenceStoreOptions options;
    options.flushHook = [&](FlushStep step) { flushes += step == FlushStep::Renamed; };
    PreferenceStore store(dir, options);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(flushes, 0);
    EXPECT_FALSE(fs::exists(File()));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetString("a", "now a text");  // a new kind replaces the old one
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(flushes, 1);
    store.DeleteKey("missing");
    EXPECT_FALSE(store.IsDirty());
    store.DeleteKey("b");
    ASSERT_TRUE(store.Save());
    {
        PreferenceStore reloaded(dir);
        EXPECT_EQ(reloaded.Keys(), std::vector<std::string>{"a"});
        EXPECT_EQ(reloaded.GetString("a"), "now a text");
        EXPECT_EQ(reloaded.GetInt("a", -5), -5);
    }
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read(File()), "{}");
    EXPECT_TRUE(PreferenceStore(dir).Keys().empty());
}

TEST_F(PrefsTest, ACrashInTheMiddleOfAFlushLeavesAWholeFile) {
    struct Case {
        FlushStep crashAt;
        const char* expectedCoins;
    };
    for (const Case& c : {Case{FlushStep::TemporaryWritten, "old"}, Case{FlushStep::Renamed, "new"}}) {
        SCOPED_TRACE(c.expectedCoins);
        fs::remove_all(dir);
        {
            PreferenceStore first(dir);
            first.SetString("coins", "old");
            first.SetInt("level", 3);
            ASSERT_TRUE(first.Save());
        }
        const std::string oldText = Read(File());
        PreferenceStoreOptions options;
        options.flushHook = [&](FlushStep step) {
            if (step == c.crashAt) throw Crash{};
        };
        PreferenceStore store(dir, options);
        store.SetString("coins", "new");
        store.DeleteKey("level");
        EXPECT_THROW(store.Save(), Crash);
        if (c.crashAt == FlushStep::TemporaryWritten) {
            EXPECT_EQ(Read(File()), oldText);  // untouched, byte for byte
            EXPECT_TRUE(fs::exists(dir / "prefs.json.tmp"));
        }
        // The next start reads a whole file: the old one before the rename, the new one after.
        platform::ScopedLogCapture log;
        PreferenceStore restarted(dir);
        EXPECT_EQ(restarted.GetString("coins"), c.expectedCoins);
        EXPECT_EQ(restarted.HasKey("level"), c.crashAt == FlushStep::TemporaryWritten);
        EXPECT_EQ(log->Count(platform::LogLevel::Warning), 0u);
        EXPECT_TRUE(Damaged().empty());
        EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));  // the leftover is cleared
    }
}

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::vector<std::string> damaged = {
        "",
        "{\"a\":{\"s\":\"x\"}",  // cut short
        "not json",
        "[1,2]",
        "{\"a\":5}",
        "{\"a\":{\"i\":1.5}}",
        "{\"a\":{\"s\":1}}",
        "{\"a\":{\"s\":\"x\",\"i\":1}}",
        "{\"a\":{\"i\":4294967296}}",
        "{\"a\":{\"f\":\"fast\"}}",
        "{\"a\":{\"x\":1}}",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(File(), text);
        platform::ScopedLogCapture log;
        PreferenceStore store(dir);
        EXPECT_TRUE(store.Keys().empty());
        ASSERT_EQ(log->Count(platform::LogLevel::Warning), 1u);
        EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "damaged"));
        EXPECT_FALSE(fs::exists(File()));
        auto aside = Damaged();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(store.DamagedFilePath(), aside[0]);
        EXPECT_EQ(Read(aside[0]), text);  // kept whole, never deleted

        // Saving afresh leaves the damaged copy alone.
        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PreferenceStore(dir).GetInt("fresh"), 1);
        EXPECT_EQ(Read(aside[0]), text);
    }
}

TEST_F(PrefsTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
    Write(File(), "first");
    platform::ScopedLogCapture log;
    PreferenceStore one(dir);
    Write(File(), "second");
    PreferenceStore two(dir);
    auto aside = Damaged();
    ASSERT_EQ(aside.size(), 2u);
    std::set<std::string> contents = {Read(aside[0]), Read(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
}

TEST_F(PrefsTest, AFailedWriteIsReportedAndKeepsTheValues) {
    Write(dir / "blocker", "a file where the folder should be");
    platform::ScopedLogCapture log;
    PreferenceStore store(dir / "blocker" / "data");
    store.SetString("k", "secret-value");
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetString("k"), "secret-value");
    ASSERT_EQ(log->Count(platform::LogLevel::Error), 1u);
    EXPECT_EQ(log->Messages(platform::LogLevel::Error)[0].find("secret-value"), std::string::npos);
}

TEST_F(PrefsTest, TheSharedStoreMustBeOpenedFirst) {
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_THROW(Prefs::GetInt("a"), platform::InvalidOperationException);
    Prefs::Open(dir);
    Prefs::SetInt("a", 5);
    EXPECT_TRUE(Prefs::Save());
    Prefs::Close();
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::GetInt("a"), 5);
}
