#pragma once
// The pool contract the view factory works with: idle items handed out last returned first, a set
// of taken (active) items, growth by one item on demand and warm-up by a given count.
#include <vector>

#include "assets/views/IView.h"

namespace vantor::core {

class IViewPool {
public:
    virtual ~IViewPool() = default;
    // The number of idle items.
    virtual int CurrentCapacity() const = 0;
    // An idle item, or a new one when none is idle.
    virtual IView* TakeView() = 0;
    template <typename T>
    T* Take() {
        return ViewCast<T>(TakeView());
    }
    virtual void Return(IView* view) = 0;
    // Makes `capacity` new items now, all idle.
    virtual void WarmUp(int capacity) = 0;
    virtual void ReturnAll() = 0;
    // The taken items at this moment (a copy: the caller may take and return while it walks it).
    virtual std::vector<IView*> ActiveItems() const = 0;
    virtual bool IsActive(const IView* view) const = 0;
    // The view factory's per-frame step: Process(deltaTime) on every item taken when the call
    // began, at its turn, unless it was returned (or forgotten) before; an item taken during the
    // walk waits for the next one. The base walks a copy of ActiveItems, asking IsActive each time.
    virtual void ProcessActiveItems(float deltaTime) {
        for (IView* view : ActiveItems())
            if (IsActive(view)) view->Process(deltaTime);
    }
    // Destroys every item for good.
    virtual void Dispose() = 0;
    // A view destroyed by other means (with its parent object): drop it from the lists so it is
    // never stepped or handed out again.
    virtual void Forget(IView* /*view*/) {}
};

}  // namespace vantor::core
