/*
 * Stores callbacks until an operation completes, then runs them once; later ones run straight
 * away.
 */
#include "platform/core/SceneOperation.h"

#include "platform/core/Guarded.h"

namespace platform {

void SceneOperation::OnCompleted(std::function<void(SceneOperation&)> callback) {
    if (!callback) return;
    if (done_) {
        CallGuarded([&] { callback(*this); });
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void SceneOperation::Complete(std::exception_ptr error) {
    if (done_) return;
    // Set first, so a callback registered from inside another runs at once and a nested Complete
    // does nothing.
    done_ = true;
    error_ = std::move(error);
    progress_ = 1;
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks) CallGuarded([&] { cb(*this); });
}

}  // namespace platform
