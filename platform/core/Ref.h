#pragma once
// A weak handle to an engine object or component (or to an interface that a component
// implements). It reads empty (operator bool false, Get() null) once the object is destroyed,
// even when the allocation is kept alive elsewhere. Until the end of the frame in which Destroy
// was called the object is still alive and so is the handle ("assigned and alive").
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a raw pointer to an object that is owned by shared_ptr (every GameObject and component).
    Ref(T* target) { Reset(target); }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        owner_.reset();
        if (!target) return;
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            object = target;
        else
            object = dynamic_cast<const Object*>(target);
        if (!object) {
            ptr_ = nullptr;
            return;
        }
        owner_ = const_cast<Object*>(object)->weak_from_this();
        if (owner_.expired()) ptr_ = nullptr;
    }

    // The target while it is alive, else null.
    T* Get() const {
        if (!ptr_) return nullptr;
        std::shared_ptr<Object> o = owner_.lock();
        if (!o || o->destroyed()) return nullptr;
        return ptr_;
    }
    // Shares ownership of the allocation (keeps it allocated, not alive). Null when not alive.
    std::shared_ptr<T> Lock() const {
        std::shared_ptr<Object> o = owner_.lock();
        if (!o || o->destroyed() || !ptr_) return nullptr;
        return std::shared_ptr<T>(o, ptr_);
    }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // Handles compare by what they read now: two dead handles are equal, a dead handle equals null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<Object> owner_;
};

}  // namespace platform
