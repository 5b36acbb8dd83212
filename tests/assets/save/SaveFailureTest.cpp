// The storage under failure: producers that throw, entries that cannot be read, hostile saves,
// and the operations that replace the whole save.
#include "SaveTestSupport.h"

#include <gmock/gmock.h>

#include "assets/save/Json.h"
#include "platform/base/Errors.h"

#include <limits>

using namespace savetest;
using platform::LogLevel;
using vantor::core::SaveStorageManager;

namespace {

class SaveFailures : public SaveFixture {};

// The "$type" tag as it appears in a stored item: the full type name, with + before a nested
// class, then a comma and the assembly name. Lookups by type name, such as HasEntry, use only the
// part before the comma.
constexpr const char* kLanguageTag = "Vantor.Core.LocalizationManager+SelectedLanguage, Vantor.Core";

}  // namespace

// A write asks each registered producer for its record first. One that throws must neither stop
// the producers after it nor cost the record already held for its type.
TEST_F(SaveFailures, AFailingProducerIsLoggedAndTheWriteStillHappens) {
    auto storage = NewStorage();
    storage->Init();
    auto kept = std::make_shared<DerivedRecord>();
    kept->b = 1;
    // Gives the storage a record of this type to fall back on when the producer throws.
    storage->Save<DerivedRecord>(kept);
    bool failing = true;
    int laterCalls = 0;
    storage->RegisterState<DerivedRecord>([&]() -> std::shared_ptr<DerivedRecord> {
        if (failing) throw platform::InvalidOperationException("producer broke");
        return kept;
    });
    storage->RegisterState<SelectedLanguage>([&] {
        ++laterCalls;
        return SelectedLanguage{DeviceLanguage::German};
    });

    log->Clear();  // a fresh install logs the missing entry at init
    storage->BootOnOnPaused();
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(log->Count(LogLevel::Exception), 1u);
    EXPECT_TRUE(log->Contains(LogLevel::Exception, "producer broke"));
    auto json = StoredJson();
    EXPECT_EQ(json["version"], 1);
    ASSERT_EQ(json["items"].size(), 2u);
    // Items are looked up by tag because the test does not depend on their order in the save.
    std::map<std::string, nlohmann::ordered_json> byType;
    for (auto& item : json["items"]) byType[item["item"]["$type"]] = item["item"];
    EXPECT_EQ(byType["Tessary.Tests.DerivedRecord, Tessary.Tests"]["b"], 1);  // last stored record stays
    // The enum is stored as its number, and German is 15.
    EXPECT_EQ(byType[kLanguageTag]["language"], 15);
}

// Type and link together name one slot, so the second registration takes the place of the first
// instead of adding an item.
TEST_F(SaveFailures, LaterProducerOfOneTypeWins) {
    auto storage = NewStorage();
    storage->Init();
    storage->RegisterState<SelectedLanguage>([] { return SelectedLanguage{DeviceLanguage::English}; });
    storage->RegisterState<SelectedLanguage>([] { return SelectedLanguage{DeviceLanguage::German}; });
    storage->WriteSaveToDisk();
    // Nothing was saved explicitly: the write itself put the producer's record into memory, where
    // Load finds it.
    EXPECT_EQ(storage->Load<SelectedLanguage>().language, DeviceLanguage::German);
    EXPECT_EQ(StoredJson()["items"].size(), 1u);
}

