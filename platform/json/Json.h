#pragma once
// Entry points of the JSON layer.
//
// The saved form (Serialize, Deserialize, Populate): compact text, members in field-table order,
// null members left out, enums as integers, floats from their single-precision shortest text,
// "$type": "Full.Name+Nested, Module" first inside any object whose type differs from its declared
// type, never on the root. Reading: members in any order, unknown members ignored, absent members
// keep their values (constructor defaults for a new record), lists replaced; every error is one
// warning "Json deserialization error: ..." and skips only the member, list entry or object concerned;
// an unreadable document gives nothing (Deserialize) or leaves the object unchanged (Populate).
//
// The plain mapper (ToPlainJson, FromPlainJson): the same field tables, no "$type" written or read,
// declared types only; for configs and backend payloads.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/json/Dom.h"
#include "platform/json/FieldCodec.h"
#include "platform/json/JsonText.h"
#include "platform/json/ObjectIO.h"
#include "platform/json/ReadContext.h"
#include "platform/json/TextReader.h"
#include "platform/json/WriteContext.h"

namespace platform::json {

class Json {
public:
    // The document of `value`. A registered record (or a shared pointer to one) is written as its
    // own dynamic type, without "$type"; any other value through its codec.
    template <typename T>
    static Dom ToDom(const T& value, const WriteOptions& options = {}) {
        WriteContext ctx(options);
        Dom out;
        WriteRoot(value, out, ctx);
        return out;
    }
    // The compact text (or the indented one) of `value`: the same text as Dump(ToDom(value)).
    template <typename T>
    static std::string Serialize(const T& value, const WriteOptions& options = {}, bool indented = false) {
        if (indented) return JsonText::Dump(ToDom(value, options), true);
        WriteContext ctx(options);
        std::string out;
        if (!WriteRootText(value, out, ctx)) out = "null";
        return out;
    }

    // A new value read from the document. For a record type, a "$type" on the root is honoured when
    // it names a registered type assignable to T. Nothing when the root is unreadable.
    template <typename T>
    static std::shared_ptr<T> FromDom(const Dom& document, const ReadOptions& options = {}) {
        ReadContext ctx(options);
        return ReadRoot<T>(document, ctx);
    }
    template <typename T>
    static std::shared_ptr<T> Deserialize(std::string_view text, const ReadOptions& options = {}) {
        std::optional<Dom> document = Parse(text, options);
        if (!document) return nullptr;
        return FromDom<T>(*document, options);
    }

    // Overwrites the members of an existing value from the document; members absent from it keep
    // their values. False when the document (or its root) was unreadable.
    template <typename T>
    static bool PopulateFromDom(const Dom& document, T& value, const ReadOptions& options = {}) {
        ReadContext ctx(options);
        return PopulateRoot(document, value, ctx);
    }
    template <typename T>
    static bool Populate(std::string_view text, T& value, const ReadOptions& options = {}) {
        std::optional<Dom> document = Parse(text, options);
        if (!document) return false;
        return PopulateFromDom(*document, value, options);
    }

    // Run-time forms: a new object declared as `declared` (nullptr: any registered type, the root's
    // "$type" decides), empty when unreadable; and filling an existing object in place.
    static reflect::AnyObject FromDomAs(const Dom& document, const reflect::TypeInfo* declared,
                                        const ReadOptions& options = {});
    static reflect::AnyObject DeserializeAs(std::string_view text, const reflect::TypeInfo* declared,
                                            const ReadOptions& options = {});
    static bool PopulateAny(const Dom& document, const reflect::AnyObject& object, const ReadOptions& options = {});

    // A new value read straight from the text into the records, without a document tree: the same
    // result and the same reports as Deserialize. A text the direct reader is unsure of
    // (TextReader.h: a malformed or unusual text, a member named twice) is read by Deserialize.
    template <typename T>
    static std::shared_ptr<T> DeserializeDirect(std::string_view text, const ReadOptions& options = {}) {
        std::shared_ptr<T> read;
        if (ReadDirect(text, options, [&](TextReader& in, ReadContext& ctx) { read = ReadRootText<T>(in, ctx); }))
            return read;
        return Deserialize<T>(text, options);
    }
    // Runs `body` over a reader of the whole text, holding back the read's reports (warnings and
    // clamped numbers). True when the body and the text came to their end: the reports are then
    // given, in order. False when the reader was unsure (TextReader::Unsure): nothing is reported
    // and the caller reads the text through a document tree instead.
    static bool ReadDirect(std::string_view text, const ReadOptions& options,
                           const std::function<void(TextReader&, ReadContext&)>& body);

