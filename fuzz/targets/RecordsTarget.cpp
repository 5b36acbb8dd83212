// A registered record read from JSON through its field table, as saves, configs and data assets
// are read. The first line of the input names the declared type by its full name ("*": declared as
// any object, so the document's "$type" decides, as for a saved item); a line that names no
// readable type picks one by a hash of the line, so that mutations reach every field table. The
// object read is written, read again and written again: both texts must be the same.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/save/Json.h"
#include "fuzz/targets/FuzzTargets.h"
#include "platform/json/Json.h"
#include "platform/json/ObjectIO.h"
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

    const platform::json::ReadOptions& options = vantor::core::Json::ReadSettings();
    AnyObject first = platform::json::Json::DeserializeAs(text, declared, options);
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
