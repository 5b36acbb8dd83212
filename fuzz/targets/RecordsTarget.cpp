// A registered record read from JSON through its field table, as saves, configs and data assets
// are read. The first line of the input names the declared type by its full name ("*": declared as
// any object, so the document's "$type" decides, as for a saved item); a line that names no
// readable type picks one by a hash of the line, so that mutations reach every field table. The
// object read is written, read again and written again: both texts must be the same. The text is
// also read straight into the records (without a document tree): the same object and the same
// warnings, unless the direct reader leaves the text to the tree.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/save/Json.h"
#include "fuzz/targets/FuzzTargets.h"
#include "platform/json/Json.h"
#include "platform/json/ObjectIO.h"
#include "platform/json/TextReader.h"
#include "platform/reflect/TypeRegistry.h"

namespace tessary::fuzz {

namespace {

using platform::reflect::AnyObject;
using platform::reflect::TypeInfo;

// Types that data can create and fill, by full name (independent of the registration order).
const std::vector<const TypeInfo*>& ReadableTypes() {
    static const std::vector<const TypeInfo*> types = [] {
        std::vector<const TypeInfo*> out;
        for (const TypeInfo* type : platform::reflect::TypeRegistry::Default().Types())
            if (type->CanCreate() && !type->IsAbstract() && type->HasFields()) out.push_back(type);
        std::sort(out.begin(), out.end(),
                  [](const TypeInfo* a, const TypeInfo* b) { return a->FullName() < b->FullName(); });
        return out;
    }();
    return types;
}

// The same number for the same line on every machine and library.
uint64_t Fnv1a(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

std::string Write(const AnyObject& object, const TypeInfo* declared) {
    platform::json::WriteContext ctx(vantor::core::Json::WriteSettings());
    std::string out;
    if (!platform::json::WriteObjectText(object.Get(), *object.Type(), declared, out, ctx)) out = "null";
    return out;
}

}  // namespace

void Records(const uint8_t* data, size_t size) {
    RegisterGameTypesOnce();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    const std::string_view name = input.substr(0, lineEnd);
    const std::string_view text = lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);

    const TypeInfo* declared = nullptr;
    if (name != "*") {
        const std::vector<const TypeInfo*>& types = ReadableTypes();
        if (types.empty()) return;
        declared = platform::reflect::TypeRegistry::Default().Find(name);
        if (!declared || std::find(types.begin(), types.end(), declared) == types.end())
            declared = types[Fnv1a(name) % types.size()];
    }

    // The reports of a read, in order: warnings and clamped numbers.
    std::vector<std::string> reports;
    platform::json::ReadOptions options = vantor::core::Json::ReadSettings();
    options.warning = [&](const std::string& message) { reports.push_back(message); };
    options.clamped = [&](const TypeInfo* record, const std::string& member, const std::string& value,
                          const std::string& kept) {
        reports.push_back((record ? record->FullName() : std::string("-")) + " " + member + " " + value + " " + kept);
    };
    AnyObject first = platform::json::Json::DeserializeAs(text, declared, options);
    const std::vector<std::string> treeReports = std::move(reports);

    // Read straight from the text: the same object and the same reports, or left to the tree.
    reports.clear();
    AnyObject direct;
    if (platform::json::Json::ReadDirect(text, options,
                                         [&](platform::json::TextReader& in, platform::json::ReadContext& ctx) {
                                             direct = platform::json::ReadObjectText(in, declared, {}, ctx);
                                         })) {
        if (static_cast<bool>(direct) != static_cast<bool>(first))
            Mismatch("records", std::string("the direct read ") + (direct ? "read an object" : "read nothing") +
                                    " where the tree " + (first ? "read one" : "read none"));
        if (first && Write(direct, declared) != Write(first, declared))
            Mismatch("records",
                     "the direct read gives\n" + Write(direct, declared) + "\nthe tree\n" + Write(first, declared));
        if (reports != treeReports)
            Mismatch("records", "the direct read reports " + std::to_string(reports.size()) + " things, the tree " +
                                    std::to_string(treeReports.size()) +
                                    (reports.empty() ? std::string() : ": " + reports.front()));
    }
    if (!first) return;
    if (declared && !first.Type()->IsAssignableTo(*declared))
        Mismatch("records", first.Type()->FullName() + " was read where " + declared->FullName() + " was declared");
    const std::string once = Write(first, declared);
    AnyObject second = platform::json::Json::DeserializeAs(once, declared, options);
    if (!second) Mismatch("records", "the text written for " + first.Type()->FullName() + " cannot be read: " + once);
    const std::string twice = Write(second, declared);
    if (once != twice)
        Mismatch("records", first.Type()->FullName() + " first written as\n" + once + "\nthen as\n" + twice);
}

}  // namespace tessary::fuzz