    // Parses a document; a malformed text gives one warning and nothing.
    static std::optional<Dom> Parse(std::string_view text, const ReadOptions& options = {});
    static std::string Dump(const Dom& document, bool indented = false) { return JsonText::Dump(document, indented); }

private:
    template <typename T>
    static void WriteRoot(const T& value, Dom& out, WriteContext& ctx) {
        if constexpr (detail::IsSharedPtr<T>::value) {
            if (!value) {
                out = nullptr;
                return;
            }
            WriteRoot(*value, out, ctx);
        } else if constexpr (std::is_same_v<T, reflect::AnyObject>) {
            if (!value) {
                out = nullptr;
                return;
            }
            WriteObject(value.Get(), *value.Type(), value.Type(), out, ctx);
        } else if constexpr (std::is_class_v<T> && reflect::Named<T> && !HasValueCodec<T>) {
            const reflect::TypeInfo* type = ctx.Registry().DynamicTypeOf(value);
            if (!type) {
                ctx.Error(Format("Type {0} is not registered", reflect::TypeName<T>::value));
                out = nullptr;
                return;
            }
            const void* complete = &value;
            if constexpr (std::is_polymorphic_v<T>) complete = dynamic_cast<const void*>(&value);
            WriteObject(complete, *type, type, out, ctx);
        } else {
            WriteValue(value, out, ctx);
        }
    }

    template <typename T>
    static bool WriteRootText(const T& value, std::string& out, WriteContext& ctx) {
        if constexpr (detail::IsSharedPtr<T>::value) {
            return value ? WriteRootText(*value, out, ctx) : false;
        } else if constexpr (std::is_same_v<T, reflect::AnyObject>) {
            return value ? WriteObjectText(value.Get(), *value.Type(), value.Type(), out, ctx) : false;
        } else if constexpr (std::is_class_v<T> && reflect::Named<T> && !HasValueCodec<T>) {
            const reflect::TypeInfo* type = ctx.Registry().DynamicTypeOf(value);
            if (!type) {
                ctx.Error(Format("Type {0} is not registered", reflect::TypeName<T>::value));
                return false;
            }
            const void* complete = &value;
            if constexpr (std::is_polymorphic_v<T>) complete = dynamic_cast<const void*>(&value);
            return WriteObjectText(complete, *type, type, out, ctx);
        } else {
            return WriteValueText(value, out, ctx);
        }
    }

    template <typename T>
    static std::shared_ptr<T> ReadRoot(const Dom& document, ReadContext& ctx) {
        if constexpr (std::is_class_v<T> && reflect::Named<T> && !HasValueCodec<T>) {
            const reflect::TypeInfo* declared = ctx.Registry().template Find<T>();
            if (!declared) {
                ctx.Error(Format("Type {0} is not registered", reflect::TypeName<T>::value));
                return nullptr;
            }
            reflect::AnyObject object = ReadObject(document, declared, {}, ctx);
            return object ? object.template As<T>() : nullptr;
        } else {
            auto value = std::make_shared<T>();
            if (!ReadValue(*value, document, ctx)) return nullptr;
            return value;
        }
    }

    template <typename T>
    static std::shared_ptr<T> ReadRootText(TextReader& in, ReadContext& ctx) {
        if constexpr (std::is_class_v<T> && reflect::Named<T> && !HasValueCodec<T>) {
            const reflect::TypeInfo* declared = ctx.Registry().template Find<T>();
            if (!declared) {
                in.SkipValue();
                ctx.Error(Format("Type {0} is not registered", reflect::TypeName<T>::value));
                return nullptr;
            }
            reflect::AnyObject object = ReadObjectText(in, declared, {}, ctx);
            return object ? object.template As<T>() : nullptr;
        } else {
            auto value = std::make_shared<T>();
            if (!ReadValueText(*value, in, ctx)) return nullptr;
            return value;
        }
    }

    template <typename T>
    static bool PopulateRoot(const Dom& document, T& value, ReadContext& ctx) {
        if constexpr (std::is_class_v<T> && reflect::Named<T> && !HasValueCodec<T>) {
            const reflect::TypeInfo* type = ctx.Registry().DynamicTypeOf(value);
            if (!type) return ctx.Error(Format("Type {0} is not registered", reflect::TypeName<T>::value));
            void* complete = &value;
            if constexpr (std::is_polymorphic_v<T>) complete = dynamic_cast<void*>(&value);
            return ReadFields(complete, *type, document, ctx);
        } else {
            return ReadValue(value, document, ctx);
        }
    }
};

// The plain mapper: no type tags in either direction.
template <typename T>
Dom ToPlainJson(const T& value, WriteOptions options = {}) {
    options.typeTags = false;
    return Json::ToDom(value, options);
}

template <typename T>
bool FromPlainJson(const Dom& document, T& value, ReadOptions options = {}) {
    options.typeTags = false;
    return Json::PopulateFromDom(document, value, options);
}

}  // namespace platform::json
