#pragma once
// Adapters from asset-system operation handles to promises. Each call makes a new promise; an
// operation that is already done settles it at once, a running one in its completion callback:
// resolved (with the result) when the operation succeeded, else rejected with its error.
#include <exception>
#include <memory>

#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/assets/AsyncOperationHandle.h"
#include "platform/base/Errors.h"

namespace vantor::core {

class AssetHandleExtensions {
public:
    static std::exception_ptr ErrorOf(const platform::OperationHandle& handle) {
        if (auto error = handle.OperationException()) return error;
        return std::make_exception_ptr(platform::InvalidOperationException(
            handle.IsValid() ? "Operation failed: " + handle.DebugName() : "Attempting to use an invalid operation handle"));
    }

    static IPromisePtr<> GetPromise(const platform::OperationHandle& handle) {
        auto promise = Promise<>::Create();
        if (!handle.IsValid()) {
            promise->Reject(ErrorOf(handle));
            return promise;
        }
        handle.Completed([promise](const platform::OperationHandle& h) {
            if (h.Status() == platform::AsyncOperationStatus::Succeeded)
                promise->Resolve();
            else
                promise->Reject(ErrorOf(h));
        });
        return promise;
    }

    template <typename T>
    static IPromisePtr<T> GetPromise(const platform::AsyncOperationHandle<T>& handle) {
        auto promise = Promise<T>::Create();
        if (!handle.IsValid()) {
            promise->Reject(ErrorOf(handle));
            return promise;
        }
        handle.Completed([promise](const platform::AsyncOperationHandle<T>& h) {
            if (h.Status() == platform::AsyncOperationStatus::Succeeded)
                promise->Resolve(h.Result());
            else
                promise->Reject(ErrorOf(h));
        });
        return promise;
    }

    template <typename T>
    static IPromisePtr<> GetPromiseWithoutResult(const platform::AsyncOperationHandle<T>& handle) {
        return GetPromise(static_cast<const platform::OperationHandle&>(handle));
    }
};

}  // namespace vantor::core