// Walks one entry through its stages: unreadable at start, set aside, replaced by a good write,
// then broken again with another text and finally with the same one.
TEST_F(SaveFailures, UnreadableEntryIsKeptAsideOnceAndTheStorageStartsEmpty) {
    struct Case {
        const char* name;
        std::string stored;
    };
    // The cases fail at different stages: the first is neither packed nor JSON, the second unpacks
    // to an array that is never closed, and the third decodes from Base64 but has the wrong
    // compression format.
    const Case cases[] = {
        {"not Base64, not JSON", "this is not a save {"},
        {"compressed, but not a container", vantor::core::Json::Compress("[1,2")},
        {"Base64 of a zlib stream (not GZip)", "eJyrrgUAAXUA+Q=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies set aside by the previous case must go first, or they would occupy the key that
        // this case expects to be filled.
        platform::prefs::Prefs::DeleteAll();
        Store(c.stored);
        log->Clear();
        auto storage = NewStorage();
        auto init = storage->Init();
        // An unreadable save does not reject the promise; a caller waiting for Init goes on with
        // an empty storage.
        EXPECT_EQ(init->CurrentState(), vantor::core::PromiseState::Resolved);
        EXPECT_EQ(log->Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log->Contains(LogLevel::Error, "default_save_unreadable"));
        EXPECT_FALSE(log->Contains(LogLevel::Error, c.stored));  // the text itself is not logged
        EXPECT_EQ(StoredText("default_save_unreadable"), c.stored);
        // The unlinked bucket exists even in an empty storage, so one bucket means that nothing
        // was loaded.
        EXPECT_EQ(storage->LinkedItems().size(), 1u);
        EXPECT_TRUE(storage->LinkedItems().contains("not_linked"));

        // The storage is usable; the next write replaces the entry, not the copy set aside.
        storage->Save<SelectedLanguage>(SelectedLanguage{DeviceLanguage::German});
        storage->WriteSaveToDisk();
        // Nothing was read, so the version count starts over and the first write makes it 1.
        EXPECT_EQ(StoredJson()["version"], 1);
        EXPECT_EQ(StoredText("default_save_unreadable"), c.stored);

        // A later unreadable entry never overwrites the first copy: it is kept under a key of its own.
        Store("another broken save");
        auto again = NewStorage();
        again->Init();
        EXPECT_EQ(StoredText("default_save_unreadable"), c.stored);
        // The suffix is the storage's time in UTC; the fixture's clock stands at the first second
        // of 2026 while no offset is set.
        EXPECT_EQ(StoredText("default_save_unreadable-20260101T000000Z"), "another broken save");
        // Read again at the next start, the same text is not kept twice.
        log->Clear();
        // This start finds "another broken save" under default_save once more, since the storage
        // before it wrote nothing.
        NewStorage()->Init();
        EXPECT_TRUE(log->Contains(LogLevel::Error, "already holds"));
        // The three keys are default_save itself, the first copy and the dated copy; a repeated
        // copy would make a fourth.
        EXPECT_EQ(platform::prefs::Prefs::Current().Keys().size(), 3u);
    }
}

// The oldest copy is exempt from the limit's clean-up because it holds what was there before
// anything else went wrong; among the dated ones the oldest go first.
TEST_F(SaveFailures, UnreadableEntriesAreKeptEachUpToABoundWithTheirTimes) {
    // Eight unreadable saves, one per start a minute apart: the first and the four newest stay.
    for (int start = 0; start < 8; ++start) {
        Store("broken save " + std::to_string(start));
        // Start 0 takes the plain key and starts 1 to 7 take the times 00:01 to 00:07. With room
        // for five copies, those of minutes 1 to 3 are removed.
        clockOffset = start * 60;
        NewStorage()->Init();
    }
    std::vector<std::string> asides;
    for (const std::string& key : platform::prefs::Prefs::Current().Keys())
        if (key.starts_with("default_save_unreadable")) asides.push_back(key);
    // The comparison covers the order as well: the plain key comes first, then the dated keys by
    // time.
    EXPECT_EQ(asides, (std::vector<std::string>{"default_save_unreadable", "default_save_unreadable-20260101T000400Z",
                                                 "default_save_unreadable-20260101T000500Z",
                                                 "default_save_unreadable-20260101T000600Z",
                                                 "default_save_unreadable-20260101T000700Z"}));
    EXPECT_EQ(asides.size(), SaveStorageManager::MAX_UNREADABLE_ASIDES);
    EXPECT_EQ(StoredText("default_save_unreadable"), "broken save 0");
    EXPECT_EQ(StoredText("default_save_unreadable-20260101T000700Z"), "broken save 7");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "made room"));

    // Two in the same second get told apart.
    Store("broken save 8");
    // The offset is still 420 seconds from the last pass of the loop, so the dated key is already
    // taken and the new copy gets the ending -2.
    NewStorage()->Init();
    EXPECT_EQ(StoredText("default_save_unreadable-20260101T000700Z-2"), "broken save 8");
}

