/*
 * Exercises a key-value store that keeps strings, 32-bit ints and floats in prefs.json inside a
 * temporary folder. Most tests follow one path: change a store, call Save, then open a second
 * store on the same folder so that the answers must come from disk. Others plant a file by hand
 * and check what loading salvages, what it moves aside and what it logs. A flush hook lets a test
 * count completed writes or break off halfway through one. The static Prefs front end is
 * process-wide state, so the fixture closes it after each test.
 */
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
#include "tests/support/CpuTime.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using platform::prefs::FlushStep;
using platform::prefs::PreferenceStore;
using platform::prefs::PreferenceStoreOptions;
using platform::prefs::Prefs;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    // Runs even after a failed assertion, and before the folder member is destroyed. A shared
    // store left open here would break the test that expects Prefs to start closed.
    void TearDown() override { Prefs::Close(); }

    fs::path File() const { return dir / "prefs.json"; }

    // A file that can't be opened reads as an empty string, the same as an empty file, so tests
    // that care about the difference also check fs::exists. Binary mode keeps line ends untouched
    // for the byte-for-byte comparisons.
    std::string Read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the whole content, and the stream is flushed and closed on return, so a store
    // opened next sees the full text. It doesn't create missing parent folders.
    void Write(const fs::path& path, const std::string& text) const {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    // Picks files whose name starts with the damaged prefix; rfind with position 0 can match only
    // at the start. The order of directory entries is unspecified, and the iterator throws if the
    // folder is gone.
    std::vector<fs::path> Damaged() const {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) found.push_back(e.path());
        return found;
    }

    // Must stay declared before dir, which refers to the path held inside it; members are
    // initialised in declaration order.
    testsupport::TempFolder folder{"prefs-test"};
    const fs::path& dir = folder.path();
};

// Thrown from the flush hook to stand for the process dying. It doesn't derive from
// std::exception, so a handler for that type can't swallow it on the way out of Save.
struct Crash {};

}  // namespace

TEST_F(PrefsTest, KindsAndValuesSurviveAReload) {
    // Mixes characters that JSON has to escape (quotes, backslash, newline) with a four-byte UTF-8
    // sequence.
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
    // Widening 0.1f to double and printing that would give 0.10000000149011612. The exact dump
    // therefore proves that the shortest single-precision text was used.
    EXPECT_EQ(json["tenth"].dump(), "{\"f\":0.1}");
    // JSON has no number form for NaN or the infinities, so these floats are stored as strings
    // under the float kind.
    EXPECT_EQ(json["nan"]["f"], "NaN");
    EXPECT_EQ(json["inf"]["f"], "-Infinity");

    PreferenceStore again(dir);
    // Loading alone must not mark the store as changed, or merely opening it would lead to a
    // write.
    EXPECT_FALSE(again.IsDirty());
    EXPECT_EQ(again.GetString("save"), text);
    EXPECT_TRUE(again.HasKey("empty"));
    // The fallback differs from the stored value, which shows that a stored empty string counts as
    // present.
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
    // Adds 1 for a completed rename and 0 for other steps, so the counter equals the number of
    // finished flushes.
    options.flushHook = [&](FlushStep step) { flushes += step == FlushStep::Renamed; };
    PreferenceStore store(dir, options);
    // Saving an unchanged store reports success without creating a file.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(flushes, 0);
    EXPECT_FALSE(fs::exists(File()));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetString("a", "now a text");  // a new kind replaces the old one
    ASSERT_TRUE(store.Save());
    // Nothing changed since the last save, so the count stays at 1.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(flushes, 1);
    // Removing a key that isn't there changes nothing and must not cause another write.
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
    // An emptied store still writes its file. Without that, the deleted keys would come back on
    // the next load.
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
        // Gives each case a fresh start. The folder goes too, so the store has to bring it back
        // for the first save to succeed.
        fs::remove_all(dir);
        {
            PreferenceStore first(dir);
            first.SetString("coins", "old");
            first.SetInt("level", 3);
            ASSERT_TRUE(first.Save());
        }
        const std::string oldText = Read(File());
        PreferenceStoreOptions options;
        // Throwing at the chosen step abandons the flush there and leaves on disk whatever had
        // been written up to that point.
        options.flushHook = [&](FlushStep step) {
            if (step == c.crashAt) throw Crash{};
        };
        PreferenceStore store(dir, options);
        store.SetString("coins", "new");
        store.DeleteKey("level");
        EXPECT_THROW(store.Save(), Crash);
        // At this step the new content exists only in the temporary file; prefs.json is replaced
        // by the later rename.
        if (c.crashAt == FlushStep::TemporaryWritten) {
            EXPECT_EQ(Read(File()), oldText);  // untouched, byte for byte
            EXPECT_TRUE(fs::exists(dir / "prefs.json.tmp"));
        }
        // The next start reads a whole file: the old one before the rename, the new one after.
        platform::ScopedLogCapture log;
        PreferenceStore restarted(dir);
        EXPECT_EQ(restarted.GetString("coins"), c.expectedCoins);
        // The interrupted save also deleted this key, so its presence tells which version was
        // loaded. Together with coins it shows that the two versions are never mixed.
        EXPECT_EQ(restarted.HasKey("level"), c.crashAt == FlushStep::TemporaryWritten);
        EXPECT_EQ(log->Count(platform::LogLevel::Warning), 0u);
        EXPECT_TRUE(Damaged().empty());
        EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));  // the leftover is cleared
    }
}

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // None of these texts holds a single readable entry, so nothing can be salvaged. Some aren't
    // valid JSON, some aren't an object, and the rest break the rule of one known kind with a
    // fitting value per entry. For example, 4294967296 is 2 to the power 32 and doesn't fit a
    // 32-bit int.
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
        // Write needs an existing folder, and the line above has just removed it.
        fs::create_directories(dir);
        Write(File(), text);
        platform::ScopedLogCapture log;
        PreferenceStore store(dir);
        EXPECT_TRUE(store.Keys().empty());
        ASSERT_EQ(log->Count(platform::LogLevel::Warning), 1u);
        EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "damaged"));
        EXPECT_FALSE(fs::exists(File()));
        auto aside = Damaged();
        // Has to stop the test on failure, because the lines below index the first element.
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
    // A set makes the comparison independent of the order in which the folder lists the two files.
    std::set<std::string> contents = {Read(aside[0]), Read(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
}

TEST_F(PrefsTest, AFailedWriteIsReportedAndKeepsTheValues) {
    // A regular file sits where a parent folder is needed, so the data folder can't be created and
    // the save must fail.
    Write(dir / "blocker", "a file where the folder should be");
    platform::ScopedLogCapture log;
    PreferenceStore store(dir / "blocker" / "data");
    store.SetString("k", "secret-value");
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetString("k"), "secret-value");
    ASSERT_EQ(log->Count(platform::LogLevel::Error), 1u);
    // The error may describe the failure but must not carry stored values into the log.
    EXPECT_EQ(log->Messages(platform::LogLevel::Error)[0].find("secret-value"), std::string::npos);
}

