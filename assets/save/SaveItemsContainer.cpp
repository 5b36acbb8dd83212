#include "assets/save/SaveItemsContainer.h"

#include "assets/save/SaveRecord.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/TextReader.h"

namespace vantor::core {

namespace {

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
        using Kind = platform::json::TextReader::Kind;
        if (in.Peek() == Kind::Object) {
            const platform::json::TextReader::Mark start = in.Save();
            in.BeginObject();
            std::string scratch;
            std::optional<std::string_view> first = in.NextKey(scratch);
            if (!first || *first != "$type") {
                // The tag, if any, stands further on: the item is read through its document.
                in.Restore(start);
                return Read(value, in.ReadDom(), ctx);
            }
            if (in.Peek() == Kind::String) {
                std::string nameScratch;
                const std::string_view name = in.ReadStringView(nameScratch);
                const platform::reflect::TypeInfo* named = ctx.Registry().Find(name);
                if (named && !IsSavedRecordType(named->FullName())) {
                    in.Restore(start);
                    in.SkipValue();
                    platform::json::ReadContext::Scope scope(ctx, "$type");
                    return ctx.Error(platform::Format("Type specified in JSON '{0}' is not a saved record type", name));
                }
            }
            in.Restore(start);
        }
        return Inner().ReadText(value, in, ctx);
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
