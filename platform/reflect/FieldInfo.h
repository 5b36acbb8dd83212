#pragma once
// One entry of a record's field table: the member's name as stored, the C++ type of its value, where
// it lives inside an object of the declaring type, and the codec the JSON layer reads and writes it with.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace platform::json {
class FieldCodec;
}

namespace platform::reflect {

class TypeInfo;

struct FieldInfo {
    std::string name;
    std::type_index valueType = typeid(void);
    const TypeInfo* declaringType = nullptr;
    // From a pointer to an object of the declaring type to the field's value.
    std::function<void*(void*)> address;
    // Set by the JSON layer's record builder; a field without codec is not serialised.
    std::shared_ptr<const json::FieldCodec> codec;

    void* Address(void* owner) const { return address(owner); }
    const void* Address(const void* owner) const { return address(const_cast<void*>(owner)); }
    template <typename V>
    V* As(void* owner) const {
        return valueType == typeid(V) ? static_cast<V*>(address(owner)) : nullptr;
    }
};

}  // namespace platform::reflect
