#pragma once
#include <memory>
#include <vector>

#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "kernel/modules/ModuleLink.h"
#include "kernel/modules/ModuleLoadType.h"

namespace vantor::core {

// Where the App's modules come from: which modules exist per load type, and making one.
class IModuleFactory {
public:
    virtual ~IModuleFactory() = default;
    virtual IPromisePtr<> Init() = 0;
    virtual IPromisePtr<std::shared_ptr<IModule>> CreateModule(const ModuleLink& moduleLink) = 0;
    virtual std::vector<ModuleLink> GetDefinedModules(ModuleLoadType loadType) = 0;
};

}  // namespace vantor::core
