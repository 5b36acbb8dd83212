#pragma once
// The result side shared by the result windows: a fresh promise per request, answered once.
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "kernel/promises/TypedPromise.h"
#include "platform/base/Log.h"

namespace vantor::core {

template <typename R>
class ResultPromiseHolder {
public:
    void CreateNew() {
        resultPromise = Promise<R>::Create();
        resolved = false;
    }
    IPromisePtr<R> Current() const { return resultPromise; }
    bool Resolved() const { return resolved; }

    // Only the first answer per request counts. Without a request there is nobody to answer: the
    // answer is logged and dropped.
    void Resolve(R result, const std::string& windowName) {
        if (!resultPromise) {
            platform::Log::Error("Cannot resolve window " + windowName + ": no result requested");
            return;
        }
        if (resolved) return;
        resolved = true;
        resultPromise->Resolve(std::move(result));
    }
    void Reject(std::exception_ptr exception, const std::string& windowName) {
        if (!resultPromise) {
            platform::Log::Error("Cannot reject window " + windowName + ": no result requested");
            return;
        }
        if (resolved) return;
        resolved = true;
        resultPromise->Reject(std::move(exception));
    }

private:
    PromisePtr<R> resultPromise;
    bool resolved = false;
};

}  // namespace vantor::core
