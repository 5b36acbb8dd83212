#include "kernel/modules/BehaviourModule.h"

#include "platform/core/GameObject.h"

namespace vantor::core {

void BehaviourModule::Unload() {
    if (auto* object = gameObject()) platform::Object::Destroy(object);
}

}  // namespace vantor::core
