#pragma once
// A placeholder for a service that is not implemented: Init warns "Module <class> not
// implemented!" every time and answers the shared resolved promise.
#include <memory>

#include "kernel/modules/IModule.h"
#include "kernel/app/ModuleDependencies.h"

namespace vantor::core {

class DummyModule : public virtual IModule {
public:
    IPromisePtr<> Init() override;
    // The shared resolved promise, without a warning.
    IPromisePtr<> InitModule();
    void Unload() override {}
    void SetUp(IApp* /*app*/) override {}
    ModuleDependencies GetDependencies() override { return {}; }
    std::shared_ptr<Signal<ReInitializationResult>> HandleReInitialization() override;
};

}  // namespace vantor::core
