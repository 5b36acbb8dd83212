#pragma once
// PromiseHandle<P>: how promises are held. A counted pointer with the surface of std::shared_ptr that
// the code uses (->, *, get, bool, reset, use_count, comparisons, conversion from a derived promise's
// handle to a base's, StaticPromiseCast and DynamicPromiseCast), whose count lives inside the promise
// (IBasePromise) and is a plain int: copying or dropping a handle is an increment or a decrement, no
// control block and no atomic operation, whether or not the process has other threads.
//
// Promises live on the main thread. The count is not atomic, so the handles of one promise must be
// used by one thread at a time: a handle may be given to another thread (captured by a worker, taken
// back after a join or a future), but two threads must never copy or drop handles of the same promise
// at once. Settling from another thread goes through the dispatcher (ResolveOnMainThread, the
// waitForMainThread flags), whose pending calls keep the promise with a count of their own. Debug
// builds check this: two threads meeting on one promise's count, a count below zero, and a handle
// taken on a promise that no handle keeps any more stop the program with a message.
//
// When the last handle goes away the promise hears it (IBasePromise::OnLastHandle): a pooled promise
// goes back to its pool, once nothing else keeps it.
#include <compare>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "kernel/promises/IBasePromise.h"

namespace vantor::core {

namespace detail {
// Marks the one place a handle is made from a bare promise: when its pool hands it out.
struct HandOutTag {
    explicit HandOutTag() = default;
};
}  // namespace detail

template <typename P>
class PromiseHandle {
public:
    using element_type = P;

    constexpr PromiseHandle() noexcept = default;
    constexpr PromiseHandle(std::nullptr_t) noexcept {}
    // The first handle of a promise that its pool hands out (the count was 0).
    PromiseHandle(detail::HandOutTag, P* promise) noexcept : p_(promise) {
        if (p_) IBasePromise::FirstHandle(Base(p_));
    }

    PromiseHandle(const PromiseHandle& other) noexcept : p_(other.p_) {
        if (p_) IBasePromise::AddHandle(Base(p_));
    }
    PromiseHandle(PromiseHandle&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <typename U>
    requires std::is_convertible_v<U*, P*> PromiseHandle(const PromiseHandle<U>& other)
    noexcept : p_(other.get()) {
        if (p_) IBasePromise::AddHandle(Base(p_));
    }
    template <typename U>
    requires std::is_convertible_v<U*, P*> PromiseHandle(PromiseHandle<U>&& other)
    noexcept : p_(other.Release()) {}

    ~PromiseHandle() {
        if (p_) IBasePromise::DropHandle(p_);
    }

    PromiseHandle& operator=(const PromiseHandle& other) noexcept {
        PromiseHandle(other).swap(*this);
        return *this;
    }
    PromiseHandle& operator=(PromiseHandle&& other) noexcept {
        PromiseHandle(std::move(other)).swap(*this);
        return *this;
    }
    template <typename U>
    requires std::is_convertible_v<U*, P*> PromiseHandle& operator=(const PromiseHandle<U>& other) noexcept {
        PromiseHandle(other).swap(*this);
        return *this;
    }
    template <typename U>
    requires std::is_convertible_v<U*, P*> PromiseHandle& operator=(PromiseHandle<U>&& other) noexcept {
        PromiseHandle(std::move(other)).swap(*this);
        return *this;
    }
    PromiseHandle& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    void reset() noexcept {
        if (P* p = std::exchange(p_, nullptr)) IBasePromise::DropHandle(p);
    }
    void swap(PromiseHandle& other) noexcept { std::swap(p_, other.p_); }

    P* get() const noexcept { return p_; }
    P& operator*() const noexcept { return *p_; }
    P* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    // The handles of this promise (0 without one).
    long use_count() const noexcept { return p_ ? IBasePromise::HandleCount(Base(p_)) : 0; }

private:
    template <typename>
    friend class PromiseHandle;
    template <typename X, typename Y>
    friend PromiseHandle<X> StaticPromiseCast(PromiseHandle<Y>&& h) noexcept;

    // Gives up this handle's count without dropping it (for the moves and casts).
    P* Release() noexcept { return std::exchange(p_, nullptr); }
    // Takes over a count already held (for the casts).
    static PromiseHandle Adopt(P* promise) noexcept {
        PromiseHandle h;
        h.p_ = promise;
        return h;
    }
    static const IBasePromise* Base(const P* p) noexcept { return p; }

    P* p_ = nullptr;
};

template <typename P, typename Q>
bool operator==(const PromiseHandle<P>& a, const PromiseHandle<Q>& b) noexcept {
    return a.get() == b.get();
}
template <typename P>
bool operator==(const PromiseHandle<P>& a, std::nullptr_t) noexcept {
    return !a;
}
template <typename P, typename Q>
std::strong_ordering operator<=>(const PromiseHandle<P>& a, const PromiseHandle<Q>& b) noexcept {
    return std::compare_three_way{}(static_cast<const IBasePromise*>(a.get()),
                                    static_cast<const IBasePromise*>(b.get()));
}

// The casts of std::shared_ptr, for promise handles.
template <typename P, typename Q>
PromiseHandle<P> StaticPromiseCast(PromiseHandle<Q>&& h) noexcept {
    return PromiseHandle<P>::Adopt(static_cast<P*>(h.Release()));
}
template <typename P, typename Q>
PromiseHandle<P> StaticPromiseCast(const PromiseHandle<Q>& h) noexcept {
    return StaticPromiseCast<P>(PromiseHandle<Q>(h));
}
template <typename P, typename Q>
PromiseHandle<P> DynamicPromiseCast(const PromiseHandle<Q>& h) noexcept {
    if (!dynamic_cast<P*>(h.get())) return nullptr;
    return StaticPromiseCast<P>(h);
}

}  // namespace vantor::core

template <typename P>
struct std::hash<vantor::core::PromiseHandle<P>> {
    std::size_t operator()(const vantor::core::PromiseHandle<P>& h) const noexcept {
        return std::hash<const vantor::core::IBasePromise*>{}(h.get());
    }
};
