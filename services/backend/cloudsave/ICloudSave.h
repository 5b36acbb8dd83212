#pragma once
// A save record that can travel to the backend as the player's cloud copy, and the run-time form of
// such a record type (the account window is given one), which parses the downloaded text.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/Json.h"
#include "platform/reflect/TypeName.h"

namespace vantor::core {

class ICloudSave {
public:
    virtual ~ICloudSave() = default;
    // What the record holds, for the player: (localization key, value text) pairs in display order.
    virtual std::vector<std::pair<std::string, std::string>> GetValuesDescription() const = 0;
    // When the record was saved, Unix seconds.
    virtual int64_t SaveTimestamp() const = 0;
};

// The last part of a full type name: "Game.State+CloudRecord" gives "CloudRecord".
inline std::string ShortTypeName(std::string_view fullName) {
    const size_t cut = fullName.find_last_of(".+");
    return std::string(cut == std::string_view::npos ? fullName : fullName.substr(cut + 1));
}

// A record type chosen at run time.
struct CloudSaveType {
    // How a parse ends: a record, none (the text was JSON null), or a failure with its message.
    struct Parsed {
        std::shared_ptr<ICloudSave> record;
        std::string failure;
    };

    std::string shortName;
    bool implementsCloudSave = false;
    // Reads the downloaded text as a new record of the type (only called when it implements
    // ICloudSave).
    std::function<Parsed(std::string_view text)> parse;

    template <typename T>
    static CloudSaveType Of() {
        CloudSaveType type;
        type.shortName = ShortTypeName(platform::reflect::TypeNameOf<T>);
        type.implementsCloudSave = std::is_base_of_v<ICloudSave, T>;
        if constexpr (std::is_base_of_v<ICloudSave, T>)
            type.parse = [](std::string_view text) { return Parse<T>(text); };
        return type;
    }

    // The plain mapper's reading: a member of the wrong type or a number that does not fit fails
    // the whole parse; members the text lacks keep the record's defaults.
    template <typename T>
    static Parsed Parse(std::string_view text) {
        Parsed out;
        platform::json::ReadOptions options;
        options.typeTags = false;
        options.warning = [&out](const std::string& message) {
            if (out.failure.empty()) out.failure = message;
        };
        std::optional<platform::json::Dom> dom = platform::json::Json::Parse(text, options);
        if (!dom) {
            if (out.failure.empty()) out.failure = "the text is no JSON";
            return out;
        }
        if (dom->is_null()) return out;
        if (!dom->is_object()) {
            out.failure = "the text is no JSON object";
            return out;
        }
        auto record = std::make_shared<T>();
        if (!platform::json::FromPlainJson(*dom, *record, options) && out.failure.empty())
            out.failure = "the text could not be read";
        if (out.failure.empty()) out.record = record;
        return out;
    }
};

}  // namespace vantor::core
