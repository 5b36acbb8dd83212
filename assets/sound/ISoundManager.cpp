/*
 * Tells the type registry that the sound service is also an IModule.
 */
#include "assets/sound/ISoundManager.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::sound {

void ISoundManager::Describe(platform::json::RecordBuilder<ISoundManager>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace vantor::sound
