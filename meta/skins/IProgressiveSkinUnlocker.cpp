/*
 * Describes the progressive unlocker interface to the type registry as an extension of IModule.
 */
#include "meta/skins/IProgressiveSkinUnlocker.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void IProgressiveSkinUnlocker::Describe(platform::json::RecordBuilder<IProgressiveSkinUnlocker>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::core
