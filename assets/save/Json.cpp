/*
 * Supplies the settings that the JSON entry points share, and turns JSON text into its compressed
 * stored form and back. Each settings object is built on first use and then reused, and both point
 * at the default type registry, so the tags written and the tags read are resolved against the
 * same names.
 */
#include "assets/save/Json.h"

#include "assets/save/SavedValueCheck.h"

#include "platform/base/Errors.h"
#include "platform/codec/Base64.h"
#include "platform/codec/GZip.h"
#include "platform/codec/Utf.h"

namespace vantor::core {

namespace codec = platform::codec;

const platform::json::WriteOptions& Json::WriteSettings() {
    static const platform::json::WriteOptions settings = [] {
        platform::json::WriteOptions o;
        o.registry = &platform::reflect::TypeRegistry::Default();
        o.typeTags = true;
        return o;
    }();
    return settings;
}

const platform::json::ReadOptions& Json::ReadSettings() {
    static const platform::json::ReadOptions settings = [] {
        platform::json::ReadOptions o;
        o.registry = &platform::reflect::TypeRegistry::Default();
        o.typeTags = true;
        // A number too large for its field takes the nearest value of the field's range, with the
        // warning of the saved range checks, so that the rest of the record still reads.
        o.clampNumbers = true;
        // The record type may be null; the warning then names "save" in its place.
        o.clamped = [](const platform::reflect::TypeInfo* record, const std::string& member, const std::string& value,
                       const std::string& kept) {
            WarnUnsoundSavedValue(record ? std::string_view(record->FullName()) : std::string_view("save"), member,
                                  value, kept);
        };
        return o;
    }();
    return settings;
}

// Parsing finishes before obj is touched, so a text that does not parse returns false and leaves
// it unchanged.
bool Json::Pupulate(const platform::reflect::AnyObject& obj, std::string_view json) {
    std::optional<platform::json::Dom> document = platform::json::Json::Parse(json, ReadSettings());
    if (!document) return false;
    return platform::json::Json::PopulateAny(*document, obj, ReadSettings());
}

std::string Json::Compress(std::string_view json) {
    // Each ASCII character takes two bytes here: "{}" becomes 7B 00 7D 00 before packing.
    codec::Bytes utf16 = codec::Utf8ToUtf16LE(json);
    codec::Bytes packed = codec::GZipCompress(utf16);
    return codec::Base64Encode(packed);
}

std::string Json::Decompress(std::optional<std::string_view> json) {
    // Only an absent text is refused here; an empty one goes on to the decoders.
    if (!json) throw platform::ArgumentException("Value cannot be null. (Parameter 'json')");
    codec::Bytes packed = codec::Base64Decode(*json);
    codec::Bytes utf16 = codec::GZipDecompress(packed);
    return codec::Utf16LEToUtf8(utf16);
}

}  // namespace vantor::core
