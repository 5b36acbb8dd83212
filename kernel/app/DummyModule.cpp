/*
 * Answers start-up calls with promises already resolved, so callers waiting on the placeholder
 * carry on.
 */
#include "kernel/app/DummyModule.h"

#include <typeinfo>

#include "kernel/promises/Promise.h"
#include "kernel/app/App.h"
#include "platform/base/Log.h"

namespace vantor::core {

IPromisePtr<> DummyModule::Init() {
    // typeid of the object itself yields the derived class, so the warning names the actual
    // placeholder.
    platform::Log::Warning("Module " + ShortTypeName(typeid(*this)) + " not implemented!");
    return Promise<>::Resolved();
}

IPromisePtr<> DummyModule::InitModule() { return Promise<>::Resolved(); }

std::shared_ptr<Signal<ReInitializationResult>> DummyModule::HandleReInitialization() {
    return Signal<ReInitializationResult>::PreFired(ReInitializationResult::None);
}

}  // namespace vantor::core
