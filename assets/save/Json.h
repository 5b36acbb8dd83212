#pragma once
// The one set of JSON settings of the save and of ToJson, the save's compression chain, and small
// entry points for JSON of other features.
//
// Settings: the process's type registry names the types ("$type" tags are resolved only against
// it, and only to types assignable to the declared member type); reading warnings go to the engine
// log as "Json deserialization error: ...". A number too large for its field (2147483648 for an int
// field) is read as the nearest value of the field's range, with the warning of the saved range checks
// (SavedValueCheck.h: "The saved <record> has <field> = <value>, which is out of range; play goes on
// from <kept>"). Custom value kinds (big numbers, links) plug in as
// platform::json::ValueCodec specialisations or field codecs when their records are registered.
//
// Compress: JSON text -> UTF-16LE bytes (no byte-order mark) -> one GZip member -> Base64 on one line.
// Decompress is the exact reverse and throws platform::Exception on a missing text, a text that is
// not Base64, bytes that are not a GZip stream, or an inflated size above the cap (64 MiB).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace vantor::core {

enum class Formatting { None = 0, Indented = 1 };

class Json {
public:
    static const platform::json::WriteOptions& WriteSettings();
    static const platform::json::ReadOptions& ReadSettings();

    template <typename T>
    static std::string Serialize(const T& data, Formatting formatting = Formatting::None) {
        return platform::json::Json::Serialize(data, WriteSettings(), formatting == Formatting::Indented);
    }
    // A new object read from `json`; nothing when the root is unreadable.
    template <typename T>
    static std::shared_ptr<T> Deserialize(std::string_view json) {
        return platform::json::Json::Deserialize<T>(json, ReadSettings());
    }
    // Fills an existing object's members from `json`; members absent from it keep their values.
    // False when the text was unreadable (the object is then unchanged).
    template <typename T>
    static bool Pupulate(T& obj, std::string_view json) {
        return platform::json::Json::Populate(json, obj, ReadSettings());
    }
    static bool Pupulate(const platform::reflect::AnyObject& obj, std::string_view json);

    static std::string Compress(std::string_view json);
    static std::string Decompress(std::optional<std::string_view> json);
};

}  // namespace vantor::core
