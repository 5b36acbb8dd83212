/*
 * Provides the codec for a link's path: one shared instance, created on the first call, that
 * writes the text unchanged.
 */
#include "assets/save/LinkRecord.h"

namespace vantor::core {

namespace json = platform::json;

std::shared_ptr<const json::FieldCodec> LinkPathCodec() {
    static const std::shared_ptr<const json::FieldCodec> codec = std::make_shared<json::FunctionCodec<std::string>>(
        [](const std::string& path, json::Dom& out, json::WriteContext&) { out = path; },
        [](std::string& path, const json::Dom& in, json::ReadContext& ctx) {
            // Null must be handled before the string test, which would otherwise report an empty
            // link as an error.
            if (in.is_null()) {
                path = EmptyLinkPath;
                return true;
            }
            if (!in.is_string())
                return ctx.Error(platform::Format("Error converting value {0} to type 'string'", json::DescribeValue(in)));
            path = in.get<std::string>();
            return true;
        });
    return codec;
}

}  // namespace vantor::core
