#include "platform/json/Json.h"

namespace platform::json {

std::optional<Dom> Json::Parse(std::string_view text, const ReadOptions& options) {
    std::string error;
    std::optional<Dom> document = JsonText::Parse(text, &error);
    if (!document) {
        ReadContext ctx(options);
        ctx.Error(error);
    }
    return document;
}

}  // namespace platform::json