// Depth is refused by a limit of 256 levels. A reader that called itself once per level could run
// out of stack here before it reported any error.
TEST_F(SaveFailures, ADeeplyNestedSaveIsUnreadableAndKeptAside) {
    // About 100,000 levels inside an item, then a sibling member.
    std::string deep = R"({"version":1,"items":[{"link":"not_linked","item":{"$type":"Tessary.Tests.BaseRecord, Tessary.Tests","x":)";
    deep.append(100000, '[');
    // The brackets are balanced and the text is complete, so nesting is the only reason to refuse
    // it.
    deep.append(100000, ']');
    deep += R"(}}],"id":"default_save"})";
    const std::string stored = vantor::core::Json::Compress(deep);
    Store(stored);
    auto storage = NewStorage();
    storage->Init();
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "nests deeper than 256 levels"));
    EXPECT_EQ(StoredText("default_save_unreadable"), stored);
    // The whole save is refused, not just the item with the deep value, so only the empty unlinked
    // bucket is left.
    EXPECT_EQ(storage->LinkedItems().size(), 1u);
}

// Damage to one number must not cost the player the record around it, nor the other records.
// Clamping covers the container's own fields, a record's fields and the elements of a list.
TEST_F(SaveFailures, ANumberTooLargeForItsFieldTakesTheNearestValueAndTheRestOfTheSaveReads) {
    // Each number below is one past its field's range (or far beyond it); the enum has no range to
    // clamp into and keeps its value.
    const std::string player = std::string(R"({"$type":"Tessary.Tests.Records+PlayerState, Tessary.Tests",)") +
                               R"("level":2147483648,"coins":9223372036854775808,"ratio":1e39,"mood":2147483648,)" +
                               R"("name":"kept","stars":[1,-2147483649,3],"tutorialDone":true})";
    // For example, level is 2147483648, one more than a 32-bit integer holds, and reads as
    // 2147483647; ratio is 1e39, beyond the largest float of about 3.4e38, and reads as that
    // float.
    Store(ForeignSave(
        std::string(R"({"version":2147483648,"items":[)") + R"({"link":"not_linked","item":)" + player +
        R"(},{"link":"not_linked","item":{"$type":"Tessary.Tests.DerivedRecord, Tessary.Tests","a":-1e20,"b":5}}]})"));
    log->Clear();
    auto storage = NewStorage();
    storage->Init();

    EXPECT_EQ(storage->Container().version, 2147483647);
    auto state = storage->Load<PlayerState>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->level, 2147483647);
    EXPECT_EQ(state->coins, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(state->ratio, std::numeric_limits<float>::max());
    EXPECT_EQ(state->mood, Mood::Calm);
    EXPECT_EQ(state->name, "kept");
    EXPECT_TRUE(state->tutorialDone);
    // A list element is clamped in place: the 1 and the 3 keep their values and positions around
    // it.
    EXPECT_EQ(state->stars, (std::vector<int32_t>{1, std::numeric_limits<int32_t>::min(), 3}));
    auto derived = storage->Load<DerivedRecord>();
    ASSERT_TRUE(derived);
    // Values below the range go to the lower bound: -1e20 becomes -2147483648.
    EXPECT_EQ(derived->a, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(derived->b, 5);

    const std::string player_ = "The saved Tessary.Tests.Records+PlayerState has ";
    // Exactly seven warnings in any order, one for each number out of range. Six name the type,
    // the field and the value used instead; the enum has no such value, so it is reported as a
    // deserialization error.
    EXPECT_THAT(
        log->Messages(LogLevel::Warning),
        ::testing::UnorderedElementsAre(
            "The saved Vantor.Core.SaveItemsContainer has version = 2147483648, which is out of range; play "
            "goes on from 2147483647",
            player_ + "level = 2147483648, which is out of range; play goes on from 2147483647",
            player_ + "coins = 9223372036854775808, which is out of range; play goes on from 9223372036854775807",
            player_ + "ratio = 1e+39, which is out of range; play goes on from 3.4028235e+38",
            player_ + "stars[1] = -2147483649, which is out of range; play goes on from -2147483648",
            "The saved Tessary.Tests.DerivedRecord has a = -1e+20, which is out of range; play goes on from "
            "-2147483648",
            ::testing::StartsWith("Json deserialization error: Value 2147483648 is out of range for type")));
    EXPECT_EQ(storage->LinkedItems().at("not_linked")->size(), 2u);
}

// Being known to the reflection registry is not enough for a saved item. A static member of a
// class template is instantiated only where it is used, and the first statement is such a use for
// BaseRecord.
TEST_F(SaveFailures, ASavedItemCanOnlyBeASavedRecordType) {
    // Shape is registered and creatable but no typed operation names it: it is not a saved record.
    (void)vantor::core::SavedRecordListing<BaseRecord>::listed;
    Store(ForeignSave(std::string(R"({"version":1,"items":[)") +
                      R"({"link":"not_linked","item":{"$type":"Tessary.Tests.Shape, Tessary.Tests","sides":3}},)" +
                      R"({"link":"not_linked","item":{"$type":"Tessary.Tests.BaseRecord, Tessary.Tests","a":4}}]})"));
    auto storage = NewStorage();
    storage->Init();
    // Only the refused item is missing; the valid one after it in the same bucket is still read.
    EXPECT_EQ(storage->LinkedItems().at("not_linked")->size(), 1u);
    ASSERT_TRUE(storage->Load<BaseRecord>());
    EXPECT_EQ(storage->Load<BaseRecord>()->a, 4);
    // The refused item leaves no empty entry behind under its type name either.
    EXPECT_FALSE(storage->HasEntry("Tessary.Tests.Shape", "not_linked"));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "'Tessary.Tests.Shape, Tessary.Tests' is not a saved record type"));
    // The refused item is gone from the next write.
    storage->WriteSaveToDisk();
    EXPECT_EQ(StoredJson()["items"].size(), 1u);
    EXPECT_FALSE(vantor::core::IsSavedRecordType("Tessary.Tests.Shape"));
    EXPECT_TRUE(vantor::core::IsSavedRecordType("Tessary.Tests.BaseRecord"));
}

