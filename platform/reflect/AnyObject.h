#pragma once
// An object of a registered type held without its static type: a shared pointer to the complete
// (most derived) object plus its TypeInfo. Views as any registered base come from As<T>().
#include <memory>

#include "platform/reflect/TypeInfo.h"

namespace platform::reflect {

class TypeRegistry;

class AnyObject {
public:
    AnyObject() = default;
    // `object` must point at the complete object whose registered type is `type`.
    AnyObject(std::shared_ptr<void> object, const TypeInfo* type)
        : object_(std::move(object)), type_(object_ ? type : nullptr) {}

    // Wraps a typed pointer, finding its dynamic type (typeid of the complete object for polymorphic
    // types) in the registry. An unregistered dynamic type gives an empty AnyObject.
    template <typename T>
    static AnyObject From(const std::shared_ptr<T>& object, const TypeRegistry& registry);
    template <typename T>
    static AnyObject From(const std::shared_ptr<T>& object);

    explicit operator bool() const noexcept { return object_ != nullptr; }
    const TypeInfo* Type() const noexcept { return type_; }
    void* Get() const noexcept { return object_.get(); }
    const std::shared_ptr<void>& Pointer() const noexcept { return object_; }
    void Reset() noexcept {
        object_.reset();
        type_ = nullptr;
    }

    // A view of the object as T (sharing ownership); empty when the object is no T.
    template <typename T>
    std::shared_ptr<T> As() const {
        if (!object_) return nullptr;
        void* p = type_->CastTo(object_.get(), typeid(std::remove_cv_t<T>));
        if (!p) p = type_->template CastByLanguage<std::remove_cv_t<T>>(object_.get());
        if (!p) return nullptr;
        return std::shared_ptr<T>(object_, static_cast<T*>(p));
    }

    // Same object (pointer identity of the complete object).
    friend bool operator==(const AnyObject& a, const AnyObject& b) noexcept { return a.object_ == b.object_; }

private:
    std::shared_ptr<void> object_;
    const TypeInfo* type_ = nullptr;
};

}  // namespace platform::reflect
