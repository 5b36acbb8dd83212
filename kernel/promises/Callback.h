#pragma once
// A copyable callable wrapper like std::function, with a larger inline buffer: a lambda that
// captures a few pointers, a shared_ptr and a small value is stored without touching the heap.
// Promises keep their callbacks in these so that pooled promises allocate nothing once warm.
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace vantor::core {

template <typename Sig>
class Callback;

template <typename R, typename... Args>
class Callback<R(Args...)> {
public:
    static constexpr std::size_t InlineSize = 48;

    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}

    template <typename F, typename D = std::decay_t<F>>
    requires(!std::is_same_v<D, Callback> && std::is_invocable_r_v<R, D&, Args...> && std::is_copy_constructible_v<D>)
        Callback(F&& fn) {
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || requires(const D& d) { d == nullptr; }) {
            if (fn == nullptr) return;
        }
        if constexpr (FitsInline<D>) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(fn));
            ops_ = &InlineOps<D>::table;
        } else {
            *reinterpret_cast<D**>(storage_) = new D(std::forward<F>(fn));
            ops_ = &HeapOps<D>::table;
        }
    }

    Callback(const Callback& other) {
        if (other.ops_) {
            if (other.ops_->trivial)
                CopyBytes(other);
            else
                other.ops_->copy(other.storage_, storage_);
            ops_ = other.ops_;
        }
    }
    Callback(Callback&& other) noexcept { Take(other); }
    Callback& operator=(const Callback& other) {
        if (this != &other) {
            Callback copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~Callback() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

    void Reset() noexcept {
        if (ops_) {
            if (!ops_->trivial) ops_->destroy(storage_);
            ops_ = nullptr;
        }
    }

    // True when the target lives in the inline buffer (for tests of the allocation budget).
    bool IsInline() const noexcept { return ops_ && ops_->isInline; }

private:
    struct Ops {
        R (*invoke)(unsigned char*, Args&&...);
        void (*copy)(const unsigned char*, unsigned char*);
        void (*move)(unsigned char*, unsigned char*) noexcept;
        void (*destroy)(unsigned char*) noexcept;
        bool isInline;
        // An inline target that is copied and moved as its bytes and needs no destruction.
        bool trivial;
        // Such a target fits the first SmallSize bytes (most capture a pointer or two).
        bool small;
    };

    static constexpr std::size_t SmallSize = 16;

    // The bytes of a trivial target of `other`.
    void CopyBytes(const Callback& other) noexcept {
        if (other.ops_->small)
            std::memcpy(storage_, other.storage_, SmallSize);
        else
            std::memcpy(storage_, other.storage_, InlineSize);
    }

    // Moves the target of `other` here (this holds none).
    void Take(Callback& other) noexcept {
        if (other.ops_) {
            if (other.ops_->trivial)
                CopyBytes(other);
            else
                other.ops_->move(other.storage_, storage_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
    }

    template <typename D>
    static constexpr bool FitsInline =
        sizeof(D) <= InlineSize && alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <typename D>
    struct InlineOps {
        static D* Get(unsigned char* s) { return std::launder(reinterpret_cast<D*>(s)); }
        static R Invoke(unsigned char* s, Args&&... args) { return std::invoke(*Get(s), std::forward<Args>(args)...); }
        static void Copy(const unsigned char* from, unsigned char* to) {
            ::new (static_cast<void*>(to)) D(*std::launder(reinterpret_cast<const D*>(from)));
        }
        static void Move(unsigned char* from, unsigned char* to) noexcept {
            ::new (static_cast<void*>(to)) D(std::move(*Get(from)));
            Get(from)->~D();
        }
        static void Destroy(unsigned char* s) noexcept { Get(s)->~D(); }
        static constexpr Ops table{&Invoke,
                                   &Copy,
                                   &Move,
                                   &Destroy,
                                   true,
                                   std::is_trivially_copyable_v<D>&& std::is_trivially_destructible_v<D>,
                                   sizeof(D) <= SmallSize};
    };

    template <typename D>
    struct HeapOps {
        static D*& Get(unsigned char* s) { return *reinterpret_cast<D**>(s); }
        static R Invoke(unsigned char* s, Args&&... args) { return std::invoke(*Get(s), std::forward<Args>(args)...); }
        static void Copy(const unsigned char* from, unsigned char* to) {
            *reinterpret_cast<D**>(to) = new D(**reinterpret_cast<D* const*>(from));
        }
        static void Move(unsigned char* from, unsigned char* to) noexcept {
            *reinterpret_cast<D**>(to) = std::exchange(Get(from), nullptr);
        }
        static void Destroy(unsigned char* s) noexcept { delete Get(s); }
        static constexpr Ops table{&Invoke, &Copy, &Move, &Destroy, false, false, false};
    };

    alignas(std::max_align_t) unsigned char storage_[InlineSize];
    const Ops* ops_ = nullptr;
};

// Callbacks without a result: none, one or more arguments.
using Action = Callback<void()>;
template <typename T>
using ActionOf = Callback<void(const T&)>;

}  // namespace vantor::core
