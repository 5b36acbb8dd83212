#pragma once
// The module contract. Service interfaces and the module bases both derive from IModule
// virtually, so that a module class that derives from a base and implements its service interface
// has one IModule, whose operations the base provides. Downcasts from IModule use dynamic_cast.
#include <memory>
#include <string_view>

#include "kernel/modules/FixedTypeName.h"
#include "kernel/promises/IPromise.h"
#include "kernel/modules/ReInitializationResult.h"
#include "kernel/signals/Signal.h"

namespace vantor::core {

class IApp;
class ModuleDependencies;

// Named by the specialisation below, not by members: every service interface derives from it,
// and one that declares no name must have none (rather than this one).
class IModule {
public:
    virtual ~IModule() = default;
    // Starts initialisation once and answers the init promise.
    virtual IPromisePtr<> Init() = 0;
    virtual void Unload() = 0;
    virtual void SetUp(IApp* app) = 0;
    // The modules this one needs (valid after SetUp). By default the interfaces listed by the
    // DependsOnModules mark of the module's registered class, resolved through the App given to
    // SetUp (the module bases keep it; a class without a base resolves through the current App).
    virtual ModuleDependencies GetDependencies();
    virtual std::shared_ptr<Signal<ReInitializationResult>> HandleReInitialization() = 0;
};

}  // namespace vantor::core

template <>
struct platform::reflect::TypeName<vantor::core::IModule>
    : vantor::core::FixedTypeName<"Vantor.Core.IModule", "Vantor.Core"> {};
