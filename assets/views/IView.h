#pragma once
// The contract of a pooled view, as the view factory drives it: the pooled-item part (made once,
// taken, returned) and the view part (the per-frame step and the view's root object).
//
// A view returns itself with ReturnToPool(), which must call the pool's Return(this); pools also
// call it once on a new item to put it among the idle ones before its first Take.
#include <cstddef>
#include <string_view>
#include <typeinfo>

namespace platform {
class GameObject;
}

namespace vantor::core {

class IViewPool;

class IView {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.IView";
    static constexpr std::string_view kModuleName = "Vantor.Core";

    virtual ~IView() = default;
    // Once, right after the pool made the item.
    virtual void Init(IViewPool& pool) = 0;
    // Each time the item is taken.
    virtual void TakeFromPool() = 0;
    virtual void ReturnToPool() = 0;
    virtual void Process(float deltaTime) = 0;
    virtual platform::GameObject* GetRoot() = 0;
    // The pool given to Init is going away: forget it (a view must not reach a dead pool).
    virtual void DetachFromPool() {}

private:
    friend class ViewPool;
    // Where the view sits among the taken items of the pool that holds it; ViewPool keeps it and
    // trusts it only when that place holds this very view, so a stale value is harmless.
    std::size_t poolSlot = 0;
};

// `view` as a T, null when it is not one. A view whose type is exactly T is not searched for.
template <typename T>
T* ViewCast(IView* view) {
    if constexpr (requires { static_cast<T*>(view); }) {
        if (view && typeid(*view) == typeid(T)) return static_cast<T*>(view);
    }
    return dynamic_cast<T*>(view);
}

}  // namespace vantor::core