// A tag in the save chooses which class gets created, so it is accepted only when the type is
// registered and fits the declared field. On refusal the field stays null and the rest of the
// record is read.
TEST_F(SaveFailures, TypeTagsResolveOnlyToRegisteredAssignableTypes) {
    // "$type" inside a field declared as Shape: a registered type that is no Shape is refused, as
    // is a name nobody registered; the record itself still loads.
    Store(ForeignSave(std::string(R"({"version":1,"items":[{"link":"not_linked","item":{)") +
                      R"("$type":"Tessary.Tests.Records+PlayerState, Tessary.Tests","level":3,)" +
                      R"("shape":{"$type":"Tessary.Tests.BaseRecord, Tessary.Tests","a":1},)" +
                      R"("price":{"$type":"System.Diagnostics.Process, System","Path":"x"}}}]})"));
    auto storage = NewStorage();
    storage->Init();
    auto state = storage->Load<PlayerState>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->level, 3);
    EXPECT_EQ(state->shape, nullptr);
    EXPECT_EQ(state->price, nullptr);
    auto warnings = log->Messages(LogLevel::Warning);
    // One warning for each refused tag, one for shape and one for price.
    ASSERT_EQ(warnings.size(), 2u);
    // rfind with position 0 can match only at the start of the text, so this checks for a prefix.
    for (auto& w : warnings) EXPECT_EQ(w.rfind("Json deserialization error: ", 0), 0u) << w;
}

