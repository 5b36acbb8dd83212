/*
 * Keeps a type as a stored name plus a cached pointer to the registered type. The name is what
 * gets saved and compared; the pointer is looked up again from it when needed.
 */
#include "kernel/modules/SerializedType.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

SerializedType::SerializedType(std::string typeName, const platform::reflect::TypeRegistry* types)
    : type(std::move(typeName)), registry(types) {
    cachedType = type.empty() ? nullptr : Registry().Find(type);
}

SerializedType::SerializedType(const platform::reflect::TypeInfo* t) { SetType(t); }

const platform::reflect::TypeRegistry& SerializedType::Registry() const {
    return registry ? *registry : platform::reflect::TypeRegistry::Default();
}

const platform::reflect::TypeInfo* SerializedType::Type() const {
    if (type.empty()) return nullptr;
    // A miss is not remembered, so a type registered later is found by a later call.
    if (!cachedType) cachedType = Registry().Find(type);
    return cachedType;
}

void SerializedType::SetType(const platform::reflect::TypeInfo* t) {
    cachedType = t;
    type = t ? t->TypeTag() : std::string();
    // Later lookups of the name then use the type's own registry.
    if (t) registry = &t->Registry();
}

std::string SerializedType::Name() const {
    if (type.empty()) return "None";
    // "Vantor.Core.Clock, Vantor.Core" is cut to "Vantor.Core.Clock" and then to "Clock".
    const std::string beforeComma = type.substr(0, type.find(','));
    const auto dot = beforeComma.rfind('.');
    return dot == std::string::npos ? beforeComma : beforeComma.substr(dot + 1);
}

// Reading replaces only the name, so a pointer cached for the previous name must be overwritten.
void SerializedType::OnAfterDeserialize() { cachedType = type.empty() ? nullptr : Registry().Find(type); }

void SerializedType::Describe(platform::json::RecordBuilder<SerializedType>& record) {
    record.Field("type", &SerializedType::type).AfterRead([](SerializedType& type) { type.OnAfterDeserialize(); });
}

}  // namespace vantor::core
