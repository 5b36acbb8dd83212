/*
 * Names IModule as an interface of the game module's record and leaves the ability handler's
 * record empty.
 */
#include "economy/idle/IdleContract.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::idle {

void IIdleGameModule::Describe(platform::json::RecordBuilder<IIdleGameModule>& record) {
    record.Interface<vantor::core::IModule>();
}

void IAbilityHandler::Describe(platform::json::RecordBuilder<IAbilityHandler>&) {}

}  // namespace qorvane::idle
