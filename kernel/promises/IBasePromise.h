#pragma once
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "kernel/promises/PromiseState.h"

namespace vantor::core {

template <typename P>
class PromiseHandle;

// What every promise, with or without a value, answers. It also holds the count of the handles
// (PromiseHandle) that keep it: a plain int, used by one thread at a time (see PromiseHandle.h).
class IBasePromise {
public:
    virtual ~IBasePromise() = default;
    virtual int Id() const = 0;
    virtual PromiseState CurrentState() const = 0;

protected:
    IBasePromise() = default;
    IBasePromise(const IBasePromise&) = delete;
    IBasePromise& operator=(const IBasePromise&) = delete;

    // The last handle went away (a pooled promise goes back to its pool once nothing else keeps it).
    virtual void OnLastHandle() noexcept = 0;

private:
    template <typename>
    friend class PromiseHandle;

    static void FirstHandle(const IBasePromise* p) noexcept {
#ifndef NDEBUG
        if (p->handles_ != 0) Fail("a promise still kept by handles was handed out again");
#endif
        p->handles_ = 1;
    }
    static void AddHandle(const IBasePromise* p) noexcept {
#ifndef NDEBUG
        ThreadGuard guard(p);
        if (p->handles_ < 1) Fail("a handle was copied from a promise that no handle keeps");
#endif
        ++p->handles_;
    }
    // `P` is the handle's kind: a final promise class hears of its last handle without the table.
    template <typename P>
    static void DropHandle(const P* promise) noexcept {
        const IBasePromise* p = promise;
#ifndef NDEBUG
        bool last;
        {
            ThreadGuard guard(p);
            if (p->handles_ < 1) Fail("a handle was dropped from a promise that no handle keeps");
            last = --p->handles_ == 0;
        }
        if (!last) return;
#else
        if (--p->handles_ != 0) return;
#endif
        if constexpr (std::is_final_v<P>)
            const_cast<P*>(promise)->P::OnLastHandle();
        else
            const_cast<IBasePromise*>(p)->OnLastHandle();
    }
    static long HandleCount(const IBasePromise* p) noexcept { return p->handles_; }

    [[noreturn, gnu::cold]] static void Fail(const char* what) noexcept {
        std::fprintf(stderr, "promise handle: %s\n", what);
        std::abort();
    }

    // Debug builds: two threads changing one promise's count at once stop the program.
    struct ThreadGuard {
        explicit ThreadGuard(const IBasePromise* promise) noexcept : p(promise) {
            if (p->countUsers_.fetch_add(1, std::memory_order_acquire) != 0)
                Fail("two threads used the handles of one promise at once (promises live on the main thread)");
        }
        ~ThreadGuard() { p->countUsers_.fetch_sub(1, std::memory_order_release); }
        const IBasePromise* p;
    };

    mutable int handles_ = 0;
    mutable std::atomic<int> countUsers_{0};  // debug builds only
};

}  // namespace vantor::core
