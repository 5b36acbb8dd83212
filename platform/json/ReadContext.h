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
    // A number beyond the range of its member (2147483648 for an int32, 1e39 for a float): skipped
    // with an error (the member keeps its value) unless this is set; then the member takes the
    // nearest value of its range (int32: 2147483647; float: the largest float) and the change is
    // reported through `clamped`. Enums are never clamped.
    bool clampNumbers = false;
    // Receives each clamped number: the record being read (null outside any record), the member's
    // path inside it ("counter", "stars[2]"), the number as written and the value kept. When empty,
    // a reading error is reported instead.
    std::function<void(const reflect::TypeInfo* record, const std::string& member, const std::string& value,
                       const std::string& kept)>
        clamped;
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

    // Marks the record whose fields are read (for the reports of clamped numbers).
    class RecordScope {
    public:
        RecordScope(ReadContext& ctx, const reflect::TypeInfo& type) : ctx_(ctx) {
            ctx_.records_.push_back({&type, ctx_.path_.size()});
        }
        ~RecordScope() { ctx_.records_.pop_back(); }
        RecordScope(const RecordScope&) = delete;
        RecordScope& operator=(const RecordScope&) = delete;

    private:
        ReadContext& ctx_;
    };
    // Reports that the number written as `value` was replaced by `kept` (see ReadOptions::clamped).
    void Clamped(const std::string& value, const std::string& kept);

private:
    struct OpenRecord {
        const reflect::TypeInfo* type;
        size_t pathDepth;  // path entries above the record's fields
    };
    std::string PathFrom(size_t depth) const;

    std::vector<std::variant<std::string_view, size_t>> path_;
    std::vector<OpenRecord> records_;
};

}  // namespace platform::json
