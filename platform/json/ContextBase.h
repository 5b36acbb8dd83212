#pragma once
// What the running state of a JSON read and of a JSON write share: their options, the registry
// that names types (the default registry when the options give none), the count of reported
// errors and the nesting depth. ReadContext and WriteContext add their own error reports.
#include <cstddef>

#include "platform/reflect/TypeRegistry.h"

namespace platform::json {

template <typename OptionsType>
class ContextBase {
public:
    const reflect::TypeRegistry& Registry() const noexcept { return *registry_; }
    bool TypeTags() const noexcept { return options_.typeTags; }
    void* Context() const noexcept { return options_.context; }
    template <typename C>
    C* ContextAs() const noexcept {
        return static_cast<C*>(options_.context);
    }
    const OptionsType& Options() const noexcept { return options_; }
    size_t ErrorCount() const noexcept { return errors_; }
    void LeaveObject() noexcept { --depth_; }

protected:
    explicit ContextBase(const OptionsType& options)
        : options_(options), registry_(options.registry ? options.registry : &reflect::TypeRegistry::Default()) {}

    // One level deeper; false (the depth unchanged) once the options' maxDepth is reached.
    bool Deepen() noexcept {
        if (depth_ >= options_.maxDepth) return false;
        ++depth_;
        return true;
    }

    const OptionsType& options_;
    const reflect::TypeRegistry* registry_;
    int depth_ = 0;
    size_t errors_ = 0;
};

}  // namespace platform::json
