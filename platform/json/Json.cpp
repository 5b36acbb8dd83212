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

reflect::AnyObject Json::FromDomAs(const Dom& document, const reflect::TypeInfo* declared, const ReadOptions& options) {
    ReadContext ctx(options);
    return ReadObject(document, declared, {}, ctx);
}

reflect::AnyObject Json::DeserializeAs(std::string_view text, const reflect::TypeInfo* declared,
                                       const ReadOptions& options) {
    std::optional<Dom> document = Parse(text, options);
    if (!document) return {};
    return FromDomAs(*document, declared, options);
}

bool Json::PopulateAny(const Dom& document, const reflect::AnyObject& object, const ReadOptions& options) {
    ReadContext ctx(options);
    if (!object) return ctx.Error("Cannot populate a null object");
    return ReadFields(object.Get(), *object.Type(), document, ctx);
}

}  // namespace platform::json