TEST_F(PrefsTest, TheSharedStoreMustBeOpenedFirst) {
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_THROW(Prefs::GetInt("a"), platform::InvalidOperationException);
    Prefs::Open(dir);
    Prefs::SetInt("a", 5);
    EXPECT_TRUE(Prefs::Save());
    // Closing and reopening drops the in-memory values, so the 5 read afterwards comes from the
    // file.
    Prefs::Close();
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::GetInt("a"), 5);
}

TEST_F(PrefsTest, UnreadableEntriesAreDroppedOneByOneAndTheRestIsKept) {
    // Seven entries, four of them unreadable: Displayed is one above the largest 32-bit int
    // (2147483647), both has two kinds, odd has an unknown kind, and plain isn't an object.
    const std::string text = R"({"level":{"i":7},"Displayed":{"i":2147483648},"both":{"s":"x","i":1},)"
                             R"("name":{"s":"Ann"},"odd":{"q":1},"volume":{"f":0.5},"plain":3})";
    Write(File(), text);
    platform::ScopedLogCapture log;
    {
        PreferenceStore store(dir);
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"level", "name", "volume"}));
        EXPECT_EQ(store.GetInt("level"), 7);
        EXPECT_EQ(store.GetString("name"), "Ann");
        EXPECT_EQ(store.GetFloat("volume"), 0.5f);
        // One warning names each dropped key and what was kept, never a value.
        ASSERT_EQ(log->Count(platform::LogLevel::Warning), 1u);
        const std::string warning = log->Messages(platform::LogLevel::Warning)[0];
        for (const char* key : {"\"Displayed\" (integer out of range)", "\"both\" (more than one kind)", "\"odd\"", "\"plain\"",
                                "4 unreadable entries", "kept the 3 readable entries"})
            EXPECT_NE(warning.find(key), std::string::npos) << warning << " lacks " << key;
        EXPECT_EQ(warning.find("Ann"), std::string::npos);
        // The damaged file is kept aside whole; the readable entries are written back at once.
        auto aside = Damaged();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Read(aside[0]), text);
        // The three kept entries were already written back during opening, so no save is pending.
        EXPECT_FALSE(store.IsDirty());
    }
    PreferenceStore again(dir);
    EXPECT_EQ(again.Keys(), (std::vector<std::string>{"level", "name", "volume"}));
    EXPECT_EQ(again.GetInt("level"), 7);
    // The rewritten file loads without complaint, so the same damage isn't reported or set aside
    // twice.
    EXPECT_TRUE(again.DamagedFilePath().empty());
}

