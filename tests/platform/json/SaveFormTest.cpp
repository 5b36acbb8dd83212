// The save container's text as the save storage writes and reads it, built from a local copy of its
// records: the generic machinery must give exactly this text.
#include <gtest/gtest.h>

#include "platform/json/Json.h"
#include "platform/json/RecordBuilder.h"

using namespace platform::json;
using platform::reflect::AnyObject;
using platform::reflect::TypeRegistry;

namespace {

// The numbers are part of the saved text: English is written as 10, not by its name or its
// position in the list.
enum class DeviceLanguage : int32_t { English = 10, German = 15 };

// The two names, joined by a comma and a space, form the "$type" value in the expected texts, so
// changing either one changes the save format.
struct SelectedLanguage {
    static constexpr std::string_view kTypeName = "Vantor.Core.LocalizationManager+SelectedLanguage";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    DeviceLanguage language = DeviceLanguage::English;
};

struct LinkedItem {
    static constexpr std::string_view kTypeName = "Vantor.Core.LinkedItem";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Optional, so that an unset string and an empty one stay apart: an empty link in the text
    // reads back as "" and not as nullopt.
    std::optional<std::string> link;
    // Holds a record of a type known only at run time. That is why its text carries "$type", while
    // the container and its items, whose types are declared, do without.
    AnyObject item;
};

struct SaveItemsContainer {
    static constexpr std::string_view kTypeName = "Vantor.Core.SaveItemsContainer";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    int32_t version = 0;
    int64_t timestamp = 0;
    std::optional<std::string> id;
    std::vector<LinkedItem> items;
};

// Each test gets a fresh fixture, so the registry is filled anew and the warnings start out empty.
class SaveForm : public ::testing::Test {
protected:
    void SetUp() override {
        // The strings given here are the JSON keys, and the expected text lists the members in the
        // order in which they are registered.
        RegisterRecord<SelectedLanguage>(registry).Field("language", &SelectedLanguage::language);
        RegisterRecord<LinkedItem>(registry).Field("link", &LinkedItem::link).Field("item", &LinkedItem::item);
        RegisterRecord<SaveItemsContainer>(registry)
            .Field("version", &SaveItemsContainer::version)
            .Field("timestamp", &SaveItemsContainer::timestamp)
            .Field("id", &SaveItemsContainer::id)
            .Field("items", &SaveItemsContainer::items);
        // Both option sets point at the fixture's own registry, which lives as long as they do.
        write.registry = &registry;
        read.registry = &registry;
        read.warning = [this](const std::string& w) { warnings.push_back(w); };
    }
    TypeRegistry registry;
    WriteOptions write;
    ReadOptions read;
    std::vector<std::string> warnings;
};

}  // namespace

TEST_F(SaveForm, ContainerText) {
    SaveItemsContainer c;
    c.version = 3;
    c.timestamp = 1767225600;
    c.id = "default_save";
    LinkedItem item;
    item.link = "not_linked";
    item.item = AnyObject::From(std::make_shared<SelectedLanguage>(), registry);
    c.items.push_back(item);
    // This item gets a link but no record; the expected text then leaves out "item" altogether
    // instead of writing null.
    LinkedItem empty;
    empty.link = "Skins/Red";
    c.items.push_back(empty);
    EXPECT_EQ(Json::Serialize(c, write),
              R"({"version":3,"timestamp":1767225600,"id":"default_save","items":[{"link":"not_linked","item":)"
              R"({"$type":"Vantor.Core.LocalizationManager+SelectedLanguage, Vantor.Core","language":10}},)"
              R"({"link":"Skins/Red"}]})");

    // Defaults are not skipped: zero numbers and the empty list are written, and only the unset id
    // is missing.
    SaveItemsContainer fresh;
    EXPECT_EQ(Json::Serialize(fresh, write), R"({"version":0,"timestamp":0,"items":[]})");
}

TEST_F(SaveForm, ForeignAndDamagedItems) {
    // The first item has "$type" after the data and "item" before "link", and "version" follows
    // the list, so reading must not depend on member order. The second names a type that is not
    // registered, the third holds a number without an enumerator, and "extra" matches no field.
    const char* text =
        R"({"items":[{"item":{"language":15,"$type":"Vantor.Core.LocalizationManager+SelectedLanguage, Vantor.Core"},"link":"not_linked"},)"
        R"({"link":"not_linked","item":{"$type":"Old.Gone+State, Old","x":1}},)"
        R"({"link":"","item":{"$type":"Vantor.Core.LocalizationManager+SelectedLanguage, Vantor.Core","language":1}}],)"
        R"("version":2,"extra":true})";
    auto c = Json::Deserialize<SaveItemsContainer>(text, read);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->version, 2);
    EXPECT_EQ(c->id, std::nullopt);
    ASSERT_EQ(c->items.size(), 3u);
    auto first = c->items[0].item.As<SelectedLanguage>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->language, DeviceLanguage::German);
    EXPECT_FALSE(c->items[1].item);  // kept without its record
    EXPECT_EQ(c->items[1].link, "not_linked");
    EXPECT_EQ(c->items[2].link, "");
    // Only the unregistered type is reported. The language value 1 and the unknown member "extra"
    // pass without a warning.
    ASSERT_EQ(warnings.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(warnings[0].rfind("Json deserialization error: ", 0), 0u);
    EXPECT_NE(warnings[0].find("Old.Gone+State, Old"), std::string::npos);
}
