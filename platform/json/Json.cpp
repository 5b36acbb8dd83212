/*
 * Holds the run-time entry points for reading: a text is parsed into a document tree and then read
 * into a reflected object, or a body reads it directly while its reports wait in a queue. Failed
 * parses are reported inside Parse, so DeserializeAs returns empty without adding a message of its
 * own.
 */
#include "platform/json/Json.h"

#include <vector>

#include "platform/base/Log.h"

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

bool Json::ReadDirect(std::string_view text, const ReadOptions& options,
                      const std::function<void(TextReader&, ReadContext&)>& body) {
    // Each queued closure copies its message and values, because the references passed to the
    // callback may be gone at replay. The caller's options are captured by reference, which works
    // because the queue ends with this call.
    std::vector<std::function<void()>> held;
    ReadOptions holding = options;
    holding.warning = [&](const std::string& message) {
        held.emplace_back([&options, message] {
            if (options.warning)
                options.warning(message);
            else
                Log::Warning(message);
        });
    };
    // Set only when the caller has a handler: the queued closure calls it untested, and an empty
    // std::function would throw.
    if (options.clamped)
        holding.clamped = [&](const reflect::TypeInfo* record, const std::string& member, const std::string& value,
                              const std::string& kept) {
            held.emplace_back(
                [&options, record, member, value, kept] { options.clamped(record, member, value, kept); });
        };
    try {
        TextReader in(text);
        ReadContext ctx(holding);
        body(in, ctx);
        // Inside the try, so that doubt raised at the end of the text also drops the queue.
        in.Finish();
    } catch (const TextReader::Unsure&) {
        return false;
    }
    for (const auto& report : held) report();
    return true;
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