TEST_F(PrefsTest, ManyUnreadableEntriesAreCountedPastTheFirstTen) {
    std::string text = R"({"kept":{"i":1})";
    // Yields bad100 to bad124, three digits each so that sorted order and file order agree. The
    // warning names the first ten, up to bad109, and sums up the other 15.
    for (int i = 0; i < 25; ++i) text += ",\"bad" + std::to_string(100 + i) + "\":{\"i\":\"x\"}";
    Write(File(), text + "}");
    platform::ScopedLogCapture log;
    PreferenceStore store(dir);
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"kept"});
    const std::string warning = log->Messages(platform::LogLevel::Warning).at(0);
    EXPECT_NE(warning.find("\"bad109\""), std::string::npos) << warning;
    EXPECT_EQ(warning.find("\"bad110\""), std::string::npos) << warning;
    EXPECT_NE(warning.find("and 15 more"), std::string::npos) << warning;
}

TEST_F(PrefsTest, ADeeplyNestedFileIsMovedAsideInsteadOfCrashing) {
    // About 100,000 levels in one entry, then a sibling entry.
    std::string text = R"({"deep":{"s":)";
    text.append(100000, '[');
    text.append(100000, ']');
    text += R"(},"level":{"i":3}})";
    Write(File(), text);
    platform::ScopedLogCapture log;
    PreferenceStore store(dir);
    // The level entry looks fine on its own, yet it isn't salvaged: exceeding the nesting limit
    // rejects the file as a whole, unlike a single entry of the wrong kind.
    EXPECT_TRUE(store.Keys().empty());
    ASSERT_EQ(log->Count(platform::LogLevel::Warning), 1u);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "nests deeper than 256 levels"));
    ASSERT_EQ(Damaged().size(), 1u);
    EXPECT_EQ(Read(Damaged()[0]).size(), text.size());
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PrefsTest, TwoHundredThousandKeysOpenAndSaveQuickly) {
    // Opening the store and looking every key up, then saving, for 20,000 and for 200,000 keys.
    auto measure = [&](int keys, double& opened, double& saved) {
        std::string text = "{";
        for (int i = 0; i < keys; ++i)
            text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":{\"i\":" + std::to_string(i) + "}";
        Write(File(), text + "}");
        // The clock starts after the text is built and written, so only opening and lookups are
        // measured.
        double start = testsupport::ThreadCpuSeconds();
        PreferenceStore store(dir);
        int64_t sum = 0;
        for (int i = 0; i < keys; ++i) sum += store.GetInt("k" + std::to_string(i), -1);
        opened = testsupport::ThreadCpuSeconds() - start;
        // The values 0 to keys-1 add up to this; 20,000 keys give 199,990,000. A missing key would
        // add -1 and spoil the sum. The total for 200,000 keys exceeds 32 bits, hence int64_t.
        EXPECT_EQ(sum, int64_t(keys) * (keys - 1) / 2);
        // A clean store skips writing, so one value has to change for the save timing to mean
        // anything.
        store.SetInt("k0", -1);
        start = testsupport::ThreadCpuSeconds();
        EXPECT_TRUE(store.Save());
        saved = testsupport::ThreadCpuSeconds() - start;
        EXPECT_EQ(PreferenceStore(dir).Keys().size(), size_t(keys));
    };
    double smallOpened = 0, smallSaved = 0, opened = 0, saved = 0;
    measure(20000, smallOpened, smallSaved);
    measure(200000, opened, saved);
    // Ten times the keys: about ten times the time; with member lookups in the ordered object it was
    // a hundred times (161 s for 200,000 keys).
    EXPECT_LT(opened, 30 * smallOpened + 0.05) << smallOpened << " s, " << opened << " s";
    EXPECT_LT(saved, 30 * smallSaved + 0.05) << smallSaved << " s, " << saved << " s";
    // Well under a second in an optimised build; unoptimised and sanitizer builds are several times slower.
#ifdef __OPTIMIZE__
    constexpr double kBound = 1.0;
#else
    constexpr double kBound = 30.0;
#endif
    EXPECT_LT(opened, kBound);
    EXPECT_LT(saved, kBound);
}

TEST_F(PrefsTest, KeysThatAreNotUtf8AreWrittenSanitizedAndOnce) {
    {
        PreferenceStore store(dir);
        store.SetInt("a\xFF", 1);
        // Both bad bytes become U+FFFD, so two distinct keys in memory share one key in the file.
        store.SetInt("a\xFE", 2);  // reads alike once sanitized
        store.SetInt("b", 3);
        ASSERT_TRUE(store.Save());
    }
    const std::string text = Read(File());
    EXPECT_EQ(text.find("\xFF"), std::string::npos);
    auto json = nlohmann::ordered_json::parse(text);  // would throw on invalid UTF-8
    EXPECT_EQ(json.size(), 2u);
    // One member per written key (nlohmann keeps repeats; the text must have none).
    EXPECT_EQ(text.find("\"a\xEF\xBF\xBD\""), text.rfind("\"a\xEF\xBF\xBD\""));
    PreferenceStore again(dir);
    EXPECT_EQ(again.GetInt("a\xEF\xBF\xBD"), 1);  // "a\xFF" sorts after "a\xFE" and is written last
    EXPECT_EQ(again.GetInt("b"), 3);
}
