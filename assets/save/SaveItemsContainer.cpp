#include "assets/save/SaveItemsContainer.h"

#include "assets/save/SaveRecord.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/TextReader.h"

namespace vantor::core {

namespace {

// Runs for every item of a save read. A type once listed as a saved record stays listed, so the
// few names of one save are kept at hand after their first look-up.
bool IsSavedRecordTypeCached(const std::string& fullName) {
    constexpr size_t kKept = 8;
    thread_local std::string kept[kKept];
    thread_local size_t count = 0;
    for (size_t i = 0; i < count; ++i)
        if (kept[i] == fullName) return true;
    if (!IsSavedRecordType(fullName)) return false;
    kept[count < kKept ? count++ : 0] = fullName;
    return true;
}

std::string RefuseUnsaved(const platform::reflect::TypeInfo& named, std::string_view tag) {
    if (IsSavedRecordTypeCached(named.FullName())) return {};
    return platform::Format("Type specified in JSON '{0}' is not a saved record type", tag);
}

// The record of a saved item: written as any object (with its "$type"), read only when its
// "$type" names a saved record type (SaveRecord.h); anything else leaves the item empty, so it is
// dropped from the save.
class SavedItemCodec final : public platform::json::FieldCodec {
public:
    void Write(const void* value, platform::json::Dom& out, platform::json::WriteContext& ctx) const override {
        Inner().Write(value, out, ctx);
    }
    bool WriteText(const void* value, std::string& out, platform::json::WriteContext& ctx) const override {
        return Inner().WriteText(value, out, ctx);
    }
    bool Read(void* value, const platform::json::Dom& in, platform::json::ReadContext& ctx) const override {
        if (in.is_object()) {
            auto tag = in.find("$type");
            if (tag != in.end() && tag->is_string()) {
                const std::string& name = tag->get_ref<const std::string&>();
                const platform::reflect::TypeInfo* named = ctx.Registry().Find(name);
                if (named && !IsSavedRecordType(named->FullName())) {
                    platform::json::ReadContext::Scope scope(ctx, "$type");
                    return ctx.Error(platform::Format("Type specified in JSON '{0}' is not a saved record type", name));
                }
            }
        }
        return Inner().Read(value, in, ctx);
    }
    bool ReadText(void* value, platform::json::TextReader& in, platform::json::ReadContext& ctx) const override {
        // As the inner codec reads an any object, with the saved-record check on its "$type".
        auto& object = *static_cast<platform::reflect::AnyObject*>(value);
        if (in.Peek() == platform::json::TextReader::Kind::Null) {
            in.ReadNull();
            object.Reset();
            return true;
        }
        platform::reflect::AnyObject read = platform::json::ReadObjectText(in, nullptr, object, ctx, RefuseUnsaved);
        if (!read) return false;
        object = std::move(read);
        return true;
    }

private:
    static const platform::json::FieldCodec& Inner() {
        static const std::shared_ptr<const platform::json::FieldCodec> codec =
            platform::json::CodecFor<platform::reflect::AnyObject>();
        return *codec;
    }
};

}  // namespace

void RegisterSaveFormat(platform::reflect::TypeRegistry& registry) {
    if (registry.IsRegistered<SaveItemsContainer>() && registry.IsRegistered<LinkedItem>()) return;
    platform::json::RegisterRecord<LinkedItem>(registry)
        .Field("link", &LinkedItem::link)
        .Field("item", &LinkedItem::item, std::make_shared<SavedItemCodec>());
    platform::json::RegisterRecord<SaveItemsContainer>(registry)
        .Field("version", &SaveItemsContainer::version)
        .Field("timestamp", &SaveItemsContainer::timestamp)
        .Field("id", &SaveItemsContainer::id)
        .Field("items", &SaveItemsContainer::items);
}

}  // namespace vantor::core
