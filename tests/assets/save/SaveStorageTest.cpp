// The save storage end to end: records in, the preference file on disk decoded independently,
// records back out.
#include "SaveTestSupport.h"

#include <gmock/gmock.h>

#include "assets/save/FileHelper.h"
#include "platform/device/DataFolder.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Errors.h"
#include "tests/support/CpuTime.h"

using namespace savetest;
using platform::LogLevel;
using vantor::core::SaveStorageManager;

namespace {

constexpr const char* kLanguageTag = "Vantor.Core.LocalizationManager+SelectedLanguage, Vantor.Core";

class SaveStorage : public SaveFixture {};

// With position 0, rfind compares only at the start of a message, so a prefix found further inside
// it does not count.
size_t CountPrefix(const std::vector<std::string>& messages, const std::string& prefix) {
    size_t n = 0;
    for (const auto& m : messages)
        if (m.rfind(prefix, 0) == 0) ++n;
    return n;
}

}  // namespace

// Follows a new install through its first two writes, one on losing focus and one on pausing, and
// compares the stored entry with the expected text down to its bytes.
TEST_F(SaveStorage, FreshInstallWritesTheDocumentedContainerOnFocusLossAndPause) {
    auto storage = NewStorage();
    auto init = storage->Init();
    EXPECT_EQ(init->CurrentState(), vantor::core::PromiseState::Resolved);
    // A second call returns the same promise, so Init can be called again without another load.
    EXPECT_EQ(storage->Init(), init);
    EXPECT_EQ(storage->SaveTimestamp(), 0);
    // Nothing saved yet is no failure: one info line.
    EXPECT_EQ(log->Messages(), std::vector<std::string>{"No save default_save yet; starting a new one"});
    EXPECT_EQ(log->Count(LogLevel::Info), 1u);

    platform::Event<bool> focused;
    platform::Event<> paused;
    // From here on the storage writes when these events are raised; the test does not call a write
    // itself.
    storage->ConnectBoot(focused, paused);
    int beforeSave = 0, beforeSaveOnPause = 0;
    std::vector<std::string> order;
    storage->AddOnBeforeSave([&] {
        ++beforeSave;
        order.push_back("save");
    });
    storage->AddOnBeforeSaveOnPause([&] {
        ++beforeSaveOnPause;
        order.push_back("pause");
    });
    SelectedLanguage current;
    // This overload takes a variable besides the producer; with nothing held for the type it
    // leaves the variable at English.
    storage->RegisterState<SelectedLanguage>(current, [&] { return current; });
    EXPECT_EQ(current.language, DeviceLanguage::English);

    focused.Raise(true);  // focus gained: nothing
    EXPECT_FALSE(StoredText());
    focused.Raise(false);
    EXPECT_EQ(StoredJson()["version"], 1);
    // Moves the fixture's clock by 5 seconds, so the second write carries 1767225600 + 5 =
    // 1767225605 and can be told from the first.
    clockOffset = 5;
    paused.Raise();

    EXPECT_EQ(beforeSaveOnPause, 1);
    EXPECT_EQ(beforeSave, 2);
    EXPECT_THAT(order, ::testing::ElementsAre("pause", "save", "save"));

    std::string stored = *StoredText();
    // The entry has to be one unbroken piece of text, without line breaks or spaces.
    EXPECT_EQ(stored.find_first_of("\r\n "), std::string::npos);
    std::string utf16 = StoredUtf16();
    ASSERT_GE(utf16.size(), 4u);
    EXPECT_EQ(utf16.substr(0, 4), std::string("\x7B\x00\x22\x00", 4));  // {" with no byte-order mark
    // Two writes with the same producer leave a single item, because each write replaces the
    // record of that type. English is stored as 10.
    EXPECT_EQ(StoredJsonText(),
              std::string(R"({"version":2,"timestamp":1767225605,"id":"default_save","items":[{"link":"not_linked","item":{"$type":")") +
                  kLanguageTag + R"(","language":10}}]})");
    EXPECT_EQ(storage->SaveTimestamp(), 1767225605);

    // After Unload the boot's events no longer write.
    storage->Unload();
    paused.Raise();
    EXPECT_EQ(StoredJson()["version"], 2);
}

