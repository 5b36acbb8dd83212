#pragma once
// Handles of asynchronous asset-system operations (loads, scene loads, catalogue checks ...).
//
// An operation never completes inside the call that starts it: the asset system completes it in a
// later frame (the next one at the earliest). A handle is a cheap copyable view of the shared
// operation; Release (AssetSystem::Release) ends its validity.
//
//   Status()            None until done, then Succeeded or Failed
//   Result()            the value of a succeeded operation (T{} otherwise)
//   OperationException() the failure of a failed operation (a platform::Exception), else null
//   IsDone(), IsValid() (not released), PercentComplete() (0 .. 1; 1 once done)
//   Completed(cb)       runs cb when the operation completes; when it is already complete, cb runs
//                       at once inside Completed. Callbacks run in registration order, each inside a
//                       catch-and-log boundary. A released operation runs no callbacks.
//
// Using an invalid (default-made or released) handle: the queries answer None / false / 0 / T{};
// Completed throws InvalidOperationException "Attempting to use an invalid operation handle".
#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

// The shared state of one operation.
class AsyncOperation {
public:
    explicit AsyncOperation(std::string debugName) : debugName_(std::move(debugName)) {}

    AsyncOperationStatus status() const { return status_; }
    bool isDone() const { return status_ != AsyncOperationStatus::None; }
    bool released() const { return released_; }
    float percentComplete() const { return isDone() ? 1.0f : progress_; }
    const std::exception_ptr& error() const { return error_; }
    const std::any& result() const { return result_; }
    const std::string& debugName() const { return debugName_; }

    void OnCompleted(std::function<void()> callback);
    // Used by the asset system.
    void SetProgress(float value) { progress_ = value; }
    void Succeed(std::any result);
    void Fail(std::exception_ptr error);
    void MarkReleased() { released_ = true; callbacks_.clear(); }
    // Addresses whose reference this operation holds (given back by Release).
    std::vector<std::string> heldAddresses;

private:
    void Finish();

    std::string debugName_;
    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    float progress_ = 0;
    bool released_ = false;
    std::exception_ptr error_;
    std::any result_;
    std::vector<std::function<void()>> callbacks_;
};

class OperationHandle {
public:
    OperationHandle() = default;
    explicit OperationHandle(std::shared_ptr<AsyncOperation> operation) : op_(std::move(operation)) {}

    bool IsValid() const { return op_ && !op_->released(); }
    bool IsDone() const { return IsValid() && op_->isDone(); }
    AsyncOperationStatus Status() const { return IsValid() ? op_->status() : AsyncOperationStatus::None; }
    std::exception_ptr OperationException() const { return IsValid() ? op_->error() : nullptr; }
    float PercentComplete() const { return IsValid() ? op_->percentComplete() : 0.0f; }
    std::string DebugName() const { return op_ ? op_->debugName() : std::string(); }

    void Completed(std::function<void(const OperationHandle&)> callback) const;

    const std::shared_ptr<AsyncOperation>& operation() const { return op_; }
    friend bool operator==(const OperationHandle& a, const OperationHandle& b) { return a.op_ == b.op_; }

protected:
    void RequireValid() const;
    std::shared_ptr<AsyncOperation> op_;
};

template <typename T>
class AsyncOperationHandle : public OperationHandle {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<AsyncOperation> operation) : OperationHandle(std::move(operation)) {}

    T Result() const {
        if (!IsValid() || op_->status() != AsyncOperationStatus::Succeeded) return T{};
        if (const T* value = std::any_cast<T>(&op_->result())) return *value;
        return T{};
    }

    void Completed(std::function<void(const AsyncOperationHandle<T>&)> callback) const {
        RequireValid();
        AsyncOperationHandle<T> self = *this;
        op_->OnCompleted([self, cb = std::move(callback)] { cb(self); });
    }
};

}  // namespace platform
