#pragma once
// Settings and running state of one JSON read, handed to every codec.
//
// Reading errors never stop a read: each is reported once through the warning sink as
// "Json deserialization error: <message> Path '<path>'." and the member, list entry or object
// concerned is skipped.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/json/ContextBase.h"
#include "platform/json/Dom.h"
#include "platform/reflect/TypeRegistry.h"

namespace platform::json {

struct ReadOptions {
    // The registry "$type" tags are resolved against; the default registry when null.
    const reflect::TypeRegistry* registry = nullptr;
    // Honour "$type" members; off for the plain mapper (declared types only).
    bool typeTags = true;
    // Passed through to custom codecs.
    void* context = nullptr;
    // A member that already holds an object of the type being read (a shared pointer or any-object
    // member) is filled in place; when false a new object always replaces it (use this when default
    // members may point at shared objects that must not change).
    bool reuseExistingObjects = true;
    // Objects nested deeper than this are skipped with an error.
    int maxDepth = 128;
    // Where reading warnings go; platform::Log::Warning when empty.
    std::function<void(const std::string&)> warning;
};

class ReadContext : public ContextBase<ReadOptions> {
public:
    explicit ReadContext(const ReadOptions& options) : ContextBase(options) {}

    // Reports one reading error at the current path. Always returns false, so that a codec can
    // `return ctx.Error(...)`.
    bool Error(std::string_view message);

    // Reads any value that has a codec from `in`; false (after reporting) when it was skipped.
    template <typename V>
    bool Read(V& value, const Dom& in);

    // The path of the value being read, as "items[0].item.language".
    std::string Path() const;
    // Marks the path while a member or list entry is read.
    class Scope {
    public:
        Scope(ReadContext& ctx, std::string_view member) : ctx_(ctx) { ctx_.path_.emplace_back(member); }
        Scope(ReadContext& ctx, size_t index) : ctx_(ctx) { ctx_.path_.emplace_back(index); }
        ~Scope() { ctx_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& ctx_;
    };

    // Nesting guard for object readers: false (and an error) when too deep.
    bool EnterObject();

private:
    std::vector<std::variant<std::string_view, size_t>> path_;
};

}  // namespace platform::json
