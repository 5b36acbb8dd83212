#pragma once
// A reference to a type by its stored name ("Full.Name, Module", as the registry writes type
// tags). Only registered types resolve: a name from data never reaches a type the registry does
// not know. Copies compare by their stored names.
#include <cstddef>
#include <functional>
#include <string>

#include "kernel/modules/FixedTypeName.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

class SerializedType {
public:
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<SerializedType>& record);
    SerializedType() = default;
    // Stores the name and resolves it (in the default registry unless one is given).
    explicit SerializedType(std::string typeName, const platform::reflect::TypeRegistry* registry = nullptr);
    // Stores the type's tag and the type itself (none for no type).
    explicit SerializedType(const platform::reflect::TypeInfo* type);

    // Nothing for an empty name or a name that no registered type has.
    const platform::reflect::TypeInfo* Type() const;
    void SetType(const platform::reflect::TypeInfo* type);
    bool IsDefined() const { return Type() != nullptr; }
    const std::string& TypeString() const { return type; }
    // "None" for an empty name; else the short class name: the part before the first ',' and of
    // that the last piece after a '.'.
    std::string Name() const;
    // Resolves the stored name again (after reading it from data).
    void OnAfterDeserialize();

    friend bool operator==(const SerializedType& a, const SerializedType& b) { return a.type == b.type; }
    std::size_t Hash() const { return type.empty() ? 0 : std::hash<std::string>{}(type); }

    // The stored name; saved as the one field "type".
    std::string type;

private:
    const platform::reflect::TypeRegistry& Registry() const;

    const platform::reflect::TypeRegistry* registry = nullptr;
    mutable const platform::reflect::TypeInfo* cachedType = nullptr;
};

}  // namespace vantor::core

template <>
struct std::hash<vantor::core::SerializedType> {
    std::size_t operator()(const vantor::core::SerializedType& t) const noexcept { return t.Hash(); }
};

template <>
struct platform::reflect::TypeName<vantor::core::SerializedType>
    : vantor::core::FixedTypeName<"Vantor.Core.SerializedType", "Vantor.Core"> {};