// A small entry must not be able to claim memory without bound: unpacking stops at the cap, and
// the entry is then treated like any other unreadable save.
TEST_F(SaveFailures, InflatedSizeIsCapped) {
    // 65 MiB of zero bytes compress to a few kilobytes and inflate past the 64 MiB cap.
    std::string bomb = Base64EncodeWrapped(GzipWithName(std::string(size_t(65) * 1024 * 1024, '\0')), 1u << 30);
    // The line width of 1 << 30 is far more than the encoded text needs, so the only break left is
    // one at the end; cutting it gives an entry on a single line.
    bomb.erase(bomb.find_last_not_of("\r\n") + 1);
    Store(bomb);
    auto storage = NewStorage();
    storage->Init();
    EXPECT_TRUE(log->Contains(LogLevel::Exception, "GZip"));
    EXPECT_EQ(StoredText("default_save_unreadable"), bomb);
    EXPECT_EQ(storage->LinkedItems().size(), 1u);
}

// After DeleteAll neither the old records nor the producers that would recreate them may return
// with the next write. Raw-load listeners are not part of the reset and stay registered.
TEST_F(SaveFailures, DeleteAllWritesAnEmptySaveAndDropsProducersAndLoadListeners) {
    auto storage = NewStorage();
    storage->Init();
    int producerCalls = 0, afterLoad = 0, rawLoaded = 0;
    storage->RegisterState<SelectedLanguage>([&] {
        ++producerCalls;
        return SelectedLanguage{};
    });
    storage->RegisterState<DerivedRecord>([&] {
        ++producerCalls;
        return std::make_shared<DerivedRecord>();
    });
    storage->AddOnAfterLoad([&] { ++afterLoad; });
    storage->AddOnRawSaveLoaded([&] { ++rawLoaded; });
    FakeLink skin;
    skin.Path = "Skins/Red";
    // A record under a link shows that DeleteAll without arguments clears the linked buckets too.
    storage->Save<BaseRecord>(std::make_shared<BaseRecord>(), skin);

    storage->DeleteAll();
    EXPECT_EQ(producerCalls, 0);
    // DeleteAll writes at once and without asking the producers. That write counts as version 1.
    EXPECT_EQ(StoredJsonText(), R"({"version":1,"timestamp":1767225600,"id":"default_save","items":[]})");
    EXPECT_EQ(storage->LinkedItems().size(), 1u);

    auto x = std::make_shared<BaseRecord>();
    x->a = 9;
    storage->Save<BaseRecord>(x);
    storage->WriteSaveToDisk();
    // The second write still calls no producer, so the save below holds only the record saved by
    // hand.
    EXPECT_EQ(producerCalls, 0);
    EXPECT_EQ(StoredJsonText(),
              R"({"version":2,"timestamp":1767225600,"id":"default_save","items":[{"link":"not_linked","item":)"
              R"({"$type":"Tessary.Tests.BaseRecord, Tessary.Tests","a":9}}]})");

    // Loading a raw save would notify both kinds of listener; only the raw-load one is left to
    // hear it.
    storage->LoadRawSave(storage->GetRawCompressedSave());
    EXPECT_EQ(afterLoad, 0);
    EXPECT_EQ(rawLoaded, 1);
}

// The count lives in the save, not in the storage object, so a new storage goes on from the
// version it reads.
TEST_F(SaveFailures, VersionsCountWritesOverTheLifeOfTheSave) {
    {
        auto storage = NewStorage();
        storage->Init();
        storage->WriteSaveToDisk();
        // Losing focus writes as WriteSaveToDisk does, which brings the version to 2; the pause in
        // the next storage makes it 3.
        storage->OnFocusChanged(false);
        EXPECT_EQ(storage->Container().version, 2);
    }
    auto next = NewStorage();
    next->Init();
    EXPECT_EQ(next->Container().version, 2);
    next->BootOnOnPaused();
    EXPECT_EQ(StoredJson()["version"], 3);
}

