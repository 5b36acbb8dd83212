#pragma once
// Shared by the pools: warming up one item per frame through the App's timer.
#include <functional>
#include <memory>

#include "kernel/promises/IPromise.h"

namespace vantor::core::detail {

// Runs `createOne` `count` times, one per frame, through ITimer::WaitForAll; each call first checks
// that `alive` still holds (a pool disposed meanwhile creates nothing more). Rejects with an
// invalid-operation error when no timer is ready.
IPromisePtr<> WarmUpOverFrames(std::weak_ptr<void> alive, std::function<void()> createOne, int count);

}  // namespace vantor::core::detail