// Compares the written text character by character, because the order of the fields, the form of
// the numbers and the place of "$type" all belong to the format.
TEST_F(SaveStorage, RecordFormWithNestedDerivedObjectsLinksAndNulls) {
    auto storage = NewStorage();
    storage->Init();
    auto state = std::make_shared<PlayerState>();
    state->level = 7;
    // Larger than a 32-bit integer can hold, so a narrower step on the way out or in would change
    // it.
    state->coins = 5000000000LL;
    state->ratio = 0.1f;
    // An empty name is written as "", while nickname, which stays null, is left out of the text
    // altogether.
    state->name = "";
    state->mood = Mood::Happy;
    state->stars = {3, 1};
    auto circle = std::make_shared<Circle>();
    circle->sides = 1;
    circle->radius = 2.0f;
    // The field is declared as Shape, so the class Circle survives only through the "$type" tag in
    // the nested object.
    state->shape = circle;
    auto price = std::make_shared<FakePriceLink>();
    // The quotes and the line break have to be escaped in the JSON and come back as single
    // characters.
    price->Path = "Prices/Skin \"A\"\n";
    price->amount = 250;
    state->price = price;
    storage->Save<PlayerState>(state);
    storage->WriteSaveToDisk();

    // ratio appears as 0.1, a short text that reads back to the same float, and radius as 2.0,
    // with its fraction although it is whole.
    EXPECT_EQ(StoredJsonText(),
              R"({"version":1,"timestamp":1767225600,"id":"default_save","items":[{"link":"not_linked","item":{)"
              R"("$type":"Tessary.Tests.Records+PlayerState, Tessary.Tests","level":7,"coins":5000000000,"ratio":0.1,)"
              R"("tutorialDone":false,"name":"","mood":3,"stars":[3,1],)"
              R"("shape":{"$type":"Tessary.Tests.Shape+Circle, Tessary.Tests","sides":1,"radius":2.0},)"
              R"("price":{"$type":"Tessary.Tests.FakePriceLink, Tessary.Tests","Path":"Prices/Skin \"A\"\n","amount":250}}}]})");

    // Read back by a second storage: a new object, fields and derived classes restored, the link
    // reset after reading.
    auto reread = NewStorage();
    reread->Init();
    auto loaded = reread->Load<PlayerState>();
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded, state);
    EXPECT_EQ(loaded->coins, 5000000000LL);
    EXPECT_EQ(loaded->ratio, 0.1f);
    EXPECT_EQ(loaded->mood, Mood::Happy);
    EXPECT_FALSE(loaded->nickname);
    auto loadedCircle = std::dynamic_pointer_cast<Circle>(loaded->shape);
    ASSERT_TRUE(loadedCircle);
    EXPECT_EQ(loadedCircle->radius, 2.0f);
    auto loadedPrice = std::dynamic_pointer_cast<FakePriceLink>(loaded->price);
    ASSERT_TRUE(loadedPrice);
    EXPECT_EQ(loadedPrice->Path, "Prices/Skin \"A\"\n");
    EXPECT_EQ(loadedPrice->amount, 250);
    EXPECT_EQ(loadedPrice->resets, 1);
    // Reading does not raise the version; only writes do.
    EXPECT_EQ(reread->Container().version, 1);
}