// Switching ids loads only when the id changes and its entry exists. Otherwise the records in
// memory stay, and no load listener runs.
TEST_F(SaveFailures, SaveIdSwitchesTheEntry) {
    auto storage = NewStorage();
    storage->Init();
    int afterLoad = 0;
    storage->AddOnAfterLoad([&] { ++afterLoad; });
    // The id already in use, so the call has no effect.
    storage->SetSaveId("default_save");
    EXPECT_EQ(afterLoad, 0);

    // A new id without entry: the records in memory stay and are written under it.
    storage->Save<SelectedLanguage>(SelectedLanguage{DeviceLanguage::German});
    storage->SetSaveId("slot_2");
    EXPECT_EQ(afterLoad, 0);
    storage->WriteSaveToDisk();
    // The first write came after the switch, so no entry was ever made under the old id.
    EXPECT_FALSE(StoredText("default_save"));
    EXPECT_EQ(StoredJson("slot_2")["id"], "slot_2");

    // Back to an id with a readable entry: its records replace those in memory.
    Store(ForeignSave(R"({"version":7,"items":[]})"), "default_save");
    storage->SetSaveId("default_save");
    EXPECT_EQ(afterLoad, 1);
    // The entry read has no items, so the language held in memory is gone: loading replaces the
    // records and does not merge them.
    EXPECT_FALSE(storage->Exists<SelectedLanguage>());
    EXPECT_EQ(storage->Container().version, 7);
}

// A timestamp is read from the packed text without loading it, and 0 stands for each case without
// one.
TEST_F(SaveFailures, RawSaveTimestampAndUnreadableRawSaves) {
    auto storage = NewStorage(1700000000);
    storage->Init();
    storage->Save<SelectedLanguage>(SelectedLanguage{DeviceLanguage::German});
    storage->WriteSaveToDisk();
    std::string raw = storage->GetRawCompressedSave();
    EXPECT_EQ(storage->GetSaveTimestamp(raw), 1700000000);
    EXPECT_EQ(storage->GetSaveTimestamp("garbage"), 0);
    // This text unpacks and parses, but it has no timestamp member.
    EXPECT_EQ(storage->GetSaveTimestamp(vantor::core::Json::Compress("{\"version\":1}")), 0);
    EXPECT_EQ(storage->GetSaveTimestamp(""), 0);

    // A raw save that cannot be read changes nothing in memory.
    int rawLoaded = 0;
    storage->AddOnRawSaveLoaded([&] { ++rawLoaded; });
    // The text is read completely before anything in memory changes, so a failure returns false,
    // raises no event and leaves the records as they were.
    EXPECT_FALSE(storage->LoadRawSave("not a save"));
    EXPECT_EQ(rawLoaded, 0);
    EXPECT_EQ(storage->Load<SelectedLanguage>().language, DeviceLanguage::German);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "raw save"));
}

