/*
 * Wraps one shared promise in an asset, letting separate holders of the asset settle it and listen
 * to it.
 */
#include "kernel/promises/GlobalPromise.h"

#include "platform/assets/DataAsset.h"
#include "platform/base/Errors.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void GlobalPromise::Resolve() {
    if (globalPromise->CurrentState() == PromiseState::Pending) globalPromise->Resolve();
}

void GlobalPromise::Reject(std::exception_ptr exception) {
    // A second settlement is dropped here, so the first outcome stands until a reset.
    if (globalPromise->CurrentState() == PromiseState::Pending) globalPromise->Reject(std::move(exception), false);
}

void GlobalPromise::ReportProgress(float progress) {
    if (globalPromise->CurrentState() == PromiseState::Pending) globalPromise->ReportProgress(progress);
}

IPromisePtr<> GlobalPromise::Then(PromisePtr<> promise) {
    globalPromise->Channel(promise);
    return promise;
}

IPromisePtr<> GlobalPromise::Then(Action onSuccess, FailAction onFail) {
    // Checked before anything is registered, so a refused call leaves no callback behind.
    if (!onSuccess) throw platform::ArgumentException("onSuccess is required");
    globalPromise->Done(std::move(onSuccess));
    globalPromise->Catch([onFail = std::move(onFail)](const std::exception_ptr& e) {
        // The failure handler is optional, and calling an empty callback would throw
        // std::bad_function_call.
        if (onFail) onFail(e);
    });
    return globalPromise;
}

IPromisePtr<> GlobalPromise::Always(Action action) {
    globalPromise->Always(std::move(action));
    return globalPromise;
}

// The pointer is kept, so promises returned earlier are still this same object.
void GlobalPromise::ResetPromise() { globalPromise->Dispose(); }

void GlobalPromise::Describe(platform::json::RecordBuilder<GlobalPromise>& record) {
    record.Base<platform::DataAsset>();
}

}  // namespace vantor::core