// An item that cannot be used must not take the others with it, and the members of a save may come
// in any order.
TEST_F(SaveStorage, ForeignAndDamagedItemsCompressedOrPlain) {
    const std::string json =
        std::string(R"({"items":[{"item":{"language":15,"$type":")") + kLanguageTag + R"("},"link":"not_linked"},)" +
        R"({"link":"not_linked","item":{"$type":"Old.Gone+State, Old","x":1}},)" +
        R"({"link":"","item":{"$type":")" + kLanguageTag + R"(","language":1}}],"version":4,"unknown":[1]})";
    // exceptionLogs is the number of logged exceptions: plain JSON is accepted too, but it is not
    // packed text, and that is logged once.
    struct Case {
        const char* name;
        std::string stored;
        size_t exceptionLogs;
    };
    const Case cases[] = {{"compressed with header name and line breaks", ForeignSave(json), 0},
                          {"plain JSON", json, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        Store(c.stored);
        int afterLoad = 0;
        auto storage = NewStorage();
        // The listener is added before Init because the load it waits for happens inside that
        // call.
        storage->AddOnAfterLoad([&] { ++afterLoad; });
        storage->Init();
        EXPECT_EQ(afterLoad, 1);
        EXPECT_EQ(storage->Load<SelectedLanguage>().language, DeviceLanguage::German);
        auto warnings = log->Messages(LogLevel::Warning);
        // The one warning belongs to the item of an unknown type. The unknown member and the item
        // with an empty link are passed over without one.
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_EQ(CountPrefix(warnings, "Json deserialization error: "), 1u);
        EXPECT_EQ(log->Count(LogLevel::Exception), c.exceptionLogs);
        EXPECT_EQ(storage->LinkedItems().size(), 1u);  // the item with an empty link is dropped

        storage->WriteSaveToDisk();
        auto written = StoredJson();
        // The count goes on from the version in the save, 4, and the dropped items are not written
        // back.
        EXPECT_EQ(written["version"], 5);
        ASSERT_EQ(written["items"].size(), 1u);
        EXPECT_EQ(written["items"][0]["item"]["language"], 15);
    }
}

// Two items share the link Skins/Red and the type, and Skins/Blue has a link but no record. The
// first shows which duplicate is kept, the second that no empty bucket is made.
TEST_F(SaveStorage, FirstRecordOfABucketAndTypeWinsAndEmptyEntriesVanish) {
    Store(ForeignSave(std::string(R"({"version":1,"timestamp":9,"items":[)") +
                      R"({"link":"Skins/Red","item":{"$type":")" + kLanguageTag + R"(","language":1}},)" +
                      R"({"link":"Skins/Red","item":{"$type":")" + kLanguageTag + R"(","language":2}},)" +
                      R"({"link":"Skins/Blue"}]})"));
    auto storage = NewStorage();
    storage->Init();
    FakeLink red;
    red.Path = "Skins/Red";
    FakeLink never;
    never.Path = "Skins/Never";
    // The items carry languages 1 and 2; the first one read is kept and the later one ignored.
    EXPECT_EQ(static_cast<int>(storage->Load<SelectedLanguage>(red).language), 1);
    // Until something is written, the timestamp is the one from the save that was read.
    EXPECT_EQ(storage->SaveTimestamp(), 9);
    EXPECT_FALSE(storage->LinkedItems().contains("Skins/Blue"));

    // Loading from a link that never saved anything creates no bucket.
    EXPECT_EQ(storage->Load<SelectedLanguage>(never).language, DeviceLanguage::English);
    EXPECT_FALSE(storage->LinkedItems().contains("Skins/Never"));

    // Saving nothing keeps an entry without record, which the next reading drops.
    storage->Save<PlayerState>(nullptr);
    EXPECT_TRUE(storage->Exists<PlayerState>());
    EXPECT_EQ(storage->Load<PlayerState>(), nullptr);
    storage->WriteSaveToDisk();
    auto items = StoredJson()["items"];
    bool emptyItem = false;
    // The whole item is compared as text: a null record is written as the link alone, without an
    // "item" member.
    for (auto& item : items)
        if (item.dump() == R"({"link":"not_linked"})") emptyItem = true;
    EXPECT_TRUE(emptyItem);
    auto reread = NewStorage();
    reread->Init();
    EXPECT_FALSE(reread->Exists<PlayerState>());
    EXPECT_EQ(static_cast<int>(reread->Load<SelectedLanguage>(red).language), 1);
}

// The storage hands out the record it holds and not a copy, so callers share one object with it
// and their edits reach the next write without another Save.
TEST_F(SaveStorage, RecordsAreHeldByReferenceAndKeyedByType) {
    auto storage = NewStorage();
    storage->Init();

    auto a = storage->LoadOrCreateNew<PlayerState>();
    auto b = storage->LoadOrCreateNew<PlayerState>();
    ASSERT_TRUE(a && b);
    // A newly made record is not stored by LoadOrCreateNew: two calls give two objects, and Exists
    // stays false until one is saved.
    EXPECT_NE(a, b);
    EXPECT_FALSE(storage->Exists<PlayerState>());

    storage->Save<PlayerState>(a);
    EXPECT_EQ(storage->Load<PlayerState>(), a);
    EXPECT_EQ(storage->LoadOrCreateNew<PlayerState>(), a);
    a->level = 12;  // edited in place: the next write stores it
    storage->WriteSaveToDisk();
    EXPECT_EQ(StoredJson()["items"][0]["item"]["level"], 12);

    // A record of another type under a key: a cast error, not a reinterpretation.
    storage->SaveObject(platform::reflect::TypeNameOf<PlayerState>,
                        platform::reflect::AnyObject::From(std::make_shared<BaseRecord>()), "not_linked");
    try {
        storage->Load<PlayerState>();
        FAIL() << "expected a cast error";
    } catch (const platform::Exception& e) {
        // Load checks the object's real type against the requested one before it hands it out, and
        // names both in the message.
        EXPECT_EQ(e.Kind(), platform::ErrorKind::InvalidCast);
        EXPECT_EQ(e.Message(),
                  "Unable to cast object of type 'Tessary.Tests.BaseRecord' to type 'Tessary.Tests.Records+PlayerState'.");
    }

    // Defaults from a producer, and Delete by static or run-time type.
    int made = 0;
    // The producer runs only because no DerivedRecord is held; like the default form, the call
    // does not store what it returns.
    auto fallback = storage->LoadOrCreateNew<DerivedRecord>([&] {
        ++made;
        auto d = std::make_shared<DerivedRecord>();
        d->b = 4;
        return d;
    });
    EXPECT_EQ(made, 1);
    EXPECT_EQ(fallback->b, 4);
    storage->Save<DerivedRecord>(fallback);
    EXPECT_TRUE(storage->Exists(platform::reflect::TypeOf<DerivedRecord>()));
    storage->Delete(platform::reflect::TypeOf<DerivedRecord>());
    EXPECT_FALSE(storage->Exists<DerivedRecord>());
    storage->Delete<DerivedRecord>();  // absent: nothing happens
}

// In memory a record is filed under the type named in the Save call, but after reading under the
// type in its "$type" tag. A derived record saved as its base therefore changes its key once the
// save is read back.
TEST_F(SaveStorage, BaseClassKeyingHoldsOnlyUntilTheSaveIsReadBack) {
    auto storage = NewStorage();
    storage->Init();
    auto derived = std::make_shared<DerivedRecord>();
    derived->a = 1;
    derived->b = 2;
    storage->Save<BaseRecord>(derived);
    EXPECT_EQ(storage->Load<BaseRecord>().get(), derived.get());
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);  // the trap is reported

    std::vector<std::string> events;
    storage->AddOnAfterLoad([&] { events.push_back("after load"); });
    storage->AddOnRawSaveLoaded([&] { events.push_back("raw loaded"); });
    storage->WriteSaveToDisk();
    // Writing leaves the records in memory and their keys alone; the change comes only with the
    // load below.
    EXPECT_EQ(storage->Load<BaseRecord>().get(), derived.get());
    EXPECT_TRUE(storage->LoadRawSave(storage->GetRawCompressedSave()));
    // The general load event comes before the raw-load event, and both have run by the time
    // LoadRawSave returns.
    EXPECT_THAT(events, ::testing::ElementsAre("after load", "raw loaded"));
    EXPECT_EQ(storage->Load<BaseRecord>(), nullptr);
    auto found = storage->Load<DerivedRecord>();
    ASSERT_TRUE(found);
    // The record was built anew from the text, so pointers obtained before the load no longer
    // refer to what the storage holds.
    EXPECT_NE(found.get(), derived.get());
    EXPECT_EQ(found->b, 2);
}

TEST_F(SaveStorage, LinkPathsReadAsTheyStandAndNullAsTheEmptyLink) {
    struct Case {
        // A piece of JSON that is pasted into the save as the value of Path, which is why the
        // string cases bring their own quotes.
        const char* path;
        const char* expected;
    };
    const Case cases[] = {{"null", "null"}, {R"("")", ""}, {R"("null")", "null"}, {R"("UI/Shop")", "UI/Shop"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Store(ForeignSave(std::string(R"({"version":1,"items":[{"link":"not_linked","item":{)") +
                          R"("$type":"Tessary.Tests.Records+PlayerState, Tessary.Tests",)" +
                          R"("price":{"$type":"Tessary.Tests.FakeLink, Tessary.Tests","Path":)" + c.path + "}}}]}"));
        log->Clear();
        auto storage = NewStorage();
        storage->Init();
        auto state = storage->Load<PlayerState>();
        ASSERT_TRUE(state && state->price);
        EXPECT_EQ(state->price->Path, c.expected);
        // A link inside a record is reset once after its fields are read.
        EXPECT_EQ(state->price->resets, 1);
        EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
    }
}

// The base folder and the file are joined with one slash whether or not the file name begins with
// one.
TEST_F(SaveStorage, StreamingAssetsPathJoinsWithOneSeparator) {
    using vantor::core::FileHelper;
    platform::device::DataFolder::SetOverride(folder);
    EXPECT_EQ(FileHelper::GetStreamingAssetsPath("/data/app", "a.txt"), "jar:file:///data/app/!assets/a.txt");
    EXPECT_EQ(FileHelper::GetStreamingAssetsPath("/data/app", "/sub/a.txt"), "jar:file:///data/app/!assets/sub/a.txt");
    // Without a base folder the path starts from the data folder, which the override has set to
    // the fixture's folder.
    std::string local = FileHelper::GetStreamingAssetsPath("a.txt");
    EXPECT_EQ(local.rfind("jar:file://", 0), 0u);
    EXPECT_EQ(local, "jar:file://" + folder.string() + "/!assets/a.txt");
    // The override is static and would otherwise still apply in later tests.
    platform::device::DataFolder::ClearOverride();
}

// Ten times the records should take about ten times as long; work that grew with the square of the
// count would take a hundred times.
TEST_F(SaveStorage, ManyRecordsReadAndWriteInTimeInProportionToTheirCount) {
    // One record per link, as currencies and skins are saved: a save of 5,000 and one of 50,000.
    struct Link {
        std::string path;
        // Save and Load ask a link only for its path, so this small struct serves as one.
        std::string GetPath() const { return path; }
    };
    auto measure = [&](int records, double& written, double& read) {
        platform::prefs::Prefs::DeleteAll();
        {
            // The writing storage ends with this block, so the one below has only the stored entry
            // to read from.
            auto storage = NewStorage();
            storage->Init();
            for (int i = 0; i < records; ++i) {
                auto record = std::make_shared<BaseRecord>();
                record->a = i;
                storage->Save<BaseRecord>(record, Link{"links/" + std::to_string(i)});
            }
            // The clock starts after the records are in memory, so filling the storage does not
            // count. It measures this thread's processor time, which other processes on the
            // machine hardly affect.
            double start = testsupport::ThreadCpuSeconds();
            storage->WriteSaveToDisk();
            written = testsupport::ThreadCpuSeconds() - start;
        }
        double start = testsupport::ThreadCpuSeconds();
        auto storage = NewStorage();
        storage->Init();
        read = testsupport::ThreadCpuSeconds() - start;
        EXPECT_EQ(storage->LinkedItems().size(), size_t(records) + 1);  // and the unlinked bucket
        // Checks the record saved last, so a save cut short would be noticed.
        EXPECT_EQ(storage->Load<BaseRecord>(Link{"links/" + std::to_string(records - 1)})->a, records - 1);
    };
    double smallWritten = 0, smallRead = 0, written = 0, read = 0;
    measure(5000, smallWritten, smallRead);
    measure(50000, written, read);
    // The factor 30 lies between 10 and 100, and the added 0.05 seconds absorbs noise in small
    // readings. If the small save takes 0.02 s, the limit is 0.65 s: proportional work needs about
    // 0.2 s, quadratic work about 2 s.
    EXPECT_LT(written, 30 * smallWritten + 0.05) << smallWritten << " s, " << written << " s";
    EXPECT_LT(read, 30 * smallRead + 0.05) << smallRead << " s, " << read << " s";
}