// Buckets are keyed by the link's path. A link whose path is "not_linked" therefore shares the
// bucket used when no link is given.
TEST_F(SaveFailures, LinkBucketsAndTheUnlinkedBucket) {
    auto storage = NewStorage();
    storage->Init();
    FakeLink unlinked;
    unlinked.Path = "not_linked";
    FakeLink red;
    red.Path = "Skins/Red";

    storage->Save<SelectedLanguage>(SelectedLanguage{DeviceLanguage::German}, unlinked);
    EXPECT_EQ(storage->Load<SelectedLanguage>().language, DeviceLanguage::German);  // one bucket

    auto record = std::make_shared<BaseRecord>();
    // A producer registered with a link fills that link's bucket: the record appears under red and
    // not among the unlinked ones.
    storage->RegisterState<BaseRecord>([&] { return record; }, red);
    storage->WriteSaveToDisk();
    EXPECT_EQ(storage->Load<BaseRecord>(red), record);
    EXPECT_TRUE(storage->Exists<BaseRecord>(red));
    EXPECT_TRUE(storage->Exists(platform::reflect::TypeOf<BaseRecord>(), red));
    EXPECT_FALSE(storage->Exists<BaseRecord>());
    storage->Delete(platform::reflect::TypeOf<BaseRecord>(), red);
    EXPECT_FALSE(storage->Exists<BaseRecord>(red));
    storage->Save<BaseRecord>(record, red);
    // Deleting by link removes the whole bucket, whereas Delete above removes one type from it.
    storage->DeleteAll(red);
    EXPECT_FALSE(storage->LinkedItems().contains("Skins/Red"));

    // Removing the unlinked bucket through a link empties it; unlinked saves still reach the store.
    storage->DeleteAll(unlinked);
    EXPECT_FALSE(storage->Exists<SelectedLanguage>());
    storage->Save<SelectedLanguage>(SelectedLanguage{DeviceLanguage::German});
    storage->WriteSaveToDisk();
    size_t unlinkedItems = 0;
    // The unlinked items are counted by their link, so anything the producer registered for red
    // adds to this write does not affect the result.
    auto written = StoredJson();
    for (auto& item : written["items"])
        if (item["link"] == "not_linked") ++unlinkedItems;
    EXPECT_EQ(unlinkedItems, 1u);
}

// The asset object itself is kept and its fields are overwritten, so references to it elsewhere
// see the loaded values. With no record held it comes back unchanged.
TEST_F(SaveFailures, OverwriteScriptableCopiesTheHeldRecordIntoAnAsset) {
    auto storage = NewStorage();
    storage->Init();
    auto asset = std::make_shared<DerivedRecord>();
    asset->a = 1;
    asset->b = 1;
    EXPECT_EQ(storage->OverwriteScriptable<DerivedRecord>(asset), asset);
    EXPECT_EQ(asset->b, 1);
    auto held = std::make_shared<DerivedRecord>();
    held->a = 5;
    held->b = 6;
    storage->Save<DerivedRecord>(held);
    EXPECT_EQ(storage->OverwriteScriptable<DerivedRecord>(asset), asset);
    EXPECT_EQ(asset->a, 5);
    EXPECT_EQ(asset->b, 6);
    // The values are copied, so the asset does not become the record that the storage holds.
    EXPECT_NE(asset, held);
}

// Packed text is Base64 over GZip over UTF-16 in little-endian order.
TEST(SaveCompression, RoundTripsAnyTextAndRefusesForeignInput) {
    using vantor::core::Json;
    // The three texts cover the empty input, characters outside ASCII, one of which needs a
    // surrogate pair in UTF-16, and a long input.
    for (std::string text : {std::string(""), std::string("{\"a\":\"\xC3\xA4 \xF0\x9F\x98\x80\"}"),
                             std::string(100000, 'x')}) {
        std::string packed = Json::Compress(text);
        EXPECT_EQ(packed.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(Json::Decompress(packed), text);
        // Unpacks with the test's own helpers, so an error that Compress and Decompress shared
        // could not cancel itself out.
        EXPECT_EQ(Utf16LeToUtf8(Gunzip(Base64DecodeStrict(packed))), text);
    }
    // Invalid UTF-8 is written as U+FFFD, never dropped.
    EXPECT_EQ(Json::Decompress(Json::Compress("a\xFF" "b")), "a\xEF\xBF\xBD" "b");
    // "@@@@" uses characters outside the Base64 alphabet, and "abc" has a length that is not a
    // multiple of four.
    for (const char* bad : {"@@@@", "abc", "eJyrrgUAAXUA+Q=="}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Json::Decompress(std::string_view(bad)), platform::Exception);
    }
    // Absent text is refused as well, whereas packed empty text unpacks to an empty string.
    EXPECT_THROW(Json::Decompress(std::nullopt), platform::Exception);
}
