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

namespace detail {

// What every Callback holds whatever its signature: the buffer and the table that copies, moves
// and destroys its target. A promise's callback list keeps one of these per entry and reads it
// back as the signature that the entry's kind names.
class CallbackCore {
public:
    static constexpr std::size_t InlineSize = 48;

    CallbackCore() noexcept = default;
    CallbackCore(const CallbackCore& other) {
        if (other.ops_) {
            if (other.ops_->trivial)
                CopyBytes(other);
            else
                other.ops_->copy(other.storage_, storage_);
            ops_ = other.ops_;
        }
    }
    [[gnu::always_inline]] CallbackCore(CallbackCore&& other) noexcept { Take(other); }
    CallbackCore& operator=(const CallbackCore& other) {
        if (this != &other) {
            CallbackCore copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    CallbackCore& operator=(CallbackCore&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    ~CallbackCore() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    void Reset() noexcept {
        if (ops_) {
            if (!ops_->trivial) ops_->destroy(storage_);
            ops_ = nullptr;
        }
    }

    // True when the target lives in the inline buffer (for tests of the allocation budget).
    bool IsInline() const noexcept { return ops_ && ops_->isInline; }

protected:
    template <typename>
    friend class vantor::core::Callback;

    struct Ops {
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
    [[gnu::always_inline]] void CopyBytes(const CallbackCore& other) noexcept {
        if (other.ops_->small)
            std::memcpy(storage_, other.storage_, SmallSize);
        else
            std::memcpy(storage_, other.storage_, InlineSize);
    }

    // Moves the target of `other` here (this holds none).
    [[gnu::always_inline]] void Take(CallbackCore& other) noexcept {
        if (other.ops_) {
            if (other.ops_->trivial)
                CopyBytes(other);
            else
                other.ops_->move(other.storage_, storage_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
    }

    alignas(std::max_align_t) unsigned char storage_[InlineSize];
    const Ops* ops_ = nullptr;
};

}  // namespace detail

template <typename R, typename... Args>
class Callback<R(Args...)> : public detail::CallbackCore {
public:
    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}

    template <typename F, typename D = std::decay_t<F>>
    requires(!std::is_same_v<D, Callback> && !std::is_same_v<D, detail::CallbackCore> &&
             std::is_invocable_r_v<R, D&, Args...> && std::is_copy_constructible_v<D>) Callback(F&& fn) {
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

    Callback(const Callback& other) = default;
    Callback(Callback&& other) noexcept = default;
    Callback& operator=(const Callback& other) = default;
    Callback& operator=(Callback&& other) noexcept = default;
    Callback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~Callback() = default;

    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return static_cast<const TypedOps*>(ops_)->invoke(const_cast<unsigned char*>(storage_),
                                                          std::forward<Args>(args)...);
    }

    // Takes over the target of `core`, which a Callback of this signature filled.
    [[gnu::always_inline]] static Callback Adopt(detail::CallbackCore& core) noexcept {
        Callback c;
        c.Take(core);
        return c;
    }
    // A copy of the target of `core`, which a Callback of this signature filled.
    static Callback CopyOf(const detail::CallbackCore& core) {
        Callback c;
        static_cast<detail::CallbackCore&>(c) = core;
        return c;
    }

private:
    struct TypedOps : Ops {
        R (*invoke)(unsigned char*, Args&&...);
    };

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
        static constexpr TypedOps table{
            {&Copy, &Move, &Destroy, true, std::is_trivially_copyable_v<D>&& std::is_trivially_destructible_v<D>,
             sizeof(D) <= SmallSize},
            &Invoke};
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
        static constexpr TypedOps table{{&Copy, &Move, &Destroy, false, false, false}, &Invoke};
    };
};

// Callbacks without a result: none, one or more arguments.
using Action = Callback<void()>;
template <typename T>
using ActionOf = Callback<void(const T&)>;

}  // namespace vantor::core
