/*
 * Describes the skin manager interface to the type registry as extending IModule.
 */
#include "meta/skins/ISkinManager.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void ISkinManager::Describe(platform::json::RecordBuilder<ISkinManager>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::core
