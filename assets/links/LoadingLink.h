#pragma once
// The load machinery that LinkTo, LinkToScriptable and LinkToPrefab share: copying (a copy takes
// the path only and starts unloaded), the link's one load promise, the asset-system load with its
// "Cannot load value from link: <path>" failure, the callback form of Load and Release.
//
// Derived (CRTP) provides:
//   bool Loaded() const;  V Value();           the cached value while Loaded()
//   static auto BeginLoad(platform::AssetSystem&, const std::string& path);   the load handle
//   static V Finish(Derived* self, const R& result);   the value of a finished load; `self` is
//       the link when the load is still its current one (it stores the result), else nullptr
//   void Reset() override;   which calls ResetLoad()
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "assets/links/Link.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Errors.h"

namespace vantor::core {

template <typename Derived, typename V, typename ResultArg = const V&>
class LoadingLink : public Link {
public:
    using ValueType = V;
    using ResultAction = std::function<void(ResultArg)>;
    using FailCallback = std::function<void(const std::exception_ptr&)>;

    LoadingLink() = default;
    explicit LoadingLink(std::string path) : Link(std::move(path)) {}
    LoadingLink(const LoadingLink& other) : Link(other) {}
    LoadingLink& operator=(const LoadingLink& other) {
        if (this != &other) {
            Link::operator=(other);
            Reset();
        }
        return *this;
    }

    bool HasValue() const override { return !IsEmpty(); }
    IPromisePtr<> Preload() override { return self().Load()->Then(); }

    // A loaded link calls `result` at once; otherwise the load promise does, and a failure reaches
    // `fail` when given.
    void Load(ResultAction result, FailCallback fail = nullptr) {
        if (self().Loaded()) {
            if (result) result(self().Value());
            return;
        }
        auto promise = self().Load();
        promise->Done([result](const V& value) {
            if (result) result(value);
        });
        promise->Catch([fail](const std::exception_ptr& error) {
            if (fail) fail(error);
        });
    }

    // Only for a link that loaded its asset itself: gives the handle back, then Reset().
    void Release() {
        if (!self().Loaded() || !loadHandle) return;
        if (auto* system = platform::AssetSystem::Current()) system->Release(*loadHandle);
        Reset();
    }

protected:
    // The link's load promise: the kept one, or a new one (kept until Reset) handed to `settle`.
    template <typename Settle>
    IPromisePtr<V> LoadOnce(Settle settle) {
        if (loadPromise) return loadPromise;
        auto promise = Promise<V>::Create();
        loadPromise = promise;
        settle(promise);
        return promise;
    }

    void ResetLoad() {
        loadPromise.reset();
        loadHandle.reset();
    }

    // Loads the asset through the asset system and settles `promise` when the load completes.
    void StartLoad(const PromisePtr<V>& promise) {
        std::string path = Path;
        auto failure = [path] {
            return std::make_exception_ptr(platform::NotFoundException("Cannot load value from link: " + path));
        };
        platform::AssetSystem* system = platform::AssetSystem::Current();
        if (!system) {
            promise->Reject(failure());
            return;
        }
        auto handle = Derived::BeginLoad(*system, Path);
        loadHandle = handle;
        Guard guard(this);
        handle.Completed([guard, promise, failure](const auto& h) {
            if (promise->CurrentState() != PromiseState::Pending) return;
            Derived* link = guard.Get<Derived>();
            const bool current = link && link->loadPromise == promise;
            if (current && link->Loaded()) return promise->Resolve(link->Value());
            if (h.Status() != platform::AsyncOperationStatus::Succeeded) return promise->Reject(failure());
            promise->Resolve(Derived::Finish(current ? link : nullptr, h.Result()));
        });
    }

    PromisePtr<V> loadPromise;
    std::optional<platform::OperationHandle> loadHandle;

private:
    Derived& self() { return static_cast<Derived&>(*this); }
};

}  // namespace vantor::core
