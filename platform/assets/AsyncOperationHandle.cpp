/*
 * Moves an operation once from None to Succeeded or Failed and runs its callbacks. Succeed and
 * Fail store the outcome before calling Finish, so a callback already sees the final status; a
 * second call to either is ignored.
 */
#include "platform/assets/AsyncOperationHandle.h"

#include "platform/base/Errors.h"
#include "platform/core/Guarded.h"

namespace platform {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (!callback || released_) return;
    if (isDone()) {
        CallGuarded(callback);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Succeed(std::any result) {
    if (isDone()) return;
    result_ = std::move(result);
    status_ = AsyncOperationStatus::Succeeded;
    Finish();
}

void AsyncOperation::Fail(std::exception_ptr error) {
    if (isDone()) return;
    if (!error) error = MakeError<InvalidOperationException>("The operation failed");
    error_ = std::move(error);
    status_ = AsyncOperationStatus::Failed;
    Finish();
}

void AsyncOperation::Finish() {
    progress_ = 1.0f;
    // The list is moved out first because a callback may release the operation, and MarkReleased
    // clears callbacks_, which would invalidate a loop running over it directly.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks) {
        if (released_) break;
        CallGuarded(cb);
    }
}

void OperationHandle::RequireValid() const {
    if (!IsValid()) throw InvalidOperationException("Attempting to use an invalid operation handle");
}

void OperationHandle::Completed(std::function<void(const OperationHandle&)> callback) const {
    RequireValid();
    OperationHandle self = *this;
    op_->OnCompleted([self, cb = std::move(callback)] { cb(self); });
}

}  // namespace platform
