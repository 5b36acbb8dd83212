#pragma once
// Settings and running state of one JSON write, handed to every codec.
#include <functional>
#include <string>
#include <string_view>

#include "platform/json/ContextBase.h"
#include "platform/json/Dom.h"
#include "platform/reflect/TypeRegistry.h"

namespace platform::json {

struct WriteOptions {
    // The registry that names dynamic types; the default registry when null.
    const reflect::TypeRegistry* registry = nullptr;
    // Write a "$type" member where an object's type differs from its declared type.
    bool typeTags = true;
    // Passed through to custom codecs.
    void* context = nullptr;
    // Objects nested deeper than this are not written (an error is reported): stops reference loops.
    int maxDepth = 128;
    // Where write errors go (an object of an unregistered type, too deep); platform::Log::Error when empty.
    std::function<void(const std::string&)> error;
};

class WriteContext : public ContextBase<WriteOptions> {
public:
    explicit WriteContext(const WriteOptions& options) : ContextBase(options) {}

    // Reports a value that cannot be written; the value is left out.
    void Error(std::string_view message);

    // Writes any value that has a codec into `out` (left null for "nothing to write").
    template <typename V>
    void Write(const V& value, Dom& out);
    template <typename V>
    Dom Write(const V& value) {
        Dom out;
        Write(value, out);
        return out;
    }

    // Nesting guard for object writers: false (and an error) when too deep.
    bool EnterObject();
};

}  // namespace platform::json
