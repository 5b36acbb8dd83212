/*
 * Lets callers drive a loading screen without knowing its class; showing and hiding each return a
 * promise to wait on.
 */
#pragma once
// The boot's loading screen.
#include <memory>
#include <string>

#include "kernel/promises/IPromise.h"

namespace vantor::core {

class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    virtual IPromisePtr<> Show() = 0;
    virtual IPromisePtr<> Hide() = 0;
    virtual void SetLoadProgress(float progress) = 0;
    virtual void SetVersion(std::string version) = 0;
};

}  // namespace vantor::core
