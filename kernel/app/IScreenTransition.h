#pragma once
// What App.MakeTransition needs of the windows module: cover the screen, run `action`, and keep the
// cover until `promiseToWait` settles. The windows manager implements it next to its interface.
#include <functional>
#include <memory>

#include "kernel/promises/IPromise.h"

namespace vantor::core {

class IScreenTransition {
public:
    virtual ~IScreenTransition() = default;
    virtual IPromisePtr<> MakeTransition(IPromisePtr<> promiseToWait, std::function<void()> action) = 0;
};

}  // namespace vantor::core
