#pragma once
// Callable members of a registered type, beside its fields: methods (instance or static, with
// arguments, optionally one closed instance of a generic method), indexers, constructors with
// arguments, and the elements of a collection type.
//
// Values cross these calls as std::any holding exactly the parameter's C++ type: bool, the integer
// and float types, std::string, or, for a parameter or result of a registered class U (declared as
// std::shared_ptr<U>), an AnyObject. A void result is an empty std::any.
#include <any>
#include <functional>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

namespace platform::reflect {

class TypeInfo;

// One parameter: its C++ type (U itself for a std::shared_ptr<U> parameter) and whether it takes a
// registered object.
struct ParameterInfo {
    std::type_index type = typeid(void);
    bool isObject = false;
};

struct MethodInfo {
    std::string name;
    bool isStatic = false;
    std::vector<ParameterInfo> parameters;
    ParameterInfo result;
    // The type arguments of a closed generic method (empty for a plain method).
    std::vector<std::type_index> genericArguments;
    const TypeInfo* declaringType = nullptr;
    // `self` is the object viewed as the declaring type (nullptr for a static method); `args` hold the
    // parameters' values, count and types already checked.
    std::function<std::any(void* self, std::span<std::any> args)> invoke;

    bool IsGeneric() const noexcept { return !genericArguments.empty(); }
};

// An indexer: get (and optionally set) by one or more index values.
struct IndexerInfo {
    std::vector<ParameterInfo> parameters;
    ParameterInfo value;
    const TypeInfo* declaringType = nullptr;
    std::function<std::any(void* self, std::span<std::any> index)> get;
    // Empty for a read-only indexer.
    std::function<void(void* self, std::span<std::any> index, std::any value)> set;
};

struct ConstructorInfo {
    std::vector<ParameterInfo> parameters;
    // A new object (the complete object of the registered type).
    std::function<std::shared_ptr<void>(std::span<std::any> args)> construct;
};

}  // namespace platform::reflect
