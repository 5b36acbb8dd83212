/*
 * Ends a component-based module by destroying the scene object that carries it, and registers the
 * class as an IModule without a factory.
 */
#include "kernel/modules/BehaviourModule.h"

#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void BehaviourModule::Unload() {
    if (auto* object = gameObject()) platform::Object::Destroy(object);
}

void BehaviourModule::Describe(platform::json::RecordBuilder<BehaviourModule>& record) {
    record.Interface<IModule>().NoFactory();
}

}  // namespace vantor::core
